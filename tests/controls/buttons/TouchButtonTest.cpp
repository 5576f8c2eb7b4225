/*
 * Tests the touch button and its glyph helper: the rules for margin, glyph count and glyph strips,
 * the disabled and down images cut from a strip, how long the shared glyph cache lives, the shaded
 * face pattern, click and cancel rules for mouse presses, actions, the bevel, and where glyph and
 * caption land for each layout. Strip builds the glyph images, and the fixture puts one captioned
 * button on a shown form and counts its clicks. Glyph images are read through
 * ButtonGlyph().StateImage, and the cache test calls it on each button before looking for the
 * cache.
 */
#include "tallyport/controls/buttons/TouchButton.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A strip of `count` 16 x 16 sections on a teal background, each with a
// square of its own colour in the middle.
QImage Strip(int count, int width = -1)
{
    // Section i gets colours[i % 4], so a strip of more than four sections repeats the colours.
    const QColor colours[] = {Qt::red, Qt::white, Qt::blue, Qt::green};
    // A given width changes only the image size: Strip(1, 64) is 64 pixels wide but holds a square
    // only in its first 16 pixels.
    QImage strip(width < 0 ? 16 * count : width, 16, QImage::Format_RGB32);
    strip.fill(QColor(0x80, 0x80, 0x00));
    for (int i = 0; i < count; ++i)
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                strip.setPixelColor(i * 16 + x, y, colours[i % 4]);
    return strip;
}

class Action : public TActionClass {
public:
    // Counts the runs and keeps the sender, so the test can check that the button passes itself.
    void Execute(QObject *sender) override
    {
        ++Runs;
        Sender = sender;
    }
    int Runs = 0;
    QObject *Sender = nullptr;
};

class TouchButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 200);
        Button = MakeControl<TTouchButton>(&Form, &Form, "bTouch");
        Button->setGeometry(10, 10, 120, 60);
        Button->SetCaption(QStringLiteral("Rendben"));
        Button->OnClick = [this] { ++Clicks; };
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    TForm Form;
    TTouchButton *Button = nullptr;
    int Clicks = 0;
};

} // namespace

TEST(TouchButtonPropertyTest, MarginGlyphCountAndGlyphStripRules)
{
    TTouchButton button;
    EXPECT_EQ(button.Margin(), -1);
    EXPECT_EQ(button.Spacing(), 4);
    EXPECT_EQ(button.NumGlyphs(), 1);
    EXPECT_EQ(button.Color(), clBtnFace);
    EXPECT_EQ(button.Layout(), TButtonLayout::GlyphLeft);
    // A margin below -1 leaves it at -1.
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), -1);
    button.SetMargin(3);
    EXPECT_EQ(button.Margin(), 3);
    // A glyph count above 4 is cut to 4.
    button.SetNumGlyphs(7);
    EXPECT_EQ(button.NumGlyphs(), 4);

    const struct {
        int width;
        int glyphsBefore;
        int glyphsAfter;
    } strips[] = {{64, 1, 4}, {80, 2, 1}, {50, 2, 2}, {32, 1, 2}};
    for (const auto &s : strips) {
        button.SetNumGlyphs(s.glyphsBefore);
        button.SetGlyph(Strip(1, s.width));
        EXPECT_EQ(button.NumGlyphs(), s.glyphsAfter) << s.width << " x 16";
    }
    EXPECT_TRUE(button.setProperty("Caption", QStringLiteral("Mégse")));
    EXPECT_TRUE(button.setProperty("Hint", QStringLiteral("Kilépés")));
    EXPECT_EQ(button.Caption(), "Mégse");
    EXPECT_EQ(button.Hint(), "Kilépés");
}

