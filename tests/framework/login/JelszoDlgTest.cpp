/*
 * Tests the login dialog TJelszoDlg from its layout per status through its background connect,
 * login, password change, Caps Lock warning and language set-up. Server and proxy tests also check
 * what happens to a connect that is abandoned, closed or signalled. The fixture points settings,
 * the working folder and the program path into a temporary folder and writes an ini naming a
 * closed fixture database. Each dialog therefore starts by connecting unless a test opens the
 * database first. WhenReady drives the dialog from inside its modal Execute. TearDown resets the
 * global hooks, runs deferred deletions and fails on any message box a test left unread.
 */
#include "framework/support/LoginDatabase.h"

#include "tallyport/controls/indicators/zAPIBalloon.h"
#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/ConnectThread.h"
#include "tallyport/framework/login/JelszoDlg.h"
#include "tallyport/framework/login/LoginStart.h"
#include "tallyport/framework/startscreen/StartShortCuts.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/IniFile.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Keyboard.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "support/ChildProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/Server.h"
#include "support/SilentServer.h"
#include "support/TcpProxy.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include <csignal>
#include <cstdio>

using namespace tp;
using tptest::LoginDatabase;

namespace {

// Runs `action` on the user-interface thread as soon as `ready` holds; a
// dialog that never gets there is cancelled after ten seconds, so that a
// fault fails the test instead of hanging it.
void WhenReady(std::function<bool()> ready, std::function<void()> action, TJelszoDlg *dialog = nullptr)
{
    // The timer and clock live on the heap because WhenReady returns before they fire. Whichever
    // branch ends the polling frees both. The timer goes by deleteLater because it is running its
    // own timeout at that moment.
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    // A QPointer, so the ten-second cancel skips a dialog that is already gone.
    QPointer<TJelszoDlg> watched = dialog;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            // The action runs after the cleanup, so an action that nests another WhenReady or ends
            // the modal loop never sees this timer fire again.
            action();
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "the dialog never got ready";
            if (watched)
                watched->SetModalResult(mrCancel);
        }
    });
    // Polls every 5 ms. The polling only happens while an event loop runs, which is why callers
    // set it up before calling Execute.
    timer->start(5);
}

// A connect that waits until the test lets it go on.
struct SlowConnect {
    // Go and Waiting are atomics because the connect step runs on the connect thread while the
    // test reads and sets them on the user-interface thread.
    std::atomic<bool> Go{false};
    std::atomic<bool> Waiting{false};
    void Install()
    {
        // Replaces the connect step for every dialog until TearDown installs the empty step again.
        TConnectThread::SetConnectStep([this](TIBDatabase &database) {
            Waiting = true;
            while (!Go)
                QThread::msleep(2);
            // Once Go is set the real database is opened, so the connect then succeeds as a normal
            // one would.
            database.Open();
        });
    }
};

class JelszoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry root and the current folder point into the temporary folder before anything
        // reads settings, so the tests do not touch the user's own.
        qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8());
        Boxes = std::make_unique<tptest::MessageBoxRecorder>();
        // The workstation logs in as SYSDBA, whom the embedded engine lets
        // at every table of the fixture.
        SavedFolder = QDir::currentPath();
        QDir::setCurrent(Dir.Path());
        // USECLIENTNAME=YES together with CLIENTNAME makes the workstation name SYSDBA, which the
        // fast-connect test later finds as the connection's user_name.
        TIniFile(Dir.File(QStringLiteral("Morvane.ini")))
            .WriteString(QStringLiteral("SET"), QStringLiteral("USECLIENTNAME"), QStringLiteral("YES"));
        qputenv("CLIENTNAME", "SYSDBA");
        ResetSession();
        Db = std::make_unique<LoginDatabase>();
        // The language setting the login reads. The missing-setting test deletes it to get its
        // warning.
        Db->Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'HUN_LANG', '1')"));
        // Closed so that each dialog begins with a connect of its own unless a test reopens the
        // database.
        Db->Db().Close();
        WriteIni(Db->Path());
        Hot = std::make_unique<THot_M>(&Db->Db());
        Hot_M() = Hot.get();
        // The dialog takes this title as its caption, as the layout and registration tests expect.
        Application().SetTitle(QStringLiteral("Morvane teszt"));
    }

    void TearDown() override
    {
        // The connect-step and Caps Lock hooks are global and would outlive the fixture, so they
        // are cleared first.
        TConnectThread::SetConnectStep({});
        SetCapsLockProbe({});
        // Dialogs released after login are deleted here, before the database and the object set by
        // Hot_M() that they use are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Hot.reset();
        Db.reset();
        SetProgramPath(QString());
        Application().RestoreStartupState();
        qunsetenv("TP_REGISTRY_ROOT");
        qunsetenv("CLIENTNAME");
        QDir::setCurrent(SavedFolder);
        // No test here expects a message box it does not read itself.
        EXPECT_EQ(Boxes->Texts(), QStringList{});
        Boxes.reset();
    }

    // The program's own ini file, beside it in a folder of its own.
    void WriteIni(const QString &path)
    {
        // The program's own ini sits in its own subfolder, apart from the working folder's
        // Morvane.ini that holds the USECLIENTNAME setting.
        QDir().mkpath(Dir.File(QStringLiteral("prog")));
        TIniFile ini(Dir.File(QStringLiteral("prog/morvane.ini")));
        ini.WriteString(QStringLiteral("DBPATH"), QStringLiteral("PATH"), path);
        // The dialog finds morvane.ini beside this program path.
        SetProgramPath(Dir.File(QStringLiteral("prog/prog.exe")));
    }

    static TJelszoDlg *NewDialog() { return TForm::Create<TJelszoDlg>(); }

    static void Type(TEdit *edit, const QString &text)
    {
        // Focus first, so that checks of the focus made afterwards see the edit the user would be
        // in.
        edit->setFocus();
        edit->SetText(text);
    }

    tptest::TempDir Dir;
    QString SavedFolder;
    std::unique_ptr<LoginDatabase> Db;
    std::unique_ptr<THot_M> Hot;
    std::unique_ptr<tptest::MessageBoxRecorder> Boxes;
};

