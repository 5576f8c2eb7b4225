/*
 * These tests cover opening registered windows by name with OpenFormEx and OpenForm, and logging
 * in again with ReLogin. They check that an open window is reused, that unknown names are
 * reported, that list windows need a printer or an output file, and that a missing right offers a
 * login as another user. They also check where a new window is placed and that the start screen's
 * menu is rebuilt after a new login. SetUp installs a login database, Hot_M, the two window
 * classes, a fresh open-window list and a scripted password dialog, and logs in a user who lacks
 * the right to HOT102. TearDown resets the globals and frees every top-level TForm left behind.
 */
#include "framework/support/LoginDatabase.h"
#include "framework/support/MessageDialogAnswerer.h"
#include "support/MessageBoxRecorder.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/CustomJelszoDlg.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartMenu.h"
#include "tallyport/framework/startscreen/StartShortCuts.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Printer.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;
using tptest::LoginDatabase;
using tptest::MessageDialogAnswerer;

namespace {

// A function-local static count of window constructions; SetUp and each table case reset it.
int &WindowsMade()
{
    static int made = 0;
    return made;
}

// A framework window as the suite registers them: opened by the name "HOT102".
class THOT102 : public TMVForm {
    Q_OBJECT
public:
    THOT102()
    {
        ++WindowsMade();
        resize(300, 200);
    }
};

// A list window's base, as the suite names it.
class TMVListForm : public TMVForm {
    Q_OBJECT
};

// Derives from the list-window base, so opening it needs somewhere to print.
class THOT192 : public TMVListForm {
    Q_OBJECT
public:
    THOT192() { ++WindowsMade(); }
};

// The login dialog of the tests: logs in with the next queued name and
// password (an empty queue refuses), recording each run; with a failure
// text it fails as a login whose database went away does.
struct LoginScript {
    // Each entry is "name/password" and is split at the slash.
    QStringList Logins;
    int Runs = 0;
    QString Failure;
};
// One script shared by the dialog class and the tests; it is reset in SetUp and in each table
// case.
LoginScript &Script()
{
    static LoginScript script;
    return script;
}

class TScriptedJelszoDlg : public TCustomJelszoDlg {
    Q_OBJECT
public:
    // Runs is counted first, so a run that throws or refuses is counted too. A non-empty Failure
    // throws, an empty queue refuses, and otherwise the next queued name and password are checked.
    bool Execute() override
    {
        ++Script().Runs;
        if (!Script().Failure.isEmpty())
            throw Exception(Script().Failure);
        if (Script().Logins.isEmpty())
            return false;
        const QStringList login = Script().Logins.takeFirst().split(u'/');
        return CheckPsw(login.at(0), login.at(1), true);
    }
};

// A start screen that starts without asking anybody.
class TReadyStartForm : public TStartForm {
    Q_OBJECT
public:
    bool CanStart() override { return true; }
};

class OpenFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hot_M is pointed at the fixture's object, which is built on the fixture's database.
        Hot_M() = &FHot;
        RegisterFormClass<THOT102>();
        RegisterFormClass<THOT192>();
        OpenWindows() = std::make_unique<TOpenWindowList>();
        Session().LoginRequired = true;
        // ReLogin and the rights check create this dialog class when they ask for a new login.
        SetPasswordDialogClass<TScriptedJelszoDlg>();
        Script() = {};
        WindowsMade() = 0;
        // Every test starts logged in as the user without the right to HOT102.
        ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
    }
    void TearDown() override
    {
        PasswordDialogClass() = nullptr;
        StartFormServices() = {};
        Hot_M() = nullptr;
        SetPrintOutputFile({});
        Application().RestoreStartupState();
        // The windows are gathered as QPointers first, so one freed with its parent becomes null
        // instead of being deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<TForm *>(window))
                windows.append(window);
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        // Flushes deleteLater requests so no window outlives the fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LoginDatabase FDb;
    // Declared after FDb, so the database exists when THot_M is built on it.
    THot_M FHot{&FDb.Db()};
    MessageDialogAnswerer FBoxes;
    // No other message may come.
    tptest::MessageBoxRecorder FOtherBoxes;
};

} // namespace

