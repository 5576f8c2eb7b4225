#include "platform/ui/app/Messages.h"

#include <QCoreApplication>
#include <QHash>

namespace tp {

TMessageEvent::TMessageEvent(unsigned msg, qintptr wParam, qintptr lParam)
    : QEvent(EventType()), FMsg(msg), FWParam(wParam), FLParam(lParam)
{
}

QEvent::Type TMessageEvent::EventType()
{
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

unsigned RegisterWindowMessage(const QString &name)
{
    static QHash<QString, unsigned> registered;
    const QString key = name.toUpper();
    const auto found = registered.constFind(key);
    if (found != registered.constEnd())
        return *found;
    const unsigned number = 0xC000 + static_cast<unsigned>(registered.size());
    registered.insert(key, number);
    return number;
}

} // namespace tp
