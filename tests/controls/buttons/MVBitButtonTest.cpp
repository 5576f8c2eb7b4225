/*
 * Tests TMVBitButton: caption breaking, property access by name, toggles and link groups, clicks,
 * and which picture is drawn in each state. The fixture places three buttons on a shown form and
 * waits until the form is exposed, so that QTest mouse events reach real widgets. Press and
 * Release use the left button at (5,5) unless the test gives another release point.
 */
#include "tallyport/controls/buttons/ButtonCaption.h"
#include "tallyport/controls/buttons/MVBitButton.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A subclass with nothing of its own. It shows that link groups match the exact class, not
// subclasses.
class TDerivedBitButton : public TMVBitButton {
    Q_OBJECT
public:
    using TMVBitButton::TMVBitButton;
};

// A solid 40x30 image, used as a glyph whose colour can be read back from a grabbed pixel.
QImage Filled(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class BitButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(500, 200);
        for (int i = 0; i < 3; ++i) {
            Buttons[i] = MakeControl<TMVBitButton>(&Form, &Form, "B");
            // The buttons sit in 110-pixel steps, and each is at least 102 pixels wide, so they
            // never overlap.
            Buttons[i]->move(i * 110, 0);
        }
        Form.show();
        // If the form never appears, the ASSERT stops the test before any mouse event is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    void Press(TMVBitButton *button) { QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5)); }
    void Release(TMVBitButton *button, QPoint at = QPoint(5, 5))
    {
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    }

    TForm Form;
    TMVBitButton *Buttons[3] = {};
};

} // namespace

TEST(BitButtonCaptionTest, OneBreakAtTheFirstAtSignOrElseTheFirstSpace)
{
    const struct {
        const char *caption;
        const char *lines;
    } cases[] = {
        {"Napi@zárás lista", "Napi\nzárás lista"},
        {"Napi zárás lista", "Napi\nzárás lista"},
        {"Zárás", "Zárás"},
        {"Napi@zárás@lista", "Napi\nzárás@lista"},
        {"", ""},
    };
    // Only one break is made. The first @ is used if there is one, otherwise the first space, and
    // a second @ stays as text.
    for (const auto &c : cases)
        EXPECT_EQ(BreakCaptionOnce(QString::fromUtf8(c.caption), true), QString::fromUtf8(c.lines)) << c.caption;
}

TEST(BitButtonCaptionTest, CaptionAndHintAreReachedByPropertyName)
{
    // The translator reaches both by name.
    TMVBitButton button;
    // setProperty returns true only for declared Qt properties, so these checks show that Caption
    // and Hint are real properties rather than dynamic ones.
    EXPECT_TRUE(button.setProperty("Caption", QStringLiteral("Mentés")));
    EXPECT_TRUE(button.setProperty("Hint", QStringLiteral("Adatok mentése")));
    EXPECT_EQ(button.Caption(), "Mentés");
    EXPECT_EQ(button.Hint(), "Adatok mentése");
}

TEST_F(BitButtonTest, StartsEnabledUpAndNotAToggle)
{
    TMVBitButton *b = Buttons[0];
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->State(), TMVBitButton::TState::Up);
    EXPECT_FALSE(b->DownEnabled());
    EXPECT_EQ(b->LinkGroup(), 0);
    EXPECT_GE(b->width(), 102);
    EXPECT_GE(b->height(), 44);
    b->SetDown(true);
    EXPECT_FALSE(b->Down()) << "without DownEnabled a button cannot stay down";
}

TEST_F(BitButtonTest, GroupedTogglesReleaseEachOtherAndStayDownWhenPressedAgain)
{
    for (TMVBitButton *b : Buttons) {
        b->SetDownEnabled(true);
        b->SetLinkGroup(1);
    }
    // Pressing and releasing a grouped toggle leaves it down and releases the others in group 1.
    // Pressing a button that is already down keeps it down.
    Press(Buttons[0]);
    Release(Buttons[0]);
    EXPECT_TRUE(Buttons[0]->Down());
    Press(Buttons[1]);
    Release(Buttons[1]);
    EXPECT_FALSE(Buttons[0]->Down());
    EXPECT_TRUE(Buttons[1]->Down());
    Press(Buttons[1]);
    Release(Buttons[1]);
    EXPECT_TRUE(Buttons[1]->Down());
    EXPECT_EQ(Buttons[1]->State(), TMVBitButton::TState::Down);
}

