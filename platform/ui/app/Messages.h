#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

class QKeyEvent;

namespace tp {

inline constexpr unsigned WM_USER = 0x0400;
// Sent to a window when an item of its system menu is chosen; wParam is
// the item's command.
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;

// Sent by a form to its controls, in creation order, for a dialog key that
// no control took (wParam VK_RETURN or VK_ESCAPE, pressed without modifiers);
// the control that acts on it sets a non-zero result.
inline constexpr unsigned CM_DIALOGKEY = 0xB005;
// Asked of the focused control before its window sees a dialog key (wParam
// VK_RETURN or VK_ESCAPE): a control that claims the key (a non-zero
// result) gets it alone; the window neither previews it nor gives it to its
// default and cancel buttons.
inline constexpr unsigned CM_WANTSPECIALKEY = 0xB01E;
inline constexpr qintptr VK_RETURN = 0x0D;
inline constexpr qintptr VK_ESCAPE = 0x1B;

// The dialog key of a key press: VK_RETURN for Enter, VK_ESCAPE for Esc,
// pressed without modifiers; 0 for any other key.
qintptr DialogKey(const QKeyEvent &event);
// Whether the control claims the dialog key (CM_WANTSPECIALKEY).
bool ClaimsDialogKey(QObject *control, qintptr key);

// A window message of the program: its number, two parameters and the
// receiver's result. A receiver handles it in its event() override.
class TMessageEvent : public QEvent {
public:
    // `performed`: sent by Perform, a direct call of the receiver.
    TMessageEvent(unsigned msg, qintptr wParam, qintptr lParam, bool performed = false);
    static QEvent::Type EventType();

    unsigned Msg() const { return FMsg; }
    qintptr WParam() const { return FWParam; }
    qintptr LParam() const { return FLParam; }
    qintptr Result() const { return FResult; }
    void SetResult(qintptr result) { FResult = result; }
    // An error of the receiver's handling goes back to the sender (Perform)
    // rather than to the application's error display.
    bool Performed() const { return FPerformed; }

private:
    unsigned FMsg;
    qintptr FWParam;
    qintptr FLParam;
    qintptr FResult = 0;
    bool FPerformed;
};

// Sends the message at once and returns the receiver's result (0 when it does
// not handle it); an error of the receiver reaches the caller.
qintptr Perform(QObject *receiver, unsigned msg, qintptr wParam = 0, qintptr lParam = 0);
// Queues the message; it is delivered when the event loop runs.
void PostMessage(QObject *receiver, unsigned msg, qintptr wParam = 0, qintptr lParam = 0);

// The number of a message known by its name, the same for every caller in
// the run (names compared without regard to letter case); numbers are taken
// from 0xC000 on, above every fixed message number.
unsigned RegisterWindowMessage(const QString &name);

} // namespace tp