// The controls' names and the statuses they show in (bit per status).
struct Shown {
    const char *name;
    // A bitmask with bit 1 << status set for each status the control is shown in.
    int statuses;
    // Whether the control moves up by one step in the password change.
    bool moves;
};
// For example, Escape's 15 sets bits 0 to 3, so it shows in every status. ErrorLabel's 8 sets only
// bit 3, the bit the failed-connect test checks in the error status. Password's 6 sets bits 1 and
// 2, and it moves.
const Shown Layout[] = {
    {"ErrorLabel", 8, false},     {"LoginShape1", 2, true},  {"LoginShape2", 6, true},   {"Shape3", 4, true},
    {"Shape0", 4, false},         {"NevLabel", 2, true},     {"JelszoLabel", 6, true},   {"Label1", 4, false},
    {"Label5", 4, false},         {"UserName", 2, true},     {"Password", 6, true},      {"NewPassword", 4, true},
    {"NewPasswordChk", 4, false}, {"Enter", 6, false},       {"Escape", 15, false},      {"PswLabel", 2, false},
};

QWidget *Control(TJelszoDlg *dialog, const char *name)
{
    // Finds the child by object name. qobject_cast gives null for a missing or non-widget
    // component, which the ASSERT_NE in the layout test reports by name.
    return qobject_cast<QWidget *>(ComponentModel::FindComponent(dialog, QString::fromLatin1(name)));
}

} // namespace

TEST_F(JelszoDlgTest, EachStatusShowsItsControlsAndThePasswordChangeMovesTheRowsUp)
{
    std::unique_ptr<TJelszoDlg> dialog(NewDialog());
    EXPECT_EQ(dialog->objectName(), "JelszoDlg");
    EXPECT_EQ(dialog->Caption(), "Morvane teszt");
    EXPECT_EQ(dialog->PswLabel->Caption(), "Jelszócsere");
    EXPECT_FALSE(dialog->BgImage->Picture().isNull());
    EXPECT_FALSE(dialog->Enter->Glyph().isNull());
    QMap<QString, int> tops;
    for (const Shown &c : Layout)
        tops[c.name] = Control(dialog.get(), c.name)->y();
    // The moving rows go up by 40 design units scaled to the dialog's font.
    const int step = TDesignScale(dialog->font()).Height(40);
    // Into the password change from the login and from the connect, and back.
    const TStatus order[] = {stLogin, stChangePassword, stLogin, stError, stConnect, stChangePassword, stLogin};
    for (TStatus status : order) {
        dialog->SetStatus(status);
        EXPECT_EQ(dialog->Status(), status);
        for (const Shown &c : Layout) {
            QWidget *control = Control(dialog.get(), c.name);
            ASSERT_NE(control, nullptr) << c.name;
            EXPECT_EQ(control->isVisibleTo(dialog.get()), (c.statuses & (1 << status)) != 0)
                << c.name << " in status " << status;
            // Password moves, so it is expected at its first top minus step in stChangePassword
            // and back at its first top in every other status. Enter does not move, so its
            // expected difference is always 0.
            EXPECT_EQ(tops[c.name] - control->y(), c.moves && status == stChangePassword ? step : 0)
                << c.name << " in status " << status;
        }
    }
    // 4 is one past the four statuses the layout table covers.
    EXPECT_THROW(dialog->SetStatus(static_cast<TStatus>(4)), Exception);
}

TEST_F(JelszoDlgTest, AFastConnectGoesStraightToTheLoginAndTheUserLogsIn)
{
    // A QPointer because a dialog released after login deletes itself by deferred deletion, which
    // the end of the test checks.
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin; },
              [&] {
                  EXPECT_FALSE(dialog->ConnectTimer->isActive());
                  EXPECT_FALSE(dialog->ThreadImage->isVisibleTo(dialog));
                  EXPECT_EQ(dialog->focusWidget(), dialog->UserName);
                  // Enter stays disabled until both the name and the password hold text, as the
                  // check after typing shows.
                  EXPECT_FALSE(dialog->Enter->isEnabled());
                  EXPECT_TRUE(dialog->PswLabel->isEnabled());
                  Type(dialog->UserName, QStringLiteral("ANNA"));
                  Type(dialog->Password, QStringLiteral("titok"));
                  EXPECT_TRUE(dialog->Enter->isEnabled());
                  tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-login.png"));
                  // Return in the password edit logs in and ends Execute with true.
                  QTest::keyClick(dialog->Password, Qt::Key_Return);
              },
              dialog);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_TRUE(Db->Db().Connected());
    EXPECT_EQ(Session().UserId, 1);
    EXPECT_EQ(Session().LoginName, "ANNA");
    EXPECT_EQ(Session().DatabasePath, Db->Path());
    // The connection logged in with the workstation name and the hidden password part, which also
    // stays in the session.
    EXPECT_EQ(Db->Db().Params().at(0), QStringLiteral("user_name=") + GetWorkstationName());
    EXPECT_EQ(Db->Db().Params().at(1), QStringLiteral("password=") + ReadHiddenPasswordPart());
    EXPECT_EQ(Session().HiddenPasswordPart, ReadHiddenPasswordPart());
    EXPECT_EQ(TLoginStart::LastUserName(), "ANNA");
    // The release after login is deferred. Running deferred deletions shows that the dialog
    // deleted itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(JelszoDlgTest, AWrongPasswordIsToldAndTheLastUserIsOfferedNextTime)
{
    // The saved last user is filled in on the next dialog, and focus goes straight to the
    // password.
    TLoginStart::SaveLastUserName(QStringLiteral("PETER"));
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin; },
              [&] {
                  EXPECT_EQ(dialog->UserName->Text(), "PETER");
                  EXPECT_EQ(dialog->focusWidget(), dialog->Password);
                  Type(dialog->Password, QStringLiteral("rossz"));
                  dialog->Enter->Click();
                  // A wrong password keeps the dialog open with the error shown and the password
                  // selected, so retyping replaces it. UserId is -1 after the failed attempt.
                  EXPECT_TRUE(dialog->LoginError->isVisibleTo(dialog));
                  EXPECT_EQ(dialog->LoginError->Caption(), "Érvénytelen felhasználói név vagy jelszó!");
                  EXPECT_EQ(dialog->focusWidget(), dialog->Password);
                  EXPECT_EQ(dialog->Password->selectedText(), "rossz");
                  EXPECT_EQ(Session().UserId, -1);
                  tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-wrong-password.png"));
                  // Escape cancels. Execute returns false and the saved last user stays as it was.
                  QTest::keyClick(dialog->Password, Qt::Key_Escape);
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(TLoginStart::LastUserName(), "PETER");
}

