/*
 * Reads keyboard state from the X server that Qt runs on: the Caps Lock light, and the symbol a
 * key's code gives without Shift. A probe that tests set can answer for Caps Lock instead of the
 * server.
 */
#include "tallyport/platform/ui/app/Keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <utility>

#include <X11/XKBlib.h>

namespace tp {

namespace {

Display *X11Display()
{
    // Null when there is no GUI application or it does not run on X11, so each caller gives its
    // no-display answer.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The indicator lights of the core keyboard: Caps Lock is the first one.
bool X11CapsLock()
{
    Display *display = X11Display();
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

int UnshiftedKey(const QKeyEvent &event)
{
    Display *display = X11Display();
    const quint32 keyCode = event.nativeScanCode();
    // X key codes run from 8 to 255, so a code of 0 or one outside that range gives 0.
    if (!display || keyCode < 8 || keyCode > 255)
        return 0;
    // The layout group in force is in bits 13 and 14 of the event's state.
    const int group = static_cast<int>((event.nativeModifiers() >> 13) & 3);
    KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keyCode), group, 0);
    // Level 0 is the key without Shift; when the current group has no symbol there, the first
    // group's symbol is taken.
    if (symbol == NoSymbol)
        symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keyCode), 0, 0);
    // Keysyms 0x21 to 0x7E equal the printable ASCII codes. Example: symbol 0x61 ("a") becomes
    // 0x41, which is Qt::Key_A.
    if (symbol < 0x21 || symbol > 0x7E)
        return 0;
    return QChar(static_cast<char16_t>(symbol)).toUpper().unicode();
}

std::function<bool()> SetCapsLockProbe(std::function<bool()> probe)
{
    return std::exchange(Probe(), std::move(probe));
}

} // namespace tp
