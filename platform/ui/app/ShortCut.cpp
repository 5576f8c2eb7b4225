/*
 * Turns Qt key codes into Windows-numbered virtual-key codes and adds modifier bits to make
 * TShortCut values. KeyEventShortCut is the path for a key press: it swaps a shifted character for
 * its unshifted key, then maps that key through VirtualKeyCode. VirtualKeyCode tries the keypad,
 * letter, digit and function-key ranges before the named-key table. ShortCut then adds the
 * modifier bits.
 */
#include "tallyport/platform/ui/app/ShortCut.h"

#include "tallyport/platform/ui/app/Keyboard.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace tp {

namespace {

// Keys whose code is not their character.
constexpr std::array<std::pair<int, int>, 37> NamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},    {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},   {Qt::Key_Escape, 0x1B},     {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},        {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},         {Qt::Key_Right, 0x27},      {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},     {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},  {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},     {Qt::Key_Minus, 0xBD},      {Qt::Key_Period, 0xBE},     {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
}};

// The keypad's own codes.
constexpr std::array<std::pair<int, int>, 6> KeypadKeys{{
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
}};

// A linear search. 0 means no entry, and callers read it as no code because no table holds a code
// of 0.
int Lookup(const auto &table, int qtKey)
{
    for (const auto &[key, code] : table)
        if (key == qtKey)
            return code;
    return 0;
}

} // namespace

int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // Keypad digits take 0x60 to 0x69: Qt::Key_7 with the keypad modifier gives 0x60 + 7 =
        // 0x67.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 0x60 + (qtKey - Qt::Key_0);
        // Keypad keys not in KeypadKeys fall through to the ordinary ranges and names below.
        if (const int code = Lookup(KeypadKeys, qtKey))
            return code;
    }
    // Qt numbers these keys by their upper-case ASCII character, which is already the virtual-key
    // code: Key_A is 0x41.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 gives 0x70, and F12 gives 0x70 + 11 = 0x7B, the value of VK_F12.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    return Lookup(NamedKeys, qtKey);
}

TShortCut ShortCut(int virtualKey, Qt::KeyboardModifiers modifiers)
{
    int code = virtualKey;
    // Ctrl+Shift+F12 sums to 0x7B + 0x2000 + 0x4000 = 0x607B; a Meta modifier adds nothing.
    if (modifiers.testFlag(Qt::ShiftModifier))
        code += scShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        code += scCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        code += scAlt;
    return static_cast<TShortCut>(code);
}

TShortCut KeyEventShortCut(const QKeyEvent &event)
{
    int key = event.key();
    // With Shift a digit or punctuation key reports the character it types
    // ("!" for 1), but its code is that of the key, as without Shift.
    if (event.modifiers().testFlag(Qt::ShiftModifier))
        if (const int unshifted = UnshiftedKey(event))
            key = unshifted;
    const int code = VirtualKeyCode(key, event.modifiers());
    return code == 0 ? 0 : ShortCut(code, event.modifiers());
}

} // namespace tp
