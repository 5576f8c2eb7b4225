/*
 * Checks the balloon tip that points at a control, shows a title and prompt, and closes by a timer
 * or at the user's next action. The fixture puts two edits on a shown form and clears the screen's
 * active-control and active-form handlers before and after each test. Those are the handlers the
 * balloon replaces and later puts back. In acAction mode the tests call BalloonTimer directly to
 * arm the watch that closes the balloon, so they do not wait for the timer. The watch and
 * LastBalloon are static and shared by all balloons.
 */
#include "tallyport/controls/indicators/zAPIBalloon.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class BalloonTest : public ::testing::Test {
protected:
    // The form must be exposed before a test runs, so that focus changes and mapToGlobal give real
    // results.
    void SetUp() override
    {
        Form.resize(300, 200);
        Edit = MakeControl<TEdit>(&Form, &Form, "ePassword");
        Edit->setGeometry(20, 30, 120, 22);
        Other = MakeControl<TEdit>(&Form, &Form, "eUser");
        Other->setGeometry(20, 80, 120, 22);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // A handler left from another test would be chained by the balloon and called, which would
        // skew the counts.
        Screen().OnActiveControlChange = nullptr;
        Screen().OnActiveFormChange = nullptr;
    }
    void TearDown() override
    {
        Screen().OnActiveControlChange = nullptr;
        Screen().OnActiveFormChange = nullptr;
    }

    TForm Form;
    TEdit *Edit = nullptr;
    TEdit *Other = nullptr;
};

} // namespace

TEST_F(BalloonTest, ShowPointsAtTheCentreOfTheControlWithTitleAndPrompt)
{
    TzAPIBalloon balloon(&Form);
    // A new balloon becomes LastBalloon. It starts with the info icon, no auto-close, a 5000 ms
    // time-out, no width limit and the application's title.
    EXPECT_EQ(balloon.LastBalloon(), &balloon);
    EXPECT_EQ(balloon.BalloonIcon(), TzAPIBalloon::bInfo);
    EXPECT_EQ(balloon.AutoCloseMode(), TzAPIBalloon::acNone);
    EXPECT_EQ(balloon.TimeOut(), 5000);
    EXPECT_EQ(balloon.MaxTipWidth(), -1);
    EXPECT_EQ(balloon.Title(), Application().Title());
    balloon.SetTitle(QStringLiteral("A Caps Lock be van kapcsolva!"));
    balloon.SetPrompt({QStringLiteral("  Figyeljen a jelszóra.  ")});
    int shown = 0;
    balloon.AfterShow = [&] { ++shown; };
    balloon.Show(Edit);
    EXPECT_TRUE(balloon.Showing());
    EXPECT_TRUE(balloon.TipWindow()->isVisible());
    // The tip points at the centre of the 120 x 22 edit, that is (60, 11) in the edit's
    // coordinates, mapped to the screen.
    EXPECT_EQ(balloon.TipPoint(), Edit->mapToGlobal(QPoint(60, 11)));
    // The tip text is a space, a bullet and the title, then a line break and the prompt with its
    // outer spaces trimmed.
    EXPECT_EQ(balloon.TipText(), QStringLiteral(" \u25CF A Caps Lock be van kapcsolva!\nFigyeljen a jelszóra."));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(balloon.Timer().isActive()) << "acNone: no timer";
}

TEST_F(BalloonTest, EmptyTitleBlankPromptAndEmptyClickHandlerKeepTheOldOnes)
{
    TzAPIBalloon balloon;
    balloon.SetTitle(QStringLiteral("Cím"));
    // An empty title does not replace the earlier title. A prompt whose lines are all blank or
    // empty does not replace the earlier prompt either.
    balloon.SetTitle(QString());
    balloon.SetPrompt({QStringLiteral("Első")});
    balloon.SetPrompt({QStringLiteral("   "), QString()});
    EXPECT_EQ(balloon.Title(), "Cím");
    EXPECT_EQ(balloon.Prompt(), QStringList{QStringLiteral("Első")});
    int clicks = 0;
    balloon.SetOnClick([&] { ++clicks; });
    // Passing nullptr leaves the earlier click handler in place, so the click below still counts
    // once.
    balloon.SetOnClick(nullptr);
    balloon.Show(Edit);
    QTest::mouseClick(balloon.TipWindow(), Qt::LeftButton, {}, QPoint(20, 25));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(balloon.Showing()) << "a click on the balloon closes it";
}

