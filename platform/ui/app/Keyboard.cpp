#include "tallyport/platform/ui/app/Keyboard.h"

#include <QGuiApplication>
#include <utility>

#include <X11/XKBlib.h>

namespace tp {

namespace {

// The indicator lights of the core keyboard: Caps Lock is the first one.
bool X11CapsLock()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    unsigned state = 0;
    return XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success && (state & 1u) != 0;
}

std::function<bool()> &Probe()
{
    static std::function<bool()> probe;
    return probe;
}

} // namespace

bool CapsLockToggled()
{
    return Probe() ? Probe()() : X11CapsLock();
}

std::function<bool()> SetCapsLockProbe(std::function<bool()> probe)
{
    return std::exchange(Probe(), std::move(probe));
}

} // namespace tp
