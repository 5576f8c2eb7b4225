/*
 * Checks on a real window system that minimising acts on the whole program: the start screen's
 * minimise button, or Ctrl+Shift+M in any window, minimises the start screen and two framework
 * forms together, and bringing back any one of them brings back all three. SetUp creates the start
 * screen, makes it the main form, then creates and shows the two forms and waits until each is
 * exposed. Minimized reports each window's state in the fixed order of Windows, so a whole list is
 * compared and printed on failure.
 */
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "framework/support/StartScreenSession.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/MenuItem.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// A suite's start screen with one menu item and the exit: Anna logs in.
class TMinimalStartForm : public TStartForm {
    Q_OBJECT
public:
    TMinimalStartForm()
    {
        // Each item's name is also its caption, so the main row holds HOT101 and EXIT1.
        for (const char *name : {"HOT101", "EXIT1"}) {
            auto *item = new TMenuItem(this);
            item->SetName(QString::fromLatin1(name));
            item->SetCaption(QString::fromLatin1(name));
            MainMenu->Items()->Add(item);
        }
    }
    bool CanStart() override { return TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true); }
    int GetNagyitas() const override { return 96; }
};

// The start screen and two framework windows of the program on a real
// window system.
class StartScreenDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start screen is created and made the main form before the other forms exist; the
        // assert on Terminated comes right after its login in CanStart.
        Start.reset(TForm::Create<TMinimalStartForm>());
        ASSERT_FALSE(Application().Terminated());
        Application().SetMainForm(Start.get());
        Rooms.reset(TForm::Create<TMVForm>());
        Rooms->setObjectName(QStringLiteral("Rooms"));
        Bookings.reset(TForm::Create<TMVForm>());
        // Waiting for exposure means the minimise and restore below act on windows the window
        // system has mapped.
        for (QWidget *window : Windows()) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
    void TearDown() override
    {
        // The forms go before the start screen, the main form last.
        Bookings.reset();
        Rooms.reset();
        Start.reset();
    }

    QList<QWidget *> Windows() const { return {Start.get(), Rooms.get(), Bookings.get()}; }
    QStringList Minimized() const
    {
        QStringList minimized;
        for (QWidget *window : Windows())
            minimized << (window->isMinimized() ? QStringLiteral("min") : QStringLiteral("shown"));
        return minimized;
    }
    // Three entries each, in the order of Windows: start screen, Rooms, Bookings.
    const QStringList AllMinimized{"min", "min", "min"};
    const QStringList AllShown{"shown", "shown", "shown"};

    tptest::StartScreenSession Base;
    std::unique_ptr<TStartForm> Start;
    std::unique_ptr<TMVForm> Rooms;
    std::unique_ptr<TMVForm> Bookings;
};

TEST_F(StartScreenDisplayTest, TheMinimiseButtonMinimisesEveryWindowAndTheyComeBackTogether)
{
    auto *button = Start->findChild<TGraphicMenuItem *>(QStringLiteral("BUTTONX_Min"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Minimized(), AllMinimized);

    // The user brings the start screen back (from the task bar): the others
    // come with it.
    Start->showNormal();
    // The other windows follow the restored one later, so the check waits rather than reading the
    // state once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Minimized() == AllShown; })) << Minimized().join(u' ').toStdString();
}

TEST_F(StartScreenDisplayTest, CtrlShiftMInAnyWindowMinimisesThemAll)
{
    Rooms->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Rooms.get()));
    // The key goes to Rooms, not the start screen, so the shortcut is shown to work from a window
    // other than the start screen.
    QTest::keyClick(Rooms.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Minimized(), AllMinimized);
    // Restoring Bookings, not the start screen, also has to bring all three back.
    Bookings->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Minimized() == AllShown; })) << Minimized().join(u' ').toStdString();

    Start->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Start.get()));
    QTest::keyClick(Start.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Minimized(), AllMinimized);
}

} // namespace

#include "StartScreenDisplayTest.moc"