TEST(TouchButtonPropertyTest, TheDisabledImageIsEngravedForOneGlyphAndTheRecolouredSectionForTwo)
{
    TTouchButton button;
    button.SetGlyph(Strip(1));
    // For one glyph the disabled image is engraved: the square is drawn in the shadow colour, with
    // a copy one pixel down and right in the highlight colour. That is why (12, 12), just past the
    // 4..11 square, is highlight.
    const QImage engraved = button.ButtonGlyph().StateImage(TButtonState::Disabled);
    ASSERT_EQ(engraved.size(), QSize(16, 16));
    EXPECT_EQ(engraved.pixel(4, 4), ColorToQColor(clBtnShadow).rgb());
    EXPECT_EQ(engraved.pixel(12, 12), ColorToQColor(clBtnHighlight).rgb()) << "the highlight one pixel down and right";
    EXPECT_EQ(engraved.pixelColor(0, 0).alpha(), 0) << "the face is transparent";

    button.SetGlyph(Strip(2));
    ASSERT_EQ(button.NumGlyphs(), 2);
    // With two glyphs the disabled image is the second section, recoloured so that its white
    // square becomes the highlight colour.
    const QImage recoloured = button.ButtonGlyph().StateImage(TButtonState::Disabled);
    EXPECT_EQ(recoloured.pixel(6, 6), ColorToQColor(clBtnHighlight).rgb()) << "the second section's white";
    EXPECT_EQ(button.ButtonGlyph().StateImage(TButtonState::Up).pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(button.ButtonGlyph().StateImage(TButtonState::Down).pixelColor(6, 6), QColor(Qt::red))
        << "fewer than 3 glyphs: down uses the up image";
    button.SetGlyph(Strip(3));
    // With a third section the down image comes from it, and Strip(3)'s third square is blue.
    EXPECT_EQ(button.ButtonGlyph().StateImage(TButtonState::Down).pixelColor(6, 6), QColor(Qt::blue));
}

TEST(TouchButtonPropertyTest, TheGlyphCacheLivesWhileAnyButtonDoes)
{
    // No cache exists while no button holds a glyph, so this test needs no such button alive when
    // it starts.
    ASSERT_EQ(TGlyphCache::Instance(), nullptr);
    {
        TTouchButton a;
        TTouchButton b;
        a.SetGlyph(Strip(1));
        b.SetGlyph(Strip(2));
        a.ButtonGlyph().StateImage(TButtonState::Up);
        b.ButtonGlyph().StateImage(TButtonState::Up);
        ASSERT_NE(TGlyphCache::Instance(), nullptr);
        // Both 16 x 16 glyphs share one list from the cache; clearing b's glyph removes its entry
        // and leaves a's.
        TGlyphList *list = TGlyphCache::Instance()->GetList(16, 16);
        EXPECT_EQ(list->Count(), 2) << "one list per size, shared";
        b.SetGlyph(QImage());
        EXPECT_EQ(list->Count(), 1);
    }
    // Destroying the last buttons at the end of the scope removes the cache.
    EXPECT_EQ(TGlyphCache::Instance(), nullptr);
}

TEST(TouchButtonPropertyTest, AWhiteFaceGivesAPatternFromClampedWhiteToDarker)
{
    TTouchButton button;
    button.SetColor(clWhite);
    // Loaded builds the pattern from the face colour, and the later SetColor rebuilds it without
    // another Loaded, as the 0x000080 check shows.
    button.Loaded();
    EXPECT_EQ(button.Pattern().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(button.Pattern().pixel(0, 255) & 0xFFFFFF, qRgb(199, 199, 199) & 0xFFFFFF);
    // Rows blend linearly from 255 at row 0 to 199 at row 255, so with integer division row 128
    // gives 255 + (-56 * 128) / 255 = 255 - 28 = 227.
    EXPECT_EQ(qRed(button.Pattern().pixel(0, 128)), 255 + (199 - 255) * 128 / 255);
    button.SetColor(0x000080);
    EXPECT_EQ(button.Pattern().pixel(0, 0) & 0xFFFFFF, qRgb(184, 56, 56) & 0xFFFFFF);
    // A channel shifted below zero is clamped at 0.
    EXPECT_EQ(TTouchButton::ShiftColor(0x000080, -200), 0);
}

TEST_F(TouchButtonTest, AClickRunsOnReleaseInsideAndNotOutside)
{
    const int w = Button->width();
    const int h = Button->height();
    // Inside: x from 0 to width - 1, y from 0 to height (the bottom edge row counts).
    const struct {
        QPoint at;
        bool clicks;
    } releases[] = {{QPoint(20, 20), true},      {QPoint(0, 0), true},      {QPoint(w - 1, h - 1), true},
                    {QPoint(20, h), true},       {QPoint(w - 1, h), true},  {QPoint(200, 20), false},
                    {QPoint(w, 20), false},      {QPoint(-1, 20), false},   {QPoint(20, -1), false},
                    {QPoint(20, h + 1), false}};
    for (const auto &r : releases) {
        Clicks = 0;
        // Each release follows a fresh press at (20, 20), and the state returns to Up whether or
        // not the click runs.
        QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(Button->State(), TButtonState::Down);
        QTest::mouseRelease(Button, Qt::LeftButton, {}, r.at);
        EXPECT_EQ(Button->State(), TButtonState::Up) << r.at.x() << ", " << r.at.y();
        EXPECT_EQ(Clicks, r.clicks ? 1 : 0) << r.at.x() << ", " << r.at.y();
    }
}

TEST_F(TouchButtonTest, APressThatSlidesOffIsCancelledAtOnce)
{
    int left = 0;
    Button->OnMouseLeave = [&] { ++left; };
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(20, 20));
    // Sliding off during a press fires OnMouseLeave and sets the state back to Up at once, so
    // moving back in and releasing inside does not click.
    QTest::mouseMove(Button, QPoint(-30, 20));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(Button->State(), TButtonState::Up);
    QTest::mouseMove(Button, QPoint(20, 20));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Clicks, 0);
}

