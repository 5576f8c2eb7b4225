#include "support/CloseRequest.h"

#include <QWidget>
#include <X11/Xlib.h>

namespace tptest {

bool RequestClose(QWidget *window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<Window>(window->winId());
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, message.xclient.window, False, NoEventMask, &message) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

} // namespace tptest
