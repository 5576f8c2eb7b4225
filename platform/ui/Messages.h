#pragma once

#include <QEvent>
#include <QObject>

namespace tp {

inline constexpr unsigned WM_USER = 0x0400;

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

} // namespace tp
