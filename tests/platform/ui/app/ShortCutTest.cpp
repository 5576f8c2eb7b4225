/*
 * Checks how Qt keys map to the program's virtual key codes and how modifiers add their bits to
 * form a TShortCut, both directly and from a QKeyEvent.
 */
#include "tallyport/platform/ui/app/ShortCut.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(ShortCut, KeysTakeTheirVirtualKeyCodes)
{
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        int Code;
    };
    // Letters and digits keep their character codes and F1 to F12 run 0x70 to 0x7B. The keypad
    // changes some codes (minus is 0xBD on the main keys, 0x6D on the keypad) but not Enter's. A
    // key with no code gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},      {Qt::Key_Z, Qt::NoModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},      {Qt::Key_7, Qt::KeypadModifier, 0x67},
        {Qt::Key_F1, Qt::NoModifier, 0x70},     {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Return, Qt::NoModifier, 0x0D}, {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B}, {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_Down, Qt::NoModifier, 0x28},   {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D}, {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_Eacute, Qt::NoModifier, 0},    {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VirtualKeyCode(c.Key, c.Modifiers), c.Code) << std::hex << c.Key;
}

TEST(ShortCut, ModifiersAddTheirBits)
{
    // Shift adds 0x2000, Control 0x4000 and Alt 0x8000; the keypad flag adds nothing, so all four
    // on 0x54 give 0x2000 + 0x4000 + 0x8000 + 0x54 = 0xE054.
    EXPECT_EQ(ShortCut(0x4C, Qt::NoModifier), 0x004C);
    EXPECT_EQ(ShortCut(0x4C, Qt::ShiftModifier), 0x204C);
    EXPECT_EQ(ShortCut(0x4C, Qt::ControlModifier | Qt::ShiftModifier), 0x604C);
    EXPECT_EQ(ShortCut(0x7B, Qt::AltModifier), 0x807B);
    EXPECT_EQ(ShortCut(0x54, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 0xE054);
}

TEST(ShortCut, OfAKeyPress)
{
    const QKeyEvent ctrlShiftM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // M is 0x4D, plus 0x6000 for Control and Shift.
    EXPECT_EQ(KeyEventShortCut(ctrlShiftM), 0x604D);
    const QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(KeyEventShortCut(altF4), 0x8073);
    const QKeyEvent none(QEvent::KeyPress, Qt::Key_Eacute, Qt::ControlModifier);
    // A key without a code gives 0 whatever the modifiers; Control adds no bit to it.
    EXPECT_EQ(KeyEventShortCut(none), 0);
}

} // namespace
