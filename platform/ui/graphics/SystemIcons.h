#pragma once

#include <QImage>

namespace tp {

// The system's standard icons, by the Windows resource numbers.
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;

// The icon in the platform style's look, 32 x 32; a null image for a number
// that is not one of the above.
QImage LoadSystemIcon(int id);

} // namespace tp