TEST_F(JelszoDlgTest, ASlowConnectLetsTheUserTypeButNotLogInOrChangeThePasswordYet)
{
    SlowConnect slow;
    slow.Install();
    QPointer<TJelszoDlg> dialog = NewDialog();
    // A short interval, so the connecting screen with its edits appears soon. The wait therefore
    // looks for UserName to show rather than for a status.
    dialog->ConnectTimer->setInterval(20);
    WhenReady([&] { return dialog->UserName->isVisibleTo(dialog); },
              [&] {
                  EXPECT_EQ(dialog->Status(), stConnect);
                  EXPECT_FALSE(dialog->ConnectTimer->isActive());
                  EXPECT_TRUE(dialog->ThreadImage->isVisibleTo(dialog));
                  for (QWidget *shown : {static_cast<QWidget *>(dialog->NevLabel), static_cast<QWidget *>(dialog->Password),
                                         static_cast<QWidget *>(dialog->Enter), static_cast<QWidget *>(dialog->PswLabel)})
                      EXPECT_TRUE(shown->isVisibleTo(dialog)) << shown->objectName().toStdString();
                  EXPECT_EQ(dialog->focusWidget(), dialog->UserName);
                  tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-connecting.png"));
                  // The password change needs the connection.
                  EXPECT_FALSE(dialog->PswLabel->isEnabled());
                  QTest::mouseClick(dialog->PswLabel, Qt::LeftButton);
                  EXPECT_EQ(dialog->Status(), stConnect);
                  Type(dialog->UserName, QStringLiteral("ANNA"));
                  Type(dialog->Password, QStringLiteral("titok"));
                  dialog->UserName->setFocus();
                  // Return in the name edit does not log in while connecting. UserId stays 0, and
                  // focus moves to the password with its text selected.
                  QTest::keyClick(dialog->UserName, Qt::Key_Return);
                  EXPECT_EQ(Session().UserId, 0);
                  EXPECT_EQ(dialog->focusWidget(), dialog->Password);
                  EXPECT_EQ(dialog->Password->selectedText(), "titok");
                  // Lets the connect finish. The nested wait then finds the login with the
                  // password cleared, so both fields are typed again before Enter.
                  slow.Go = true;
                  WhenReady([&] { return dialog->Status() == stLogin; },
                            [&] {
                                EXPECT_FALSE(dialog->ThreadImage->isVisibleTo(dialog));
                                EXPECT_TRUE(dialog->PswLabel->isEnabled());
                                EXPECT_EQ(dialog->Password->Text(), "");
                                Type(dialog->UserName, QStringLiteral("ANNA"));
                                Type(dialog->Password, QStringLiteral("titok"));
                                dialog->Enter->Click();
                            },
                            dialog);
              },
              dialog);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(Session().UserId, 1);
}

TEST_F(JelszoDlgTest, AFailedConnectShowsWhyAndGivesTheAfterConnectHandlerBack)
{
    // A connect error whose message is a key of the dialog's texts is shown as that text. Any
    // other error is shown as its class name, " :: " and its message.
    struct Case {
        const char *what;
        std::function<void(TIBDatabase &)> step;
        QString text;
    } cases[] = {
        {"a key of the dialog's texts", [](TIBDatabase &) { throw ECustomException(QStringLiteral("NOT_REGISTERED")); },
         QStringLiteral("A terminálon nincsen a kommunikációs szerver beállítva (mvcfg)!")},
        {"any other error", [](TIBDatabase &) { throw EDatabaseError(QStringLiteral("nincs kapcsolat")); },
         QStringLiteral("EDatabaseError :: nincs kapcsolat")},
    };
    for (const Case &c : cases) {
        int afterConnect = 0;
        // The program connection's AfterConnect handler must still be installed after the failed
        // connect and must never have run.
        Db->Db().AfterConnect = [&afterConnect](QObject *) { ++afterConnect; };
        TConnectThread::SetConnectStep(c.step);
        QPointer<TJelszoDlg> dialog = NewDialog();
        WhenReady([&] { return dialog->Status() == stError; },
                  [&] {
                      EXPECT_EQ(dialog->ErrorLabel->Caption(), c.text) << c.what;
                      for (const Shown &s : Layout)
                          EXPECT_EQ(Control(dialog, s.name)->isVisibleTo(dialog), (s.statuses & 8) != 0) << s.name;
                      EXPECT_FALSE(dialog->ThreadImage->isVisibleTo(dialog));
                      if (c.text.startsWith(QLatin1String("EDatabaseError")))
                          tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-error.png"));
                      dialog->Escape->Click();
                  },
                  dialog);
        EXPECT_FALSE(dialog->Execute()) << c.what;
        EXPECT_TRUE(Db->Db().AfterConnect) << c.what;
        EXPECT_EQ(afterConnect, 0) << c.what;
        Db->Db().AfterConnect = nullptr;
    }
}

TEST_F(JelszoDlgTest, ARealConnectErrorNamesTheErrorClass)
{
    // The ini names a file that does not exist, so the real engine fails and its error class
    // starts the caption.
    WriteIni(Dir.File(QStringLiteral("missing.fdb")));
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stError; },
              [&] {
                  EXPECT_TRUE(dialog->ErrorLabel->Caption().startsWith(QLatin1String("EIBError :: ")))
                      << dialog->ErrorLabel->Caption().toStdString();
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_FALSE(Db->Db().Connected());
}

TEST_F(JelszoDlgTest, AServerThatDoesNotAnswerInTimeIsToldSo)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    // The silent server accepts and never answers. The step adds a one-second connect_timeout to
    // the thread's parameters, so the dialog shows the timeout error.
    WriteIni(silent.Address() + QLatin1Char(':') + Db->Path());
    TConnectThread::SetConnectStep([](TIBDatabase &database) {
        database.Params() << QStringLiteral("connect_timeout=1");
        database.Open();
    });
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stError; },
              [&] {
                  EXPECT_EQ(dialog->ErrorLabel->Caption(),
                            QStringLiteral("EIBConnectTimeout :: A kiszolgáló nem válaszolt a kapcsolódási "
                                           "időkorláton (1 másodperc) belül.\nconnection rejected by remote interface"));
                  tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-connect-timeout.png"));
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
}

