/*
 * Tests the button-picture helpers. GetButtonZoom follows the main window's Nagyitas property and
 * falls back to the screen's pixels per inch when there is no main window or the property is
 * missing. LoadZoomedJpgGlyph scales named pictures by that zoom, and ColorDelta adds an offset to
 * each channel with clamping. The tests that change the main window restore the application's
 * startup state on exit.
 */
#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace tp;

TEST(ButtonPicturesTest, ZoomComesFromTheMainWindowOrTheScreen)
{
    const auto restore = qScopeGuard([] { Application().RestoreStartupState(); });
    EXPECT_EQ(GetButtonZoom(), Screen().PixelsPerInch());
    TForm plain;
    Application().SetMainForm(&plain);
    EXPECT_EQ(GetButtonZoom(), Screen().PixelsPerInch());
    TForm start;
    start.setProperty("Nagyitas", 120);
    Application().SetMainForm(&start);
    EXPECT_EQ(GetButtonZoom(), 120);
    // Asked anew every time.
    start.setProperty("Nagyitas", 144);
    EXPECT_EQ(GetButtonZoom(), 144);
}

TEST(ButtonPicturesTest, PicturesAreScaledByTheZoom)
{
    const auto restore = qScopeGuard([] { Application().RestoreStartupState(); });
    TForm start;
    Application().SetMainForm(&start);
    struct Case {
        const char *Name;
        int Zoom;
        QSize Size;
    };
    // At 96 a picture keeps its base size, and 120 scales it by 1.25: 44x22 becomes 55 by 27.5,
    // which is expected as 28.
    const Case cases[] = {{"CLOSE", 96, {64, 32}},  {"CLOSE", 120, {80, 40}},
                          {"LEDOFF", 96, {9, 9}},   {"LEDOFF", 144, {14, 14}},
                          {"LITTLE_GREEN_UP", 96, {44, 22}}, {"LITTLE_GREEN_UP", 120, {55, 28}}};
    for (const Case &c : cases) {
        start.setProperty("Nagyitas", c.Zoom);
        EXPECT_EQ(LoadZoomedJpgGlyph(QString::fromLatin1(c.Name)).size(), c.Size) << c.Name << " " << c.Zoom;
    }
    EXPECT_TRUE(LoadZoomedJpgGlyph(QStringLiteral("NO_SUCH_PICTURE")).isNull());
}

TEST(ButtonPicturesTest, ColorDeltaClampsEveryChannel)
{
    struct Case {
        TColor Color;
        int dR, dG, dB;
        TColor Result;
    };
    // Red is the low byte. 0x102030 plus (1,2,3) gives 0x132231, and 0x000000 with red +300 and
    // blue −1 clamps to 0x0000FF.
    const Case cases[] = {{0x102030, 1, 2, 3, 0x132231},    {0xFFFFFF, 10, 10, 10, 0xFFFFFF},
                          {0x102030, -192, -192, -192, 0},   {0xC0C0C0, -192, -192, -192, 0},
                          {0xFF00FF, -16, -16, -16, 0xEF00EF}, {0x000000, 300, 0, -1, 0x0000FF}};
    for (const Case &c : cases)
        EXPECT_EQ(ColorDelta(c.Color, c.dR, c.dG, c.dB), c.Result) << std::hex << c.Color;
    // A system colour such as clBtnFace is resolved to RGB first, so a zero delta gives the same
    // value as ColorToRGB.
    EXPECT_EQ(ColorDelta(clBtnFace, 0, 0, 0), ColorToRGB(clBtnFace));
}
