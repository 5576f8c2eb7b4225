/*
 * Window-style messages as Qt events of one registered type. Perform delivers a message at once
 * and reads back the receiver's result, while PostMessage queues a heap event that Qt deletes
 * after delivery.
 */
#include "platform/ui/Messages.h"

#include <QCoreApplication>

namespace tp {

TMessageEvent::TMessageEvent(unsigned msg, qintptr wParam, qintptr lParam)
    : QEvent(EventType()), FMsg(msg), FWParam(wParam), FLParam(lParam)
{
}

QEvent::Type TMessageEvent::EventType()
{
    // The type is registered once, on first use, and shared by every message.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

qintptr Perform(QObject *receiver, unsigned msg, qintptr wParam, qintptr lParam)
{
    TMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}

void PostMessage(QObject *receiver, unsigned msg, qintptr wParam, qintptr lParam)
{
    QCoreApplication::postEvent(receiver, new TMessageEvent(msg, wParam, lParam));
}

} // namespace tp
