/*
 * Tests the owner-drawn nice button: its defaults, how latched buttons of one link group on one
 * parent release each other, the press and release cycle of an unlatched button, where its caption
 * breaks into two lines, and the gradient face pictures for rounded, flat, disabled and very low
 * faces. The fixture puts three latching buttons on one widget and a fourth on a separate widget,
 * so group effects can be checked to stop at the parent. Each gradient test calls grab() first,
 * which makes the button paint, before it reads the face picture.
 */
#include "tallyport/controls/buttons/MVNiceButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Three buttons on one panel and one on another.
class NiceButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(400, 100);
        // The reference to the array slot stores each new button in Buttons; latching is switched
        // on for all of them because the group tests need it.
        for (TMVNiceButton *&b : Buttons) {
            b = new TMVNiceButton(&Window);
            b->SetDownEnabled(true);
        }
        Buttons[1]->move(100, 0);
        Buttons[2]->move(200, 0);
        // Elsewhere sits on Other, a separate parent, so link group 1 on Window must not reach it.
        Elsewhere = new TMVNiceButton(&Other);
        Elsewhere->SetDownEnabled(true);
        Window.show();
        Other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    void Press(TMVNiceButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10)); }

    QWidget Window;
    QWidget Other;
    TMVNiceButton *Buttons[3] = {};
    TMVNiceButton *Elsewhere = nullptr;
};

} // namespace

TEST_F(NiceButtonTest, ANewButton)
{
    TMVNiceButton button;
    const TDesignScale scale(button.font());
    // The new button has the 80 x 25 design size, scaled by TDesignScale for its own font.
    EXPECT_EQ(button.size(), QSize(scale.Width(80), scale.Height(25)));
    EXPECT_EQ(button.LineWidth(), 2);
    EXPECT_EQ(button.TopColor(), 0x00FFFF);
    EXPECT_EQ(button.BottomColor(), 0xFF0000);
    EXPECT_TRUE(button.AutoBreak());
    EXPECT_FALSE(button.DownEnabled());
    EXPECT_EQ(button.LinkGroup(), 0);
    EXPECT_EQ(button.Security(), "");
    // Down needs DownEnabled.
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
}

TEST_F(NiceButtonTest, LatchedButtonsAndLinkGroups)
{
    // Each step presses one button, then compares the Down state of all four buttons and whether
    // exactly one click ran.
    struct Step {
        int Press;                // button index pressed (3: the one on the other panel)
        std::array<bool, 4> Down; // afterwards
        bool Clicks;              // the pressed button's OnClick ran
    };
    Buttons[0]->SetLinkGroup(1);
    Buttons[1]->SetLinkGroup(1);
    Elsewhere->SetLinkGroup(1);
    // Button 2 stays in group 0: a second press releases it. A press on a
    // button that is down does not click it.
    const Step steps[] = {
        {0, {true, false, false, false}, true},
        {0, {true, false, false, false}, false}, // a latched button of a group stays down
        {1, {false, true, false, false}, true},  // the group's other button releases it
        {3, {false, true, false, true}, true},   // another parent: no effect on them
        {2, {false, true, true, true}, true},
        {2, {false, true, false, true}, false},
    };
    int clicks = 0;
    for (TMVNiceButton *b : Buttons)
        b->OnClick = [&] { ++clicks; };
    Elsewhere->OnClick = [&] { ++clicks; };
    int n = 0;
    for (const Step &s : steps) {
        clicks = 0;
        // Index 3 maps to Elsewhere; the steps run in order, and each one depends on the Down
        // states the earlier steps left.
        Press(s.Press == 3 ? Elsewhere : Buttons[s.Press]);
        const std::array<bool, 4> down = {Buttons[0]->Down(), Buttons[1]->Down(), Buttons[2]->Down(),
                                          Elsewhere->Down()};
        EXPECT_EQ(down, s.Down) << "step " << n;
        EXPECT_EQ(clicks, s.Clicks ? 1 : 0) << "step " << n;
        ++n;
    }

    // Turning latching off also releases a button that is down.
    Buttons[1]->SetDownEnabled(false);
    EXPECT_FALSE(Buttons[1]->Down());
}