TEST_F(TouchButtonTest, AnActionObjectRunsInPlaceOfTheClickEvent)
{
    Action action;
    // The action replaces OnClick: Execute runs with the button as sender, and the Clicks counter
    // stays 0.
    Button->SetActionClass(&action);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(action.Runs, 1);
    EXPECT_EQ(action.Sender, Button);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(TouchButtonTest, TheFaceIsTheGradientAndTheBevelFollowsTheState)
{
    Button->SetColor(0x808080);
    QImage up = Button->grab().toImage();
    // Rows 8 and 50 sample the gradient near the top and the bottom of the 60-high button.
    const QColor top = up.pixelColor(60, 8);
    const QColor bottom = up.pixelColor(60, 50);
    EXPECT_GT(top.red(), bottom.red()) << "light at the top, dark at the bottom";
    EXPECT_EQ(up.pixelColor(60, 1), QColor(0xFF, 0xFF, 0xFF)) << "the +172 line of the raised bevel";
    Button->SetEnabled(false);
    Button->SetEnabled(true);
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(20, 20));
    const QImage down = Button->grab().toImage();
    // While the button is down, its top bevel line is the face colour darkened by 21 per channel:
    // 0x80 - 21 = 107.
    EXPECT_EQ(down.pixelColor(60, 1), QColor(0x80 - 21, 0x80 - 21, 0x80 - 21)) << "the sunken bevel";
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST(ButtonGlyphLayoutTest, GlyphAndCaptionSitInTheLayoutsOrderWithTheBlockCentred)
{
    TButtonGlyph glyph;
    glyph.SetGlyph(Strip(1));
    const QString caption = QStringLiteral("Rendben");
    const QFontMetrics metrics(QFont{});
    glyph.SetFont(QFont{});
    // t is the caption's size in the default font, the same font the glyph is given, so the
    // expected positions use the same measure as Draw.
    const QSize t = metrics.boundingRect(QRect(0, 0, 200, 0), 0, caption).size();
    const QRect client(0, 0, 200, 100);
    QImage canvas(client.size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    // Draw returns the rectangle it gives the caption, and every check compares that rectangle.
    const auto textRect = [&](TButtonLayout layout, int margin, int spacing, bool rtl = false) {
        return glyph.Draw(painter, client, QPoint(0, 0), caption, layout, margin, spacing, TButtonState::Up, rtl);
    };
    // Margin -1: the block glyph + 4 + text is centred along the axis.
    const int marginX = (200 - (16 + 4 + t.width()) + 1) / 2;
    EXPECT_EQ(textRect(TButtonLayout::GlyphLeft, -1, 4).topLeft(), QPoint(marginX + 16 + 4, (100 - t.height() + 1) / 2));
    EXPECT_EQ(textRect(TButtonLayout::GlyphRight, -1, 4).left(), 200 - marginX - 16 - 4 - t.width());
    EXPECT_EQ(textRect(TButtonLayout::GlyphLeft, -1, 4, true), textRect(TButtonLayout::GlyphRight, -1, 4))
        << "right to left swaps the sides";
    const int marginY = (100 - (16 + 4 + t.height()) + 1) / 2;
    EXPECT_EQ(textRect(TButtonLayout::GlyphTop, -1, 4).topLeft(), QPoint((200 - t.width() + 1) / 2, marginY + 20));
    EXPECT_EQ(textRect(TButtonLayout::GlyphBottom, -1, 4).top(), 100 - marginY - 16 - 4 - t.height());
    // Both -1: margin and spacing a third each of what is left.
    const int third = (200 - (16 + t.width())) / 3;
    // With a 50-wide caption, (200 - 66) / 3 = 44, so the text starts at 44 + 16 + 44 = 104; with
    // margin 10 and spacing -1 it would start at 26 + (200 - 76) / 2 = 88.
    EXPECT_EQ(textRect(TButtonLayout::GlyphLeft, -1, -1).left(), third + 16 + third);
    // Spacing -1 with a margin: the text takes the middle of what is left.
    EXPECT_EQ(textRect(TButtonLayout::GlyphLeft, 10, -1).left(), 10 + 16 + (200 - 10 - 16 - t.width()) / 2);
    // Pressed: the text moves by the offset.
    EXPECT_EQ(glyph.Draw(painter, client, QPoint(1, 1), caption, TButtonLayout::GlyphLeft, 10, 4, TButtonState::Down, false)
                  .topLeft(),
              QPoint(10 + 16 + 4 + 1, (100 - t.height() + 1) / 2 + 1));
}