TEST_F(BitButtonTest, AGroupReleasesOnlyButtonsOfExactlyThisClass)
{
    auto *derived = MakeControl<TDerivedBitButton>(&Form, &Form, "D");
    derived->SetDownEnabled(true);
    derived->SetLinkGroup(1);
    derived->SetDown(true);
    Buttons[0]->SetDownEnabled(true);
    Buttons[0]->SetLinkGroup(1);
    Buttons[0]->SetDown(true);
    // Both buttons are down in group 1, so the base-class button did not release the derived one.
    EXPECT_TRUE(derived->Down());
    // Moving Buttons[0] to group 2 and then putting Buttons[1] down in that group releases
    // Buttons[0].
    Buttons[0]->SetLinkGroup(2);
    Buttons[1]->SetDownEnabled(true);
    Buttons[1]->SetLinkGroup(2);
    Buttons[1]->SetDown(true);
    EXPECT_FALSE(Buttons[0]->Down());
}

TEST_F(BitButtonTest, AnUngroupedToggleIsReleasedByASecondPress)
{
    TMVBitButton *b = Buttons[0];
    b->SetDownEnabled(true);
    Press(b);
    Release(b);
    EXPECT_TRUE(b->Down());
    Press(b);
    Release(b);
    EXPECT_FALSE(b->Down());
    b->SetDown(true);
    // Turning DownEnabled off releases a button that is down.
    b->SetDownEnabled(false);
    EXPECT_FALSE(b->Down());
}

TEST_F(BitButtonTest, ADoubleClickPressesAgainBeforeItsEvent)
{
    TMVBitButton *b = Buttons[0];
    b->SetDownEnabled(true);
    int doubleClicks = 0;
    bool downAtDoubleClick = true;
    b->OnDblClick = [&] {
        ++doubleClicks;
        downAtDoubleClick = b->Down();
    };
    // The first press and release puts the toggle down, so the double click starts from a button
    // that is down.
    Press(b);
    Release(b);
    ASSERT_TRUE(b->Down());
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    Release(b);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_FALSE(downAtDoubleClick) << "the second press has released the toggle when the event runs";
    EXPECT_FALSE(b->Down());
}

TEST_F(BitButtonTest, APlainButtonLooksPressedWhileHeldAndClicksOnReleaseInside)
{
    TMVBitButton *b = Buttons[0];
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    Press(b);
    EXPECT_EQ(b->State(), TMVBitButton::TState::Down);
    EXPECT_FALSE(b->Down());
    Release(b);
    EXPECT_EQ(b->State(), TMVBitButton::TState::Up);
    EXPECT_EQ(clicks, 1);
    // Each point lies just past one edge: −1 on the left or top, and width or height on the right
    // or bottom, since pixels run from 0 to size − 1.
    for (QPoint outside : {QPoint(-1, 5), QPoint(5, -1), QPoint(b->width(), 5), QPoint(5, b->height())}) {
        Press(b);
        Release(b, outside);
        EXPECT_EQ(b->State(), TMVBitButton::TState::Up);
    }
    EXPECT_EQ(clicks, 1) << "a release on or past the edge does not click";
    Press(b);
    // The bottom-right pixel, at width − 1 by height − 1, is still inside, so this release clicks.
    Release(b, QPoint(b->width() - 1, b->height() - 1));
    EXPECT_EQ(clicks, 2);
}

TEST_F(BitButtonTest, PicturesFollowTheStateAndAnEmptyOneGivesASystemFrame)
{
    TMVBitButton *b = Buttons[0];
    b->SetGlyphNormal(Filled(Qt::green));
    b->SetGlyphDisable(Filled(Qt::gray));
    b->SetDownEnabled(true);
    // The colour the button draws at this point shows which picture is in use in each state.
    const QPoint probe(20, 2);
    EXPECT_EQ(b->grab().toImage().pixelColor(probe), QColor(Qt::green));
    b->SetDown(true);
    const QColor downPixel = b->grab().toImage().pixelColor(probe);
    EXPECT_NE(downPixel, QColor(Qt::green)) << "no pressed picture: a pushed system frame";
    b->SetGlyphDown(Filled(Qt::blue));
    EXPECT_EQ(b->grab().toImage().pixelColor(probe), QColor(Qt::blue));
    b->SetEnabled(false);
    EXPECT_EQ(b->State(), TMVBitButton::TState::Disabled);
    EXPECT_EQ(b->grab().toImage().pixelColor(probe), QColor(Qt::gray));
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    // While disabled, a press neither clicks nor releases the toggle. Enabling the button again
    // brings back the Down state.
    Press(b);
    Release(b);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b->Down());
    b->SetEnabled(true);
    EXPECT_EQ(b->State(), TMVBitButton::TState::Down);
}

#include "MVBitButtonTest.moc"
