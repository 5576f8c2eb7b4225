#include "tallyport/framework/forms/WindowPlacement.h"

#include "tallyport/core/Session.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// A start screen's layout: header 100 high, picture ending at 1100, menu at
// 900, a side menu 200 wide; on a 1920 wide screen.
TWindowPlacement WithStartScreen(TPosition position, int width, int height, const char *name)
{
    TWindowPlacement p;
    p.SavPosition = position;
    p.EnabledArea = QRect(0, 0, 1920, 1080);
    p.Width = width;
    p.Height = height;
    p.Name = QString::fromLatin1(name);
    p.ScreenWidth = 1920;
    p.StartHeaderHeight = 100;
    p.StartPictureRight = 1100;
    p.StartMenuRight = 900;
    p.SideMenuShown = true;
    p.SideMenuWidth = 200;
    return p;
}

TWindowPlacement WithoutStartScreen(TPosition position, int width, int height, const char *name)
{
    TWindowPlacement p = WithStartScreen(position, width, height, name);
    p.TakeLayout(TSession());
    return p;
}

} // namespace

TEST(WindowPlacement, ScreenCentreCentresInTheAreaButNeverAboveOrLeftOfIt)
{
    struct Case {
        QRect Area;
        int Width, Height;
        QPoint Expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 500, 400, {710, 340}},
        // Halves truncated: 501 / 2 and 301 / 2.
        {{0, 0, 1001, 701}, 500, 400, {250, 150}},
        {{200, 100, 1000, 800}, 500, 400, {450, 300}},
        // Larger than the area: its top left corner.
        {{100, 50, 400, 300}, 500, 400, {100, 50}},
    };
    for (const Case &c : cases) {
        TWindowPlacement p = WithStartScreen(TPosition::ScreenCenter, c.Width, c.Height, "ABC");
        p.EnabledArea = c.Area;
        EXPECT_EQ(p.TopLeft(), c.Expected) << c.Area.x() << "," << c.Area.y() << " " << c.Width;
    }
}

TEST(WindowPlacement, DesignedAndOtherPositionsFollowTheStartScreensLayout)
{
    struct Case {
        TPosition Position;
        int Width, Height;
        const char *Name;
        QPoint Expected;
    };
    const Case cases[] = {
        // Designed: large, by width or by height.
        {TPosition::Designed, 800, 500, "ABC", {315, 100}},
        {TPosition::Designed, 500, 650, "ABC", {315, 100}},
        // Designed, 540 high or more: right on the picture, 5 below the header.
        {TPosition::Designed, 600, 540, "ABC", {500, 105}},
        // Designed, smaller: a long name sits on 600, a short one under the header.
        {TPosition::Designed, 500, 400, "ABCDEFG", {600, 200}},
        {TPosition::Designed, 500, 400, "ABC", {600, 105}},
        {TPosition::Designed, 500, 400, "  ABCDEF  ", {600, 105}},
        // Other positions: narrow and tall first.
        {TPosition::MainFormCenter, 500, 650, "ABCDEFG", {600, -50}},
        {TPosition::MainFormCenter, 500, 650, "ABC", {600, 100}},
        {TPosition::MainFormCenter, 900, 500, "ABC", {315, 100}},
        {TPosition::MainFormCenter, 600, 540, "ABC", {500, 105}},
        // No 5 pixels below the header here.
        {TPosition::MainFormCenter, 500, 400, "ABC", {600, 100}},
        {TPosition::MainFormCenter, 500, 400, "ABCDEFG", {600, 200}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WithStartScreen(c.Position, c.Width, c.Height, c.Name).TopLeft(), c.Expected)
            << static_cast<int>(c.Position) << " " << c.Width << "x" << c.Height << " " << c.Name;
    }
}

TEST(WindowPlacement, ASideMenuAndANarrowScreenMoveTheLeftEdge)
{
    TWindowPlacement large = WithStartScreen(TPosition::Designed, 1000, 700, "ABC");
    large.SideMenuShown = false;
    EXPECT_EQ(large.TopLeft(), QPoint(1, 100));
    // A screen narrower than the area's right edge puts tall windows on the menu.
    TWindowPlacement tall = WithStartScreen(TPosition::Designed, 600, 560, "ABC");
    tall.ScreenWidth = 1280;
    EXPECT_EQ(tall.TopLeft(), QPoint(300, 105));
}

TEST(WindowPlacement, WithoutAStartScreenTheLayoutValuesAreZero)
{
    EXPECT_EQ(WithoutStartScreen(TPosition::Designed, 500, 400, "ABCDEFG").TopLeft(), QPoint(-500, 200));
    EXPECT_EQ(WithoutStartScreen(TPosition::Designed, 500, 400, "ABC").TopLeft(), QPoint(-500, 5));
    EXPECT_EQ(WithoutStartScreen(TPosition::Designed, 800, 600, "ABC").TopLeft(), QPoint(1, 0));
}

TEST(WindowPlacement, TakesTheLayoutFromTheSession)
{
    TSession session;
    session.StartHeaderHeight = 11;
    session.StartPictureRight = 22;
    session.StartMenuRight = 33;
    session.SideMenuShown = true;
    session.SideMenuWidth = 44;
    TWindowPlacement p;
    p.TakeLayout(session);
    EXPECT_EQ(p.StartHeaderHeight, 11);
    EXPECT_EQ(p.StartPictureRight, 22);
    EXPECT_EQ(p.StartMenuRight, 33);
    EXPECT_TRUE(p.SideMenuShown);
    EXPECT_EQ(p.SideMenuWidth, 44);
}