TEST_F(JelszoDlgTest, TheAfterConnectWorkRunsOnTheUserInterfaceThreadAndItsErrorEndsTheConnect)
{
    struct Case {
        const char *what;
        bool fails;
    } cases[] = {{"clean", false}, {"failing", true}};
    for (const Case &c : cases) {
        // Closed so that each case connects anew and runs AfterConnect.
        Db->Db().Close();
        bool onUiThread = false;
        Db->Db().AfterConnect = [&](QObject *sender) {
            // Records both that the handler ran on the user-interface thread and that its sender
            // was the program's connection.
            onUiThread = QThread::currentThread() == qApp->thread() && sender == &Db->Db();
            if (c.fails)
                throw Exception(QStringLiteral("nincs jog"));
        };
        QPointer<TJelszoDlg> dialog = NewDialog();
        // Waits for either outcome, since the failing case ends in stError and the clean one in
        // stLogin.
        WhenReady([&] { return dialog->Status() == stLogin || dialog->Status() == stError; },
                  [&] {
                      EXPECT_EQ(dialog->Status(), c.fails ? stError : stLogin) << c.what;
                      if (c.fails) {
                          EXPECT_EQ(dialog->ErrorLabel->Caption(), "Exception :: nincs jog");
                      }
                      dialog->Escape->Click();
                  },
                  dialog);
        EXPECT_FALSE(dialog->Execute()) << c.what;
        EXPECT_TRUE(onUiThread) << c.what;
        EXPECT_TRUE(Db->Db().AfterConnect) << c.what;
        Db->Db().AfterConnect = nullptr;
    }
}

// The server accepts the connection and never answers: the connect stays
// under way for as long as the test needs.
TEST_F(JelszoDlgTest, EscapeWhileConnectingEndsTheDialogAtOnceAndTheProgramsConnectionIsLeftAlone)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    WriteIni(silent.Address() + QLatin1Char(':') + Db->Path());
    // Saved to show that the thread's connect leaves the program's connection parameters as they
    // were.
    const QStringList lines = Db->Db().Params();
    int afterConnect = 0;
    Db->Db().AfterConnect = [&](QObject *) { ++afterConnect; };
    QPointer<TJelszoDlg> dialog = NewDialog();
    QElapsedTimer clock;
    // A client at the silent server means the connect is under way and will not finish by itself.
    WhenReady([&] { return silent.Clients() > 0; },
              [&] {
                  // The thread connects a connection of its own; the program's is not touched meanwhile.
                  EXPECT_TRUE(Db->Db().AfterConnect);
                  EXPECT_EQ(Db->Db().Params(), lines);
                  EXPECT_FALSE(Db->Db().Connected());
                  clock.start();
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    // Under two seconds shows that Escape did not wait for the connect.
    EXPECT_LT(clock.elapsed(), 2000);
    // The dialog no longer holds the abandoned connect, and AfterConnect never ran.
    EXPECT_EQ(dialog->ConnectThread(), nullptr);
    EXPECT_FALSE(Db->Db().Connected());
    EXPECT_EQ(afterConnect, 0);
    Db->Db().AfterConnect = nullptr;
}

TEST_F(JelszoDlgTest, AConnectGivenUpIsClosedWhenItsAnswerComesLate)
{
    const QString server = tptest::ServerAddress();
    // This test needs a real server, which it reaches through the proxy, so it is skipped without
    // one.
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const QStringList sysdba{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()};
    const QString file = Dir.File(QStringLiteral("late.fdb"));
    {
        TIBDatabase db;
        db.SetDatabaseName(server + QLatin1Char(':') + file);
        db.SetParams(sysdba);
        db.CreateDatabase();
    }
    tptest::TcpProxy relay(server);
    ASSERT_NE(relay.Port(), 0);
    // The proxy holds the traffic, so the attach waits until Release, 300 ms after Escape has
    // ended the dialog.
    relay.Hold();
    WriteIni(relay.Address() + QLatin1Char(':') + file);
    // The workstation's login would need a user of its own on the server.
    TConnectThread::SetConnectStep([sysdba](TIBDatabase &database) {
        database.SetParams(sysdba);
        database.Open();
    });
    int afterConnect = 0;
    Db->Db().AfterConnect = [&](QObject *) { ++afterConnect; };
    QPointer<TJelszoDlg> dialog = NewDialog();
    QElapsedTimer clock;
    WhenReady([&] { return relay.Clients() > 0; },
              [&] {
                  // The answer comes through once the dialog has gone on.
                  QTimer::singleShot(300, [&relay] { relay.Release(); });
                  clock.start();
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_LT(clock.elapsed(), 2000);
    // The attach gets its answer now; the connection it opened is closed again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.Connected() == 0; }, 30000));
    EXPECT_FALSE(Db->Db().Connected());
    EXPECT_EQ(afterConnect, 0);
    Db->Db().AfterConnect = nullptr;
}

TEST_F(JelszoDlgTest, DestroyingTheDialogWhileConnectingDoesNotWaitForTheConnect)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    WriteIni(silent.Address() + QLatin1Char(':') + Db->Path());
    QPointer<TJelszoDlg> dialog = NewDialog();
    // Close ends the dialog here, while the silent server keeps the connect waiting.
    WhenReady([&] { return silent.Clients() > 0; }, [&] { dialog->Close(); }, dialog);
    EXPECT_FALSE(dialog->Execute());
    QElapsedTimer clock;
    clock.start();
    // Deleting the dialog must not wait for the connect, which the two-second bound checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(Db->Db().Connected());
}

// The window ends by a close request (its close button, Alt+F4, closing all
// windows) while the connect waits for a server that never answers.
TEST_F(JelszoDlgTest, ClosingTheWindowWhileConnectingLetsTheConnectGo)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    WriteIni(silent.Address() + QLatin1Char(':') + Db->Path());
    QPointer<TJelszoDlg> dialog = NewDialog();
    QPointer<TConnectThread> thread;
    WhenReady([&] { return silent.Clients() > 0; },
              [&] {
                  // The thread is taken before the windows close, since the dialog lets it go.
                  thread = dialog->ConnectThread();
                  QApplication::closeAllWindows();
              },
              dialog);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dialog->Execute());
    // Nothing here processes the dialog's deferred deletion: the connect goes with the window's end.
    EXPECT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->ConnectThread(), nullptr);
    ASSERT_FALSE(thread.isNull());
    // The connect thread object goes away by itself within two seconds, without the dialog's
    // deletion.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, 2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(Db->Db().Connected());
}

