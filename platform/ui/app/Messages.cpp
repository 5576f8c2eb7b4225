/*
 * Carries Windows-style numbered messages over Qt events, either sent at once with Perform or
 * queued with PostMessage. Also maps dialog keys and numbers messages known by name.
 */
#include "tallyport/platform/ui/app/Messages.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>

namespace tp {

TMessageEvent::TMessageEvent(unsigned msg, qintptr wParam, qintptr lParam, bool performed)
    : QEvent(EventType()), FMsg(msg), FWParam(wParam), FLParam(lParam), FPerformed(performed)
{
}

QEvent::Type TMessageEvent::EventType()
{
    // Registered once, on first use, so every message shares one Qt event type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

qintptr Perform(QObject *receiver, unsigned msg, qintptr wParam, qintptr lParam)
{
    TMessageEvent event(msg, wParam, lParam, true);
    // sendEvent delivers synchronously, so the event can live on the stack and its result is set
    // when the call returns.
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}

void PostMessage(QObject *receiver, unsigned msg, qintptr wParam, qintptr lParam)
{
    // Qt's event queue takes the posted event and deletes it after delivery.
    QCoreApplication::postEvent(receiver, new TMessageEvent(msg, wParam, lParam));
}

qintptr DialogKey(const QKeyEvent &event)
{
    // Keypad Enter carries KeypadModifier; that modifier is ignored, so the key still counts.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    default: return 0;
    }
}

bool ClaimsDialogKey(QObject *control, qintptr key)
{
    return key != 0 && control && Perform(control, CM_WANTSPECIALKEY, key) != 0;
}

unsigned RegisterWindowMessage(const QString &name)
{
    static QHash<QString, unsigned> registered;
    const QString key = name.toUpper();
    const auto found = registered.constFind(key);
    if (found != registered.constEnd())
        return *found;
    // Names are never removed, so numbers stay unique. Example: the first name gets 0xC000, the
    // same name in other letter case gets 0xC000 again, and the next new name gets 0xC001.
    const unsigned number = 0xC000 + static_cast<unsigned>(registered.size());
    registered.insert(key, number);
    return number;
}

} // namespace tp