TEST_F(NiceButtonTest, AButtonWithoutLatchingComesUpAfterTheClick)
{
    TMVNiceButton *b = Buttons[0];
    b->SetDownEnabled(false);
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 10));
    // The picture is grabbed between press and release to catch the pressed look.
    const QImage pressed = b->grab().toImage();
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->Down());
    const QImage up = b->grab().toImage();
    // Pressed: the darker picture and the frame the other way round.
    EXPECT_EQ(QColorToColor(up.pixelColor(0, 0)), 0x00FFFF);
    // Pixel (0, 0) lies on the frame and (40, 2) on the face, just inside the two-pixel line.
    EXPECT_EQ(QColorToColor(pressed.pixelColor(0, 0)), 0xFF0000);
    EXPECT_EQ(QColorToColor(pressed.pixelColor(40, 2)), 0x00EFEF);
    EXPECT_EQ(QColorToColor(up.pixelColor(40, 2)), 0x00FFFF);

    // Released outside: no click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 10));
    // (20, 60) lies below the button, so this release is outside it.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 60));
    EXPECT_EQ(clicks, 1);
}

TEST(NiceButtonCaptionTest, CaptionBreaksAtTheAtSignOrTheFirstBlank)
{
    struct Case {
        const char *Caption;
        bool AutoBreak;
        const char *Drawn;
    };
    // The cases show that @ breaks whatever AutoBreak is set to, a blank breaks only with
    // AutoBreak, only the first blank is used, and an @ wins over an earlier blank.
    const Case cases[] = {{"Napi@zárás", true, "Napi\nzárás"},      {"Napi@zárás", false, "Napi\nzárás"},
                          {"Napi zárás", true, "Napi\nzárás"},      {"Napi zárás", false, "Napi zárás"},
                          {"Éves nagy@zárás", true, "Éves nagy\nzárás"}, {"a b c", true, "a\nb c"},
                          {"Egy", true, "Egy"}};
    for (const Case &c : cases) {
        TMVNiceButton button;
        button.SetCaption(QString::fromUtf8(c.Caption));
        button.SetAutoBreak(c.AutoBreak);
        EXPECT_EQ(button.DrawnCaption(), QString::fromUtf8(c.Drawn)) << c.Caption;
    }
}

TEST(NiceButtonGradientTest, RoundedFaceIsBottomColourAtTheEdgesAndTopColourInTheMiddle)
{
    TMVNiceButton button;
    button.resize(80, 44);
    button.SetRounded(true);
    button.SetTopColor(0xFFFFFF);
    button.SetBottomColor(0x000000);
    button.grab();
    const QImage face = button.FacePicture();
    // With a two-pixel line on each side, an 80 x 44 button gives a 76 x 40 face.
    ASSERT_EQ(face.size(), QSize(76, 40));
    // Rounded: row 0 is the bottom colour, the middle row 20 is the top colour, row 10 halfway
    // between is the mix 0x808080, and the last row 39 comes back near the bottom colour.
    EXPECT_EQ(QColorToColor(face.pixelColor(10, 0)), 0x000000);
    EXPECT_EQ(QColorToColor(face.pixelColor(10, 20)), 0xFFFFFF);
    EXPECT_EQ(QColorToColor(face.pixelColor(10, 10)), 0x808080);
    EXPECT_EQ(QColorToColor(face.pixelColor(10, 39)), 0x1A1A1A);
    // The pressed face is a darker copy, so its middle is 0xEFEFEF, not white.
    EXPECT_EQ(QColorToColor(button.PressedFacePicture().pixelColor(10, 20)), 0xEFEFEF);

    // Not rounded: from the top colour down towards the bottom colour.
    button.SetRounded(false);
    button.grab();
    EXPECT_EQ(QColorToColor(button.FacePicture().pixelColor(10, 0)), 0xFFFFFF);
    EXPECT_EQ(QColorToColor(button.FacePicture().pixelColor(10, 20)), 0x808080);

    // Disabled: each colour becomes the grey of its channels' average.
    button.SetTopColor(0x00FFFF);
    button.setEnabled(false);
    button.grab();
    // For 0x00FFFF the average is (0 + 255 + 255) / 3 = 170, which is 0xAA in each channel.
    EXPECT_EQ(QColorToColor(button.FacePicture().pixelColor(10, 0)), 0xAAAAAA);
}

TEST(NiceButtonGradientTest, AFaceLowerThanTwoPixelsHasNoSteps)
{
    // After the 4 frame pixels, a height of 5 leaves one face row and a height of 4 leaves none; a
    // height of 3 would give -1, so the test expects an empty picture.
    for (const auto &[height, rounded] : {std::pair{5, true}, std::pair{5, false}, std::pair{4, true}, std::pair{3, false}}) {
        TMVNiceButton button;
        button.resize(80, height);
        button.SetRounded(rounded);
        button.grab();
        const QImage face = button.FacePicture();
        EXPECT_EQ(face.height(), std::max(height - 4, 0));
        if (!face.isNull()) {
            // A single row takes the bottom colour when rounded and the top colour when flat.
            EXPECT_EQ(QColorToColor(face.pixelColor(0, 0)), rounded ? 0xFF0000 : 0x00FFFF);
        }
    }
}