TEST_F(BalloonTest, TheTextIsCutAt255Characters)
{
    TzAPIBalloon balloon;
    balloon.SetPrompt({QString(300, QLatin1Char('x'))});
    balloon.Show(Edit);
    EXPECT_EQ(balloon.TipText().size(), 255);
}

// In acTimeOut mode the time-out is raised to at least 500 ms and used as given above that. In
// acAutoCalc mode the interval comes from the text: 40 characters of title and prompt give 4200
// ms, and the five-character title alone gives 2000 ms. In acAction mode the timer runs for 2000
// ms before the watch is armed.
TEST_F(BalloonTest, CloseTimeByMode)
{
    const struct {
        TzAPIBalloon::TAutoCloseMode mode;
        int timeOut;
        const char *title;
        const char *prompt;
        int interval;
    } cases[] = {
        {TzAPIBalloon::acTimeOut, 300, "T", "", 500},
        {TzAPIBalloon::acTimeOut, 8000, "T", "", 8000},
        {TzAPIBalloon::acAutoCalc, 5000, "0123456789", "012345678901234567890123456789", 4200},
        {TzAPIBalloon::acAutoCalc, 5000, "Címem", "", 2000},
        {TzAPIBalloon::acAction, 5000, "T", "", 2000},
    };
    for (const auto &c : cases) {
        TzAPIBalloon balloon;
        balloon.SetAutoCloseMode(c.mode);
        balloon.SetTimeOut(c.timeOut);
        balloon.SetTitle(QString::fromUtf8(c.title));
        balloon.SetPrompt({QString::fromUtf8(c.prompt)});
        balloon.Show(Edit);
        EXPECT_TRUE(balloon.Timer().isActive());
        EXPECT_EQ(balloon.Timer().interval(), c.interval) << c.title;
    }
}

TEST_F(BalloonTest, TheTimeOutClosesTheBalloon)
{
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acTimeOut);
    // 100 ms is below the minimum, so the balloon must still be up after 300 ms. It must close
    // within the following two seconds.
    balloon.SetTimeOut(100);
    int closed = 0;
    balloon.AfterClose = [&] { ++closed; };
    balloon.Show(Edit);
    QTest::qWait(300);
    EXPECT_TRUE(balloon.Showing()) << "at least 500 ms";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.Showing(); }, 2000));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(balloon.Timer().isActive());
}

TEST_F(BalloonTest, ActionModeClosesAtTheFirstKeyAfterTheWatchIsArmed)
{
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
    balloon.Show(Edit);
    Edit->setFocus();
    // This key comes before BalloonTimer has armed the watch, so it reaches the edit and leaves
    // the balloon open.
    QTest::keyClick(Edit, Qt::Key_A);
    EXPECT_TRUE(balloon.Showing()) << "keys before the watch is armed leave the balloon";
    EXPECT_EQ(Edit->text(), "a");
    balloon.BalloonTimer();
    EXPECT_TRUE(balloon.WatchArmed());
    // The last argument marks the event as auto-repeat. A held key passes through to the edit and
    // does not close the balloon.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
    QApplication::sendEvent(Edit, &repeat);
    EXPECT_TRUE(balloon.Showing()) << "a key held down from before does not close it";
    // The first fresh key after arming closes the balloon, disarms the watch and is swallowed, so
    // the edit keeps "ab".
    QTest::keyClick(Edit, Qt::Key_C);
    EXPECT_FALSE(balloon.Showing());
    EXPECT_FALSE(balloon.WatchArmed());
    EXPECT_EQ(Edit->text(), "ab") << "the closing key goes no further";
}

TEST_F(BalloonTest, ActionModeClosesAtAMouseMove)
{
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
    balloon.Show(Edit);
    balloon.BalloonTimer();
    QTest::mouseMove(&Form, QPoint(200, 150));
    EXPECT_FALSE(balloon.Showing());
    EXPECT_FALSE(balloon.WatchArmed());
}