// A dialog kept for reuse ends while its connect waits; its next Execute
// connects anew. The first connect, once it opens, is closed again, and its
// end does not act on the second.
TEST_F(JelszoDlgTest, ADialogKeptForReuseConnectsAnewAndItsEarlierConnectGoes)
{
    SlowConnect slow;
    slow.Install();
    int afterConnect = 0;
    Db->Db().AfterConnect = [&](QObject *) { ++afterConnect; };
    QPointer<TJelszoDlg> dialog = NewDialog();
    // The dialog is kept for reuse, so it is deleted by hand at the end.
    dialog->SetReleaseAfterLogin(false);
    QPointer<TConnectThread> first;
    // Waiting means the first connect is inside the slow step.
    WhenReady([&] { return slow.Waiting.load(); },
              [&] {
                  first = dialog->ConnectThread();
                  dialog->Close();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    ASSERT_FALSE(first.isNull());
    // The empty step makes the second Execute's connect open normally.
    TConnectThread::SetConnectStep({});
    WhenReady([&] { return dialog->Status() == stLogin; },
              [&] {
                  EXPECT_NE(dialog->ConnectThread(), first.data());
                  // Lets the first connect open. Once its thread is gone, processEvents delivers
                  // anything it queued, and the status and the count of one show it acted on
                  // neither the dialog nor the program's connection.
                  slow.Go = true;
                  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));
                  QCoreApplication::processEvents();
                  EXPECT_EQ(dialog->Status(), stLogin);
                  EXPECT_EQ(afterConnect, 1);
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    // The second connect's connection stays open after Escape, and AfterConnect ran once, for it
    // alone.
    EXPECT_TRUE(Db->Db().Connected());
    EXPECT_EQ(afterConnect, 1);
    Db->Db().AfterConnect = nullptr;
    delete dialog.data();
}

TEST_F(JelszoDlgTest, WithoutLoginTheServiceUserIsLoggedInAndAnOpenConnectionDoesNotKeepTheDialogOpen)
{
    struct Case {
        const char *what;
        bool connected;
    } cases[] = {{"connecting", false}, {"already connected", true}};
    for (const Case &c : cases) {
        Session().UserId = 0;
        Session().LoginName.clear();
        Session().UserName.clear();
        // Without a required login the dialog logs in the service user with key 100 itself.
        Session().LoginRequired = false;
        if (c.connected)
            Db->Db().Open();
        else
            Db->Db().Close();
        QPointer<TJelszoDlg> dialog = NewDialog();
        // An open connection decides at once: a dialog that shows itself
        // anyway is cancelled, and the test fails.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (c.connected && dialog && dialog->isVisible())
                dialog->SetModalResult(mrCancel);
        });
        watch.start(5);
        EXPECT_TRUE(dialog->Execute()) << c.what;
        // An open connection is used as it is, so no connect thread is made.
        EXPECT_EQ(dialog->ConnectThread() == nullptr, c.connected) << c.what;
        EXPECT_EQ(Session().UserId, 100) << c.what;
        EXPECT_EQ(Session().LoginName, "MVS") << c.what;
        EXPECT_EQ(Session().UserName, "Morvane service") << c.what;
        // The service login is recorded in HOTUSR for the current connection.
        EXPECT_EQ(Db->Value(QStringLiteral("select count(*) from HOTUSR where ALKKOD = 100 and CURCON = current_connection")),
                  "1")
            << c.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(JelszoDlgTest, AnOpenConnectionGoesStraightToTheLogin)
{
    // An open connection skips the connect, so the dialog shows in stLogin.
    Db->Db().Open();
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->isVisible(); },
              [&] {
                  EXPECT_EQ(dialog->Status(), stLogin);
                  Type(dialog->UserName, QStringLiteral("PETER"));
                  Type(dialog->Password, QStringLiteral("plain1"));
                  dialog->Enter->Click();
              },
              dialog);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->ConnectThread(), nullptr);
    EXPECT_EQ(Session().UserId, 2);
}

TEST_F(JelszoDlgTest, ThePasswordChangeLogsInWithTheNewPassword)
{
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin; },
              [&] {
                  Type(dialog->UserName, QStringLiteral("ANNA"));
                  // The label click enters the password change and keeps the name already typed.
                  QTest::mouseClick(dialog->PswLabel, Qt::LeftButton);
                  ASSERT_EQ(dialog->Status(), stChangePassword);
                  EXPECT_EQ(dialog->UserName->Text(), "ANNA");
                  Type(dialog->Password, QStringLiteral("titok"));
                  Type(dialog->NewPassword, QStringLiteral("uj-jelszo"));
                  Type(dialog->NewPasswordChk, QStringLiteral("uj-jelszo"));
                  tptest::SaveScreenshot(dialog, QStringLiteral("jelszodlg-change-password.png"));
                  dialog->Enter->Click();
              },
              dialog);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(Session().UserId, 1);
    // The new password is read back as typed, while the unchanged row in the next test still holds
    // the same value the hash vectors give for "titok".
    EXPECT_EQ(Db->Value(QStringLiteral("select JELSZO from HOTALK where ALKKOD = 1")), "uj-jelszo");
    EXPECT_EQ(TLoginStart::LastUserName(), "ANNA");
}

