#pragma once

#include <functional>

namespace tp {

// Whether Caps Lock is toggled on. The keyboard of an X display is asked;
// where the window system tells nothing (no display) it is off.
bool CapsLockToggled();

// What CapsLockToggled answers from here on (tests toggle it); an empty
// probe asks the keyboard again. Returns the previous probe.
std::function<bool()> SetCapsLockProbe(std::function<bool()> probe);

} // namespace tp