TEST_F(BalloonTest, AnActiveFormChangeClosesAndRunsTheEarlierHandlerOnce)
{
    int earlier = 0;
    // The balloon chains this handler. Closing must call it once and then put it back, so a second
    // call reaches it directly.
    Screen().OnActiveFormChange = [&] { ++earlier; };
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
    balloon.Show(Edit);
    balloon.BalloonTimer();
    Screen().OnActiveFormChange();
    EXPECT_FALSE(balloon.Showing());
    EXPECT_EQ(earlier, 1);
    Screen().OnActiveFormChange();
    EXPECT_EQ(earlier, 2) << "the earlier handler is back in place";
}

TEST_F(BalloonTest, AFocusMoveWhileArmedClosesTheBalloon)
{
    Edit->setFocus();
    QApplication::processEvents();
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
    balloon.Show(Edit);
    balloon.BalloonTimer();
    Other->setFocus();
    EXPECT_FALSE(balloon.Showing());
    // The handler was cleared in SetUp, so being set back means the balloon's own handler is gone
    // and none is left.
    EXPECT_FALSE(Screen().OnActiveControlChange) << "the screen's handler set back";
}

TEST_F(BalloonTest, ShowWhileShownReplacesTheTextAndRestartsTheTimer)
{
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acTimeOut);
    int closed = 0;
    balloon.AfterClose = [&] { ++closed; };
    balloon.Show(Edit);
    balloon.SetTitle(QStringLiteral("Második"));
    // Showing again while shown closes the first showing, which runs AfterClose once. The balloon
    // then reopens at the new control with the new title and restarts the timer.
    balloon.Show(Other);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(balloon.Showing());
    EXPECT_TRUE(balloon.TipText().contains(QStringLiteral("Második")));
    EXPECT_EQ(balloon.TipPoint(), Other->mapToGlobal(QPoint(60, 11)));
    EXPECT_TRUE(balloon.Timer().isActive());
}

TEST_F(BalloonTest, ADestroyedBalloonLeavesNoWatchNorScreenHandler)
{
    int earlier = 0;
    Screen().OnActiveControlChange = [&] { ++earlier; };
    {
        TzAPIBalloon balloon;
        balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
        balloon.Show(Edit);
        balloon.BalloonTimer();
        ASSERT_TRUE(TzAPIBalloon::WatchArmed());
    }
    // The destructor disarms the watch, clears LastBalloon and restores the earlier control
    // handler, so keys reach the edit again.
    EXPECT_FALSE(TzAPIBalloon::WatchArmed());
    EXPECT_EQ(TzAPIBalloon::LastBalloon(), nullptr);
    Screen().OnActiveControlChange();
    EXPECT_EQ(earlier, 1);
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_X);
    EXPECT_EQ(Edit->text(), "x") << "keys reach the window again";
}

TEST_F(BalloonTest, CloseRemovesTheWatch)
{
    TzAPIBalloon balloon;
    balloon.SetAutoCloseMode(TzAPIBalloon::acAction);
    balloon.Show(Edit);
    balloon.BalloonTimer();
    balloon.Close();
    EXPECT_FALSE(TzAPIBalloon::WatchArmed());
    EXPECT_FALSE(Screen().OnActiveFormChange);
}

// The watch belongs to the balloon that armed it. A key closes that balloon even after a later
// balloon has become LastBalloon, and leaves the later one open.
TEST_F(BalloonTest, TheWatchClosesTheBalloonThatArmedItNotTheLatestOne)
{
    Edit->setFocus();
    QApplication::processEvents();
    TzAPIBalloon armed;
    armed.SetAutoCloseMode(TzAPIBalloon::acAction);
    armed.Show(Edit);
    armed.BalloonTimer();
    TzAPIBalloon later;
    later.Show(Other);
    ASSERT_EQ(TzAPIBalloon::LastBalloon(), &later);
    ASSERT_TRUE(armed.Showing());
    QTest::keyClick(Edit, Qt::Key_Q);
    EXPECT_FALSE(armed.Showing());
    EXPECT_TRUE(later.Showing());
}
