#pragma once

#include <functional>

class QKeyEvent;

namespace tp {

// Whether Caps Lock is toggled on. The keyboard of an X display is asked;
// where the window system tells nothing (no display) it is off.
bool CapsLockToggled();

// What CapsLockToggled answers from here on (tests toggle it); an empty
// probe asks the keyboard again. Returns the previous probe.
std::function<bool()> SetCapsLockProbe(std::function<bool()> probe);

// The Qt key of the key pressed, as the key gives it without Shift in the
// keyboard's current layout ("1" for the key whose Shift gives "!"), asked of
// the X display for the event's key code; letters in upper case. 0 when that
// is not known (no X display, an event made by the program) or is no
// printable ASCII character.
int UnshiftedKey(const QKeyEvent &event);

} // namespace tp