TEST_F(JelszoDlgTest, AFailedPasswordChangeKeepsTheDialogInThePasswordChange)
{
    tptest::MessageBoxRecorder boxes;
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin; },
              [&] {
                  Type(dialog->UserName, QStringLiteral("ANNA"));
                  dialog->PswLabelClick();
                  Type(dialog->Password, QStringLiteral("rossz"));
                  Type(dialog->NewPassword, QStringLiteral("uj"));
                  Type(dialog->NewPasswordChk, QStringLiteral("uj"));
                  // A user refused by the re-authentication is told so.
                  dialog->Enter->Click();
                  EXPECT_EQ(dialog->Status(), stChangePassword);
                  EXPECT_FALSE(dialog->LoginError->isVisibleTo(dialog));
                  EXPECT_EQ(boxes.Count(), 1);
                  Type(dialog->Password, QStringLiteral("titok"));
                  // The confirmation differs only in case, which is still a mismatch and gives the
                  // second box.
                  Type(dialog->NewPasswordChk, QStringLiteral("UJ"));
                  dialog->Enter->Click();
                  EXPECT_EQ(dialog->Status(), stChangePassword);
                  ASSERT_EQ(boxes.Count(), 2);
                  // The refusal in the suite's wording, the confirmation in the built-in one.
                  EXPECT_EQ(boxes.Shown().at(0).Text, "Nincs joga a művelethez!");
                  EXPECT_EQ(boxes.Shown().at(1).Text, "Az új jelszó és a megerősítése nem egyezik!");
                  // The first Escape goes back from the password change to the login, and the
                  // second cancels the dialog.
                  dialog->Escape->Click();
                  EXPECT_EQ(dialog->Status(), stLogin);
                  dialog->Escape->Click();
              },
              dialog);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(Db->Value(QStringLiteral("select JELSZO from HOTALK where ALKKOD = 1")),
              "71A75F0C2979CC949989A7601324C65A");
}

TEST_F(JelszoDlgTest, CapsLockIsWarnedOfInThePasswordEdits)
{
    bool capsLock = true;
    // The probe replaces the real Caps Lock state, so the test can switch it between key events.
    SetCapsLockProbe([&capsLock] { return capsLock; });
    std::unique_ptr<TJelszoDlg> dialog(NewDialog());
    dialog->SetStatus(stLogin);
    dialog->show();
    dialog->activateWindow();
    // The check of focus changes waits until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->UserName->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dialog->zAPIBalloon1->Showing());
    dialog->Password->setFocus();
    QApplication::processEvents();
    // The warning shows only when the password edit has focus and the probe reports Caps Lock on.
    EXPECT_TRUE(dialog->zAPIBalloon1->Showing());
    EXPECT_EQ(dialog->zAPIBalloon1->Title(), "A Caps Lock be van kapcsolva!");
    capsLock = false;
    // A Caps Lock key release reads the probe again. Off hides the balloon.
    QTest::keyRelease(dialog->Password, Qt::Key_CapsLock);
    EXPECT_FALSE(dialog->zAPIBalloon1->Showing());
    capsLock = true;
    // With Caps Lock on but the focus in the name edit there is no warning. The release in the
    // password edit brings it back.
    QTest::keyRelease(dialog->UserName, Qt::Key_CapsLock);
    EXPECT_FALSE(dialog->zAPIBalloon1->Showing());
    QTest::keyRelease(dialog->Password, Qt::Key_CapsLock);
    EXPECT_TRUE(dialog->zAPIBalloon1->Showing());
    // Closes the balloon before the dialog is destroyed.
    dialog->zAPIBalloon1->Close();
}

TEST_F(JelszoDlgTest, TheDialogIsRegisteredByName)
{
    // The dialog can be created from its class name, and what comes back is a TCustomJelszoDlg.
    const TFormClass *found = FindFormClass(QStringLiteral("TJelszoDlg"));
    ASSERT_NE(found, nullptr);
    std::unique_ptr<TForm> dialog(found->Create());
    EXPECT_NE(qobject_cast<TCustomJelszoDlg *>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->Caption(), "Morvane teszt");
}

TEST(LoginStart, TheLanguagesComeFromTheSystemSettingAndTheDefaultLanguage)
{
    struct Case {
        const char *hunLang;
        const char *defaultLanguage;
        int base;
        int language;
        bool warned;
    } cases[] = {
        {"1", "1", 1, 1, false}, {"2", "1", 2, 1, false}, {" 2 ", "2", 2, 2, false},
        {nullptr, "1", 1, 1, true}, {"magyar", "2", 1, 2, true}, {"1", nullptr, 1, 1, false},
    };
    for (const Case &c : cases) {
        LoginDatabase db;
        if (c.hunLang)
            db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'HUN_LANG', '%1')")
                        .arg(QString::fromLatin1(c.hunLang)));
        // Every default mark is cleared first, so only the case's language is marked.
        db.Exec(QStringLiteral("update HOTNSZ set DEFNYE = 'N'"));
        if (c.defaultLanguage)
            db.Exec(QStringLiteral("update HOTNSZ set DEFNYE = 'I' where NYEKOD = %1").arg(QString::fromLatin1(c.defaultLanguage)));
        THot_M hot(&db.Db());
        Hot_M() = &hot;
        tptest::MessageBoxRecorder boxes;
        const bool translate = TLoginStart::SetUpLanguages(QStringLiteral("nincs magyar nyelv"));
        EXPECT_EQ(Session().BaseLanguageCode, c.base) << c.hunLang;
        EXPECT_EQ(Session().LanguageCode, c.language) << c.hunLang;
        EXPECT_EQ(translate, c.base != c.language);
        EXPECT_EQ(Session().TranslateOn, translate);
        EXPECT_EQ(boxes.Texts(), c.warned ? QStringList{QStringLiteral("nincs magyar nyelv")} : QStringList{}) << c.hunLang;
    }
}

TEST_F(JelszoDlgTest, AMissingLanguageSettingIsWarnedOfAndTheLoginGoesOn)
{
    // The open connection takes the dialog straight to the login. The missing setting is warned
    // of, and the base language is 1.
    Db->Db().Open();
    Db->Exec(QStringLiteral("delete from HOTSYS where SYSKOD = 'HUN_LANG'"));
    tptest::MessageBoxRecorder boxes;
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin; }, [&] { dialog->Escape->Click(); }, dialog);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(boxes.Texts(), QStringList{
                                 QStringLiteral("Nincsen beállítva a \"magyar nyelv\" paraméter a rendszerparaméterek között!")});
    EXPECT_EQ(Session().BaseLanguageCode, 1);
}

namespace {

// Writes every message box to the error output, where the death test reads it.
void PrintMessageBoxes()
{
    // Prints each box to stderr and answers IDOK, so the death test can match the text the dying
    // program showed.
    SetMessageHandler([](const TMessageRequest &request) {
        fprintf(stderr, "box: %s\n", request.Text.toUtf8().constData());
        return IDOK;
    });
}

} // namespace

