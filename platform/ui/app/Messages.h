#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

namespace tp {

inline constexpr unsigned WM_USER = 0x0400;
// Sent to a window when an item of its system menu is chosen; wParam is
// the item's command.
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;

// Sent by a form to its controls, in creation order, for a dialog key that
// no control took (wParam VK_RETURN or VK_ESCAPE, pressed without modifiers);
// the control that acts on it sets a non-zero result.
inline constexpr unsigned CM_DIALOGKEY = 0xB005;
inline constexpr qintptr VK_RETURN = 0x0D;
inline constexpr qintptr VK_ESCAPE = 0x1B;

// A window message of the program: its number, two parameters and the
// receiver's result. A receiver handles it in its event() override.
class TMessageEvent : public QEvent {
public:
    TMessageEvent(unsigned msg, qintptr wParam, qintptr lParam);
    static QEvent::Type EventType();

    unsigned Msg() const { return FMsg; }
    qintptr WParam() const { return FWParam; }
    qintptr LParam() const { return FLParam; }
    qintptr Result() const { return FResult; }
    void SetResult(qintptr result) { FResult = result; }

private:
    unsigned FMsg;
    qintptr FWParam;
    qintptr FLParam;
    qintptr FResult = 0;
};

// Sends the message at once and returns the receiver's result (0 when it does
// not handle it).
qintptr Perform(QObject *receiver, unsigned msg, qintptr wParam = 0, qintptr lParam = 0);
// Queues the message; it is delivered when the event loop runs.
void PostMessage(QObject *receiver, unsigned msg, qintptr wParam = 0, qintptr lParam = 0);

// The number of a message known by its name, the same for every caller in
// the run (names compared without regard to letter case); numbers are taken
// from 0xC000 on, above every fixed message number.
unsigned RegisterWindowMessage(const QString &name);

} // namespace tp
