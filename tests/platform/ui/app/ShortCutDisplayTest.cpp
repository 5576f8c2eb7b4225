#include "tallyport/platform/ui/app/ShortCut.h"
#include "support/RealKeys.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Keeps the shortcut of the last key press that was not a modifier's own.
class KeyTarget : public QWidget {
public:
    TShortCut Last = 0;
    int Presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            return;
        default:
            Last = KeyEventShortCut(*event);
            ++Presses;
        }
    }
};

// X key symbols.
constexpr unsigned long Shift = 0xFFE1, Ctrl = 0xFFE3, Alt = 0xFFE9, Tab = 0xFF09, F12 = 0xFFC9, Kp1 = 0xFFB1;

// Keys typed on the keyboard of the test's X server (its default US layout),
// Shift among them: a digit or punctuation key then reports the character it
// types ("!" for 1), but its code is the key's own, as without Shift.
TEST(ShortCutDisplay, AKeyWithShiftHasTheCodeOfTheKeyItself)
{
    KeyTarget target;
    target.resize(100, 100);
    target.show();
    target.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target));
    struct Case {
        const char *name;
        std::initializer_list<unsigned long> keys;
        TShortCut shortCut;
    };
    const Case cases[] = {
        {"Shift+1", {Shift, '1'}, 0x2031},
        {"Ctrl+Shift+1", {Ctrl, Shift, '1'}, 0x6031},
        {"Shift+Alt+0", {Shift, Alt, '0'}, 0xA030},
        {"Ctrl+Shift+,", {Ctrl, Shift, ','}, 0x60BC},
        {"Shift+-", {Shift, '-'}, 0x20BD},
        {"Shift+=", {Shift, '='}, 0x20BB},
        {"Shift+[", {Shift, '['}, 0x20DB},
        // What already had its code keeps it.
        {"Ctrl+1", {Ctrl, '1'}, 0x4031},
        {"Ctrl+Shift+T", {Ctrl, Shift, 't'}, 0x6054},
        {"Shift+F12", {Shift, F12}, 0x207B},
        {"Shift+Tab", {Shift, Tab}, 0x2009},
        {"keypad 1 without Num Lock", {Kp1}, 0x23},
        {"Shift+keypad 1", {Shift, Kp1}, 0x2023},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int presses = target.Presses;
        ASSERT_TRUE(tptest::TypeRealKeys(c.keys));
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.Presses > presses; }));
        EXPECT_EQ(target.Last, c.shortCut) << std::hex << target.Last;
    }
}

} // namespace