TEST_F(JelszoDlgTest, WithoutTheIniFileOrItsPathTheProgramEndsWithExitCodeOne)
{
    // The threadsafe style runs the death test in a freshly started copy of the test program
    // rather than a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString withoutPath = Dir.File(QStringLiteral("empty"));
    QDir().mkpath(withoutPath);
    // An ini that exists but has no DBPATH section.
    TIniFile(withoutPath + QStringLiteral("/morvane.ini")).WriteString(QStringLiteral("SET"), QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_EXIT(
        {
            PrintMessageBoxes();
            SetProgramPath(withoutPath + QStringLiteral("/prog.exe"));
            NewDialog()->Execute();
        },
        ::testing::ExitedWithCode(1), "box: Nem található a morvane.ini fájlban a \\[DBPATH\\]/PATH bejegyzés!");
    // No ini in a folder that does not exist gives the other message. Both cases end with exit
    // code 1.
    EXPECT_EXIT(
        {
            PrintMessageBoxes();
            SetProgramPath(Dir.File(QStringLiteral("nowhere/prog.exe")));
            NewDialog()->Execute();
        },
        ::testing::ExitedWithCode(1), "box: Nem található a morvane.ini fájl!");
}

namespace {

// Runs statements on a database of the loopback server, each committed.
void RunStatements(const QString &databaseName, const QStringList &login, const QStringList &statements)
{
    TIBDatabase db;
    db.SetDatabaseName(databaseName);
    db.SetParams(login);
    db.Params() << QStringLiteral("lc_ctype=UTF8");
    TIBTransaction tr;
    db.SetDefaultTransaction(&tr);
    db.Open();
    for (const QString &sql : statements) {
        // Each statement is committed in its own transaction, so a later statement, such as the
        // grant, sees the user created before it.
        tr.StartTransaction();
        TIBSQL q;
        q.SetDatabase(&db);
        q.SetTransaction(&tr);
        q.SetSQL(sql);
        q.ExecQuery();
        tr.Commit();
    }
}

void RunAsSysdba(const QString &databaseName, const QStringList &statements)
{
    RunStatements(databaseName, {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()},
                  statements);
}

} // namespace

TEST_F(JelszoDlgTest, ConnectsToAServerDatabaseWithTheWorkstationsLoginAndRefusesAWrongPassword)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    // The workstation logs in as "TPLOGIN" with the machine-local password piece.
    qputenv("CLIENTNAME", "TPLOGIN");
    // The session is reset so that the workstation name is read again from the new CLIENTNAME.
    ResetSession();
    ASSERT_EQ(GetWorkstationName(), "TPLOGIN");
    const QString piece = ReadHiddenPasswordPart();
    ASSERT_EQ(piece.size(), 9);

    const QString setup = server + QLatin1Char(':') + Dir.File(QStringLiteral("setup.fdb"));
    {
        TIBDatabase db;
        db.SetDatabaseName(setup);
        db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
        db.CreateDatabase();
    }
    // The server user's password is the machine-local piece, so the dialog's workstation login is
    // accepted.
    RunAsSysdba(setup, {QStringLiteral("create or alter user TPLOGIN password '%1' using plugin Srp").arg(piece),
                        QStringLiteral("grant create database to user TPLOGIN")});
    // The guard drops the server user even when an assertion ends the test early.
    const auto dropUser = TScopeGuard([&setup] { RunAsSysdba(setup, {QStringLiteral("drop user TPLOGIN using plugin Srp")}); });

    // The suite's database belongs to the workstation's user.
    const QString path = server + QLatin1Char(':') + Dir.File(QStringLiteral("suite.fdb"));
    // The suite's database is created by the workstation user, so that user owns it.
    const QStringList owner{QStringLiteral("user_name=TPLOGIN"), QStringLiteral("password=") + piece};
    {
        TIBDatabase db;
        db.SetDatabaseName(path);
        db.SetParams(owner);
        db.CreateDatabase();
        db.Params() << QStringLiteral("lc_ctype=UTF8");
        db.Open();
        tptest::AddFrameworkTables(db, tptest::TFrameworkTables::Login);
    }
    RunStatements(path, owner, {QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'HUN_LANG', '1')")});
    WriteIni(path);
    TIBDatabase connection;
    NativeDatabase() = &connection;
    THot_M hot(&connection);
    Hot_M() = &hot;
    Session().SystemCode = QStringLiteral("HOT");

    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return dialog->Status() == stLogin || dialog->Status() == stError; },
              [&] {
                  ASSERT_EQ(dialog->Status(), stLogin) << dialog->ErrorLabel->Caption().toStdString();
                  Type(dialog->UserName, QStringLiteral("ANNA"));
                  Type(dialog->Password, QStringLiteral("titok"));
                  dialog->Enter->Click();
              },
              dialog);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(Session().UserId, 1);
    ASSERT_TRUE(connection.Connected());
    // The server's attachment table shows that the dialog connected as TPLOGIN over TCP.
    EXPECT_EQ(SelectValue(QStringLiteral("select trim(mon$user) || ' ' || trim(mon$remote_protocol) from mon$attachments "
                                         "where mon$attachment_id = current_connection"),
                          QString()),
              "TPLOGIN TCPv4");
    connection.Close();

    // Once the server password no longer matches the piece, the connect fails with an engine error
    // that mentions the password.
    RunAsSysdba(setup, {QStringLiteral("alter user TPLOGIN password 'masik-jelszo' using plugin Srp")});
    QPointer<TJelszoDlg> refused = NewDialog();
    WhenReady([&] { return refused->Status() == stError; },
              [&] {
                  EXPECT_TRUE(refused->ErrorLabel->Caption().startsWith(QLatin1String("EIBError :: ")))
                      << refused->ErrorLabel->Caption().toStdString();
                  EXPECT_TRUE(refused->ErrorLabel->Caption().contains(QLatin1String("password")))
                      << refused->ErrorLabel->Caption().toStdString();
                  refused->Escape->Click();
              },
              refused);
    EXPECT_FALSE(refused->Execute());
    EXPECT_FALSE(connection.Connected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(JelszoDlgTest, AServiceLoginThatCannotBeRecordedIsShownAndDoesNotCountAsALogin)
{
    // Without HOTUSR the service login cannot be recorded. The dialog shows one box naming the
    // table and stays open until Escape, so Execute returns false.
    Db->Exec(QStringLiteral("drop table HOTUSR"));
    Db->Db().Close();
    Session().LoginRequired = false;
    tptest::MessageBoxRecorder boxes;
    QPointer<TJelszoDlg> dialog = NewDialog();
    WhenReady([&] { return boxes.Count() > 0; }, [&] { dialog->Escape->Click(); }, dialog);
    EXPECT_FALSE(dialog->Execute());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().at(0).contains(QLatin1String("HOTUSR"))) << boxes.Texts().at(0).toStdString();
}

