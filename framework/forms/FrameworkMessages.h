#pragma once

#include "tallyport/platform/ui/app/Messages.h"

namespace tp {

// The messages that framework windows and frames exchange. The window sends
// the three frame messages to the window controls it owns, in component
// order, and stops at the first receiver that sets a non-zero result.
inline constexpr unsigned WM_FRAMEDESTROY = WM_USER + 253;
inline constexpr unsigned WM_FRAMECREATE = WM_USER + 254;
inline constexpr unsigned WM_FRAMEFIRSTACTIVATE = WM_USER + 255;
// Posted by a window to itself right after its first activation.
inline constexpr unsigned WM_AFTERFIRSTACTIVATE = WM_USER + 170;
// Posted by a window's drop target to the window: files were dropped,
// wParam tells how many.
inline constexpr unsigned WM_FILESDROPPED = WM_USER + 1510;
// The system-menu command of the translation item.
inline constexpr unsigned SC_LOCALIZATION = 1184;

} // namespace tp