TEST_F(OpenFormTest, AnOpenWindowIsHandedBackAndLetGoOfByItsParent)
{
    TMVForm parent;
    bool isNew = true;
    Script().Logins = {QStringLiteral("ANNA/titok")};
    // The fixture user lacks the right, so the first call asks; answering yes logs in the queued
    // user who has the right.
    FBoxes.Answer(mrYes);
    TForm *window = OpenFormEx(QStringLiteral("HOT102"), isNew);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isNew);
    TFormFamily::Of(parent).ChildWindow = window;
    TFormFamily::Of(*window).ParentWindow = &parent;

    // The name matches regardless of case, and the open window is returned without a new
    // construction. The parent's ChildWindow link is cleared.
    EXPECT_EQ(OpenFormEx(QStringLiteral("hot102"), isNew), window);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(WindowsMade(), 1);
    EXPECT_EQ(TFormFamily::Of(parent).ChildWindow, nullptr);
    EXPECT_FALSE(window->isVisible()) << "not activated here";
}

TEST_F(OpenFormTest, AnUnknownNameIsReported)
{
    bool isNew = false;
    // An unknown name returns null with isNew left true and shows an information box with only OK.
    EXPECT_EQ(OpenFormEx(QStringLiteral("HOT999"), isNew), nullptr);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(FBoxes.Texts(), QStringList({"Ez az ablak ebben a programban nem érhető el!"}));
    EXPECT_EQ(FBoxes.Captions(), QStringList({"Információ"}));
    EXPECT_EQ(FBoxes.Buttons(), QStringList({"OK"}));
}

TEST_F(OpenFormTest, AListWindowNeedsSomewhereToPrint)
{
    // Without a printer and without an output file a list window fails; a machine with a printer
    // cannot show that.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    EXPECT_EQ(OpenForm(QStringLiteral("HOT192")), nullptr);
    EXPECT_EQ(FBoxes.Texts(), QStringList({"Belső hiba:Nincs telepítve nyomtató!"}));
    EXPECT_EQ(FBoxes.Captions(), QStringList({"Hiba"}));
    // The check fails before the window is constructed.
    EXPECT_EQ(WindowsMade(), 0);

    FBoxes.Clear();
    SetPrintOutputFile(QStringLiteral("/tmp/lista.pdf"));
    EXPECT_NE(OpenForm(QStringLiteral("HOT192")), nullptr);
    EXPECT_TRUE(FBoxes.Texts().isEmpty());
}

TEST_F(OpenFormTest, WithoutTheRightTheUserMayLogInAsAnother)
{
    struct Case {
        const char *Title;
        int Answer;
        QStringList Logins;
        bool Opened;
        bool Terminated;
        int LoginRuns;
        QString User;
    } cases[] = {
        {"declined", mrNo, {}, false, false, 0, "PETER"},
        {"refused login", mrYes, {}, false, true, 1, "PETER"},
        {"a user with the right", mrYes, {"ANNA/titok"}, true, false, 1, "ANNA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Title);
        // Each case starts again from the fixture user and a fresh application state.
        ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
        Application().RestoreStartupState();
        Script() = {c.Logins, 0, {}};
        WindowsMade() = 0;
        FBoxes.Clear();
        FBoxes.Answer(c.Answer);

        TForm *window = OpenForm(QStringLiteral("HOT102"));
        EXPECT_EQ(window != nullptr, c.Opened);
        EXPECT_EQ(WindowsMade(), c.Opened ? 1 : 0);
        EXPECT_EQ(Application().Terminated(), c.Terminated);
        EXPECT_EQ(Script().Runs, c.LoginRuns);
        EXPECT_EQ(Session().LoginName, c.User);
        // Every case, even the declined one, shows the same yes/no question.
        EXPECT_EQ(FBoxes.Texts(), QStringList({"Ehhez az ablakhoz nincs jogosultsága. Bejelentkezik más felhasználóként?"}));
        EXPECT_EQ(FBoxes.Captions(), QStringList({"Figyelmeztetés"}));
        EXPECT_EQ(FBoxes.Buttons(), QStringList({"Yes,No"}));
        delete window;
    }
}

TEST_F(OpenFormTest, ANewUserWithoutTheRightEither)
{
    Script().Logins = {QStringLiteral("PETER/plain1")};
    FBoxes.Answer(mrYes);
    // When the new login also lacks the right, OpenForm raises EX93Exception instead of showing a
    // box, and no window is built.
    try {
        OpenForm(QStringLiteral("HOT102"));
        ADD_FAILURE() << "no exception";
    } catch (const EX93Exception &error) {
        EXPECT_EQ(error.Message(), "Ehhez az ablakhoz az új felhasználónak sincs jogosultsága!");
    }
    EXPECT_EQ(WindowsMade(), 0);
}

// PETER's own shortcut, F2, opens HOT102, which he may not open; he takes
// the offer of a new login and logs in as himself again.
TEST_F(OpenFormTest, AUsersShortcutToAWindowTheNewLoginMayNotOpenEitherEndsInAMessage)
{
    TStartShortCuts shortCuts;
    // Opening through a shortcut goes through OpenAndShowWindow, which turns the same exception
    // into a message box.
    shortCuts.OnOpenWindow = OpenAndShowWindow;
    TForm window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setFocus();
    Script().Logins = {QStringLiteral("PETER/plain1")};
    FBoxes.Answer(mrYes);
    bool loopWentOn = false;
    // The key is pressed from inside the event loop. The second timer firing shows that the loop
    // went on after the shortcut's handling.
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(edit, Qt::Key_F2);
        QTimer::singleShot(0, &window, [&] { loopWentOn = true; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }));
    EXPECT_EQ(FBoxes.Texts(), QStringList({"Ehhez az ablakhoz nincs jogosultsága. Bejelentkezik más felhasználóként?"}));
    // The exception's text arrives at the other recorder, not at the answerer.
    EXPECT_EQ(FOtherBoxes.Texts(), QStringList({"Ehhez az ablakhoz az új felhasználónak sincs jogosultsága!"}));
    EXPECT_EQ(Script().Runs, 1);
    EXPECT_EQ(WindowsMade(), 0);
    // Cleared so the expected message is not counted as an unexpected one.
    FOtherBoxes.Clear();
}

