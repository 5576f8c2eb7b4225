/*
 * Tests the program-wide key watch that turns keys into actions through callbacks: Ctrl+Shift+M to
 * OnMinimize, F12 (also with Ctrl+Alt) and Ctrl+Shift+L to OnReLogin, Ctrl+Shift+T to OnSqlTrace
 * only with the command-line switch, and the user's entries in ShortCutList to OnOpenWindow unless
 * OnDoShortCut handles them. The fixture shows a form whose focused edit counts the key presses
 * that get past the watch, so a false Press means the key was taken. Every callback appends to
 * Done, and each test compares the order of actions.
 */
#include "tallyport/framework/startscreen/StartShortCuts.h"

#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"
#include "framework/support/DialogAnswers.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int Count = 0;

protected:
    // QTest presses each modifier as a key of its own, so those presses are left out; otherwise
    // Ctrl+Shift+M would count even when M was taken.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
        if (key != 0 && key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            ++Count;
        // Returning false lets the edit still handle every key it gets.
        return false;
    }
};

// A window with an edit that takes the keys, the shortcuts watching, and a
// record of what they did.
class StartShortCutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Edit = new TEdit(&Window);
        // The filter sits on the edit, so it only sees keys the shortcuts let through.
        Edit->installEventFilter(&Keys);
        Window.show();
        Window.activateWindow();
        Edit->setFocus();
        ShortCuts.OnSqlTrace = [this] { Done << QStringLiteral("trace"); };
        ShortCuts.OnMinimize = [this] { Done << QStringLiteral("minimise"); };
        ShortCuts.OnReLogin = [this] { Done << QStringLiteral("login"); };
        ShortCuts.OnOpenWindow = [this](const QString &name) { Done << QStringLiteral("open ") + name; };
        // Ctrl+F3 and Shift+F5 are the user's.
        ShortCutList().Add(QStringLiteral("16498=HOT110"));
        ShortCutList().Add(QStringLiteral("8308=FRO200"));
    }
    void TearDown() override
    {
        // Tests set command-line switches and add shortcuts, so both are reset before the next
        // test.
        ResetCommandLine();
        ResetSession();
    }
    // Presses the key in the edit; whether the edit got it.
    bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Example: Ctrl+M reaches the edit as one counted press, Count goes up by 1, and Press
        // returns true.
        const int before = Keys.Count;
        QTest::keyClick(Edit, key, modifiers);
        return Keys.Count > before;
    }

    TForm Window;
    KeyCounter Keys;
    TEdit *Edit = nullptr;
    TStartShortCuts ShortCuts;
    QStringList Done;
};

TEST_F(StartShortCutsTest, MinimiseAndNewLoginUseTheKeyUp)
{
    // Each of these four is taken before the edit; Done records them in the order pressed.
    EXPECT_FALSE(Press(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(Press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(Press(Qt::Key_F12, Qt::NoModifier));
    EXPECT_FALSE(Press(Qt::Key_F12, Qt::AltModifier | Qt::ControlModifier));
    // Other keys go on to the window.
    EXPECT_TRUE(Press(Qt::Key_M, Qt::ControlModifier));
    EXPECT_TRUE(Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_TRUE(Press(Qt::Key_F11, Qt::NoModifier));
    EXPECT_EQ(Done, QStringList({"minimise", "login", "login", "login"}));
}

// A new login's dialog watches the keys of the whole program too: starting
// to watch while the key is being handled does not make the key count twice.
TEST_F(StartShortCutsTest, AnActionThatStartsWatchingKeysRunsOncePerPress)
{
    QObject dialogWatch;
    // The guard removes the extra filter even when an expectation fails.
    const TScopeGuard stopWatching([&dialogWatch] { TApplicationFilters::Remove(&dialogWatch); });
    // The action installs another program-wide filter while the F12 is still being handled; Done
    // must still hold one "login".
    ShortCuts.OnReLogin = [this, &dialogWatch] {
        Done << QStringLiteral("login");
        TApplicationFilters::Install(&dialogWatch);
    };
    Press(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(Done, QStringList({"login"}));
}

TEST_F(StartShortCutsTest, TheSqlTraceNeedsTheSwitch)
{
    // Without the switch the key reaches the edit and nothing runs.
    EXPECT_TRUE(Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Done, QStringList());
    for (const char *argument : {"/sqltrace", "-SQLTrace"}) {
        // The first entry is not taken as a switch; the switch works with a slash or a dash and in
        // any case.
        SetCommandLine({QStringLiteral("VNC"), QString::fromLatin1(argument)});
        EXPECT_FALSE(Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier)) << argument;
    }
    // A bare word without slash or dash is not the switch: the key passes and Done keeps two
    // traces.
    SetCommandLine({QStringLiteral("SQLTRACE")});
    EXPECT_TRUE(Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Done, QStringList({"trace", "trace"}));

    // After the trace the user's shortcuts are still asked: one on the same key opens its window.
    ShortCutList().Add(QStringLiteral("24660=HOT120"));
    // Here the trace runs and then the user's entry on the same key opens HOT120, the key still
    // taken.
    SetCommandLine({QStringLiteral("-sqltrace")});
    EXPECT_FALSE(Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Done, QStringList({"trace", "trace", "trace", "open HOT120"}));
}

TEST_F(StartShortCutsTest, AUsersShortcutOpensItsWindowAndIsUsedUp)
{
    EXPECT_FALSE(Press(Qt::Key_F3, Qt::ControlModifier));
    // Shift+F5 opens FRO200, plain F5 is not a shortcut and Alt+F3 reaches the edit, so only two
    // windows open.
    Press(Qt::Key_F5, Qt::ShiftModifier);
    Press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(Press(Qt::Key_F3, Qt::AltModifier));
    EXPECT_EQ(Done, QStringList({"open HOT110", "open FRO200"}));
}

TEST_F(StartShortCutsTest, TheProgramMayHandleAUsersShortcutItself)
{
    // Asked first for each user's shortcut: HOT110 is marked handled and opens nothing further,
    // FRO200 is not, so OnOpenWindow still runs for it.
    ShortCuts.OnDoShortCut = [this](const QString &name, bool &handled) {
        Done << QStringLiteral("own ") + name;
        handled = name == QLatin1String("HOT110");
    };
    Press(Qt::Key_F3, Qt::ControlModifier);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(Done, QStringList({"own HOT110", "own FRO200", "open FRO200"}));
}

TEST_F(StartShortCutsTest, AModalWindowOnlyWarns)
{
    tptest::DialogAnswers dialogs;
    TForm modal;
    auto *edit = new TEdit(&modal);
    // The single shot runs inside ShowModal's loop, so both keys are pressed while the modal form
    // is up; SetModalResult then ends that loop.
    QTimer::singleShot(0, [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_F12);
        modal.SetModalResult(mrOk);
    });
    modal.ShowModal();
    // Only the user's shortcut brings the warning; F12 still runs the new login.
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Shown().join("\n").toStdString();
    EXPECT_TRUE(dialogs.Shown()[0].contains(TStartShortCuts::ModalWindowWarning()));
    EXPECT_EQ(Done, QStringList({"login"}));
}

TEST_F(StartShortCutsTest, StopsWatchingWhenGone)
{
    // Made on the heap so it can be deleted mid-test; the fixture's own watcher records into Done,
    // not into logins.
    auto *shortCuts = new TStartShortCuts;
    int logins = 0;
    shortCuts->OnReLogin = [&logins] { ++logins; };
    Press(Qt::Key_F12, Qt::NoModifier);
    delete shortCuts;
    Press(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(logins, 1);
}

} // namespace
