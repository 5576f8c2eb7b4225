#include "tallyport/platform/ui/controls/SpeedButton.h"

#include <QIcon>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A strip of pictures 16 x 16 on white: a coloured square in each.
QImage Strip(std::initializer_list<QColor> colours)
{
    QImage strip(16 * static_cast<int>(colours.size()), 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    int x = 0;
    for (const QColor &c : colours) {
        for (int dy = 4; dy < 12; ++dy)
            for (int dx = 4; dx < 12; ++dx)
                strip.setPixelColor(x + dx, dy, c);
        x += 16;
    }
    return strip;
}

} // namespace

TEST(SpeedButtonTest, GlyphHalvesShowNormallyAndDisabled)
{
    TSpeedButton button;
    button.SetGlyph(Strip({Qt::red, Qt::blue}));
    button.SetNumGlyphs(2);
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage normal = button.icon().pixmap(QSize(16, 16), QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    EXPECT_EQ(normal.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(disabled.pixelColor(8, 8), QColor(Qt::blue));
    // The background colour (the bottom-left pixel's) is transparent.
    EXPECT_EQ(normal.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(disabled.pixelColor(14, 14).alpha(), 0);

    // One glyph: the whole picture, for every state.
    button.SetNumGlyphs(1);
    EXPECT_EQ(button.iconSize(), QSize(32, 16));
    EXPECT_EQ(button.NumGlyphs(), 1);
    button.SetNumGlyphs(9);
    EXPECT_EQ(button.NumGlyphs(), 4);
}

TEST(SpeedButtonTest, GroupIndexAndDown)
{
    QWidget panel;
    TSpeedButton a(&panel), b(&panel), c(&panel), loose(&panel);
    for (TSpeedButton *button : {&a, &b, &c})
        button->SetGroupIndex(1);
    c.SetGroupIndex(2);

    // Group 0 never stays down.
    loose.SetDown(true);
    EXPECT_FALSE(loose.Down());
    loose.Click();
    EXPECT_FALSE(loose.Down());

    a.Click();
    EXPECT_TRUE(a.Down());
    c.Click();
    EXPECT_TRUE(c.Down());
    b.Click();
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(c.Down());
    // Clicking the down button of a group keeps it down.
    b.Click();
    EXPECT_TRUE(b.Down());
    a.SetDown(true);
    EXPECT_FALSE(b.Down());
    a.SetDown(false);
    EXPECT_FALSE(a.Down());

    // With all up allowed a click on the down button releases it.
    b.SetAllowAllUp(true);
    b.Click();
    EXPECT_TRUE(b.Down());
    b.Click();
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(a.Down());
}

TEST(SpeedButtonTest, ClickRunsTheClickHandlerWithTheButtonAsSender)
{
    TSpeedButton button;
    QList<QObject *> senders;
    button.OnClick = [&senders](QObject *sender) { senders << sender; };
    button.Click();
    button.setEnabled(false);
    button.Click();
    EXPECT_EQ(senders, QList<QObject *>({&button}));
}

// Tab passes a speed button by, and a click on it leaves the focus in the
// control the user works in, whose work the click is for.
TEST(SpeedButtonTest, NeitherTabNorAClickTakesTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *button = new TSpeedButton(&window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(button);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), after);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window.focusWidget(), after);
}
