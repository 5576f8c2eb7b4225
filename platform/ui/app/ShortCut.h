#pragma once

#include <Qt>

class QKeyEvent;

namespace tp {

// A key with its modifiers as the program stores shortcuts: the key's
// virtual-key code (the Windows numbering: letters and digits their upper
// case character, F1 = $70 ... F12 = $7B) plus $2000 for Shift, $4000 for
// Ctrl and $8000 for Alt.
using TShortCut = unsigned short;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr int VK_F12 = 0x7B;

// The virtual-key code of a Qt key (the keypad modifier picks the keypad's
// codes); 0 for a key that has none.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The shortcut of a virtual-key code with the modifiers that are down.
TShortCut ShortCut(int virtualKey, Qt::KeyboardModifiers modifiers);
// The shortcut of a key press; 0 when its key has no virtual-key code. A key
// pressed with Shift has the code of the key itself, as on Windows: Shift+1
// is $2031 though the key types "!" (where the window system tells the key).
TShortCut KeyEventShortCut(const QKeyEvent &event);

} // namespace tp
