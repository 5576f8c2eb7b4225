/*
 * Tests TGraphicControl's pointer tracking and caption accelerators through RecordingControl,
 * which logs each enter and leave callback and has accelerator clicks turned on. The first test
 * checks that entering and leaving are judged from mouse moves while the button is held. The
 * second checks that Alt plus the caption's marked letter fires OnClick, follows caption changes,
 * and stops once the control is disabled.
 */
#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class RecordingControl : public TGraphicControl {
public:
    explicit RecordingControl(QWidget *parent) : TGraphicControl(parent) { SetAcceleratorClicks(true); }
    QStringList Calls;

protected:
    void MouseEnter() override { Calls << "enter"; }
    void MouseLeave() override { Calls << "leave"; }
};

} // namespace

TEST(GraphicControlTest, PointerIsJudgedOnMouseMoves)
{
    QWidget window;
    window.resize(200, 100);
    RecordingControl control(&window);
    control.SetBounds(10, 10, 50, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(control.focusPolicy(), Qt::NoFocus);
    // Showing the window may already have produced calls, so the log starts empty from here.
    control.Calls.clear();
    // Moves while the control holds the mouse reach it outside its area too.
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&control, QPoint(20, 10));
    // With the control 50 by 30, x 80 lies outside it and gives a leave; (49, 29) is its last
    // pixel, inside again.
    QTest::mouseMove(&control, QPoint(80, 10));
    QTest::mouseMove(&control, QPoint(49, 29));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(49, 29));
    EXPECT_EQ(control.Calls, QStringList({"enter", "leave", "enter"}));
}

TEST(GraphicControlTest, TheCaptionsAcceleratorClicks)
{
    QWidget window;
    window.resize(200, 100);
    RecordingControl control(&window);
    int clicks = 0;
    control.OnClick = [&] { ++clicks; };
    control.SetCaption(QStringLiteral("&Mentés"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    control.SetCaption(QStringLiteral("&Kilépés"));
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    control.SetEnabled(false);
    QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
}