TEST_F(OpenFormTest, ALoginDialogThatFailsIsGoneAfterItsError)
{
    Script().Failure = QStringLiteral("Error reading data from the connection");
    const int windows = static_cast<int>(QApplication::topLevelWidgets().size());
    // The dialog's exception passes out of ReLogin, and the unchanged count of top-level widgets
    // shows that the dialog was freed.
    EXPECT_THROW(ReLogin(), Exception);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(OpenFormTest, TheNewWindowIsPlacedInTheMainWindowsArea)
{
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    TForm main;
    // With pos (30, 20) the expected area runs from (-30, -20) to (829, 519), that is the main
    // window's client rectangle offset by minus its position.
    main.setGeometry(30, 20, 800, 500);
    Application().SetMainForm(&main);
    main.show();
    main.activateWindow();
    QApplication::setActiveWindow(&main);

    auto *window = qobject_cast<TMVForm *>(OpenForm(QStringLiteral("HOT102")));
    ASSERT_NE(window, nullptr);
    // The active main form becomes the new window's caller.
    EXPECT_EQ(window->CallerForm, &main);
    const QPoint at = main.pos();
    EXPECT_EQ(TFormFamily::Of(*window).EnabledArea, QRect(-at, QPoint(799, 499) + at));
    EXPECT_TRUE(FBoxes.Texts().isEmpty());
}

TEST_F(OpenFormTest, ANewLoginRebuildsTheStartScreensMenu)
{
    int builds = 0;
    StartFormServices().BuildMenu = [&builds](TStartForm &) { ++builds; };
    // Setting the start form as main form builds its menu once.
    auto *startForm = TForm::Create<TReadyStartForm>();
    Application().SetMainForm(startForm);
    ASSERT_EQ(builds, 1);

    Script().Logins = {QStringLiteral("ANNA/titok")};
    // A successful ReLogin builds the menu again and switches the session's user.
    EXPECT_TRUE(ReLogin());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Session().LoginName, "ANNA");
    EXPECT_FALSE(Application().Terminated());

    // While a password window shows, no second one.
    SetPswWindowVisible(true);
    // While a password window shows, ReLogin returns false without running the dialog, so Runs
    // stays 1.
    EXPECT_FALSE(ReLogin());
    SetPswWindowVisible(false);
    EXPECT_EQ(Script().Runs, 1);

    // A refused login ends the program.
    EXPECT_FALSE(ReLogin());
    EXPECT_EQ(Script().Runs, 2);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(OpenFormTest, WithoutALoginDialogANewLoginIsAnError)
{
    // With no dialog class registered, ReLogin raises EInvalidOperation.
    PasswordDialogClass() = nullptr;
    EXPECT_THROW(ReLogin(), EInvalidOperation);
}

#include "OpenFormTest.moc"