// F12 asks for a new login from any window; the server has gone away since the
// program connected: the login's set-up cannot read the languages. The user
// reads why, and the program goes on.
TEST_F(JelszoDlgTest, ANewLoginWhileTheServerIsUnreachableEndsInAMessage)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const QStringList sysdba{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword(),
                             QStringLiteral("lc_ctype=UTF8")};
    const QString file = Dir.File(QStringLiteral("suite.fdb"));
    {
        TIBDatabase db;
        db.SetDatabaseName(server + QLatin1Char(':') + file);
        db.SetParams(sysdba);
        db.CreateDatabase();
        db.Open();
        tptest::AddFrameworkTables(db, tptest::TFrameworkTables::Login);
    }
    tptest::TcpProxy network(server);
    ASSERT_NE(network.Port(), 0);
    TIBDatabase connection;
    connection.SetDatabaseName(network.Address() + QLatin1Char(':') + file);
    connection.SetParams(sysdba);
    connection.Open();
    NativeDatabase() = &connection;
    THot_M hot(&connection);
    Hot_M() = &hot;
    // ReLogin, called by the F12 shortcut, makes its dialog from this class.
    SetPasswordDialogClass<TJelszoDlg>();
    TStartShortCuts shortCuts;
    shortCuts.OnReLogin = [] { ReLogin(); };
    TForm window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setFocus();

    // The proxy is cut after the program's connection is open, so the login's set-up fails while
    // reading the languages.
    network.Cut();
    bool loopWentOn = false;
    // F12 is pressed from within the event loop. The nested single shot sets the flag only if the
    // loop goes on after the login ends.
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(edit, Qt::Key_F12);
        QTimer::singleShot(0, &window, [&] { loopWentOn = true; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }, 20000));
    ASSERT_EQ(Boxes->Count(), 1);
    // The connection was lost while the login dialog read the languages.
    EXPECT_TRUE(Boxes->Texts().at(0).startsWith(QStringLiteral("Megszakadt a kapcsolat az adatbázissal.")))
        << Boxes->Texts().at(0).toStdString();
    EXPECT_EQ(Boxes->Shown().at(0).Icon, TMessageIcon::Error);
    // The login dialog went with its error.
    for (const QWidget *left : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<const TJelszoDlg *>(left), nullptr);
    Boxes->Clear();
    // Restores the globals this test changed to what the fixture set.
    PasswordDialogClass() = nullptr;
    Hot_M() = Hot.get();
    NativeDatabase() = nullptr;
}

// A program's login in the folder (its morvane.ini names the database) while
// the program's connection has after-connect work, as the framework's has.
// "slow": the connect takes its time; it ends (having opened nothing) once the
// dialog has gone, or after a few seconds.
TP_CHILD_ENTRY(LoginSignalledWhileConnecting)
{
    const QString folder = arguments.value(0);
    // Static so that the capture-less connect step can read it. It is set after the dialog is
    // deleted, which ends the slow step.
    static std::atomic<bool> destroyed{false};
    if (arguments.value(1) == QLatin1String("slow"))
        TConnectThread::SetConnectStep([](TIBDatabase &) {
            tptest::Tell("connecting");
            // At most five seconds, so the step ends even if the dialog never goes.
            const QDeadlineTimer deadline(5000);
            while (!destroyed && !deadline.hasExpired())
                QThread::msleep(5);
        });
    qputenv("TP_REGISTRY_ROOT", folder.toUtf8());
    SetProgramPath(folder + QStringLiteral("/prog.exe"));
    TIBDatabase connection;
    NativeDatabase() = &connection;
    connection.AfterConnect = [](QObject *) {};
    QPointer<TJelszoDlg> dialog = TForm::Create<TJelszoDlg>();
    const bool loggedIn = dialog->Execute();
    tptest::Tell("ended");
    // Deleting a dialog that deferred deletion has already removed deletes a null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete dialog.data();
    destroyed = true;
    tptest::Tell("destroyed");
    NativeDatabase() = nullptr;
    return loggedIn ? 0 : 1;
}

// After the signal the message loops of the thread end at once; the dialog
// still has a connect under way when it is destroyed: one that waits for a
// server that never answers, and one that ends after the dialog has begun to go.
TEST(JelszoDlgSignal, TheDialogDestroyedAfterASignalDuringItsConnectGoesAndTheProgramEnds)
{
    for (const char *connect : {"silent", "slow"}) {
        tptest::SilentServer silent;
        ASSERT_NE(silent.Port(), 0);
        tptest::TempDir dir;
        TIniFile(dir.File(QStringLiteral("morvane.ini")))
            .WriteString(QStringLiteral("DBPATH"), QStringLiteral("PATH"),
                         silent.Address() + QStringLiteral(":/nowhere/suite.fdb"));
        tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("LoginSignalledWhileConnecting"),
                                                          {dir.Path(), QString::fromLatin1(connect)}));
        // The signal is sent only once the connect is under way: the slow step has said so, or the
        // silent server has a client.
        if (QByteArray(connect) == "slow")
            ASSERT_TRUE(child.Says("connecting"));
        else
            ASSERT_TRUE(silent.WaitForClients());
        child.Signal(SIGTERM);
        EXPECT_TRUE(child.Says("ended")) << connect;
        EXPECT_TRUE(child.Says("destroyed")) << connect;
        // Exit code 1 means the program ended without a login, so the destroyed dialog did not
        // keep it waiting.
        EXPECT_EQ(child.Ended(), 1) << connect;
    }
}
