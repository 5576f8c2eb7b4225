#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/JelszoDlg.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "framework/support/StartScreenSession.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

using namespace tp;

namespace {

// A window that Anna may open and Peter may not.
class THOT102 : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

const bool WindowRegistered = [] {
    RegisterFormClass<THOT102>();
    return true;
}();

// A suite's start screen with two windows in its main row and the exit, that
// the given user has logged into; with the favourites panel when asked.
class TNewLoginStartForm : public TStartForm {
    Q_OBJECT
public:
    TNewLoginStartForm(QString user, QString password, bool favourites)
        : FUser(std::move(user)), FPassword(std::move(password)), FFavourites(favourites)
    {
        tptest::AddMenuItem(this, MainMenu->Items(), "HOT102", "Árak");
        tptest::AddMenuItem(this, MainMenu->Items(), "HOT101", "Szobák");
        tptest::AddMenuItem(this, MainMenu->Items(), "KILEPES", "Kilépés");
    }
    bool CanStart() override
    {
        if (FFavourites) {
            Session().SideMenuShown = true;
            Session().SideMenuWidth = Scaled(210);
        }
        return TUserLogin::CheckPsw(FUser, FPassword, true);
    }
    int GetNagyitas() const override { return 96; }

private:
    const QString FUser;
    const QString FPassword;
    const bool FFavourites;
};

// Types into the window as the keyboard does: each key goes to the control
// that has the focus.
void Type(QWindow *window, const std::string &text)
{
    for (const char key : text)
        QTest::keyClick(window, key);
}

// Answers the login dialogs as they come up: the first as the user who logs
// in (the name unless the dialog offers the last one, the password, Enter);
// any further one is cancelled, and counted. A dialog still open ten seconds
// after its answer fails the test and is cancelled, so that a fault cannot
// hang it.
class LoginAnswers : public QObject {
public:
    LoginAnswers(std::string user, std::string password) : FUser(std::move(user)), FPassword(std::move(password))
    {
        connect(&FPoll, &QTimer::timeout, this, [this] { Look(); });
        FPoll.start(10);
        FClock.start();
    }
    int Shown() const { return static_cast<int>(FSeen.size()); }

private:
    void Look()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TJelszoDlg *>(window);
            if (!dialog || !dialog->isVisible() || dialog->Status() != stLogin)
                continue;
            QWindow *keys = dialog->windowHandle();
            if (FSeen.contains(dialog)) {
                if (FClock.elapsed() - FAnswered > 10000) {
                    ADD_FAILURE() << "the login dialog stayed open";
                    QTest::keyClick(keys, Qt::Key_Escape);
                }
                continue;
            }
            FSeen << dialog;
            FAnswered = FClock.elapsed();
            if (FSeen.size() > 1) {
                QTest::keyClick(keys, Qt::Key_Escape);
                continue;
            }
            if (dialog->UserName->Text().isEmpty()) {
                Type(keys, FUser);
                QTest::keyClick(keys, Qt::Key_Tab);
            }
            Type(keys, FPassword);
            QTest::keyClick(keys, Qt::Key_Return);
        }
    }

    const std::string FUser;
    const std::string FPassword;
    QTimer FPoll;
    QElapsedTimer FClock;
    qint64 FAnswered = 0;
    QList<QPointer<TJelszoDlg>> FSeen;
};

// Answers the questions of the message dialog as they come up, with real
// keys: the first with `answer`, any further one with Esc, and counted.
class QuestionAnswers : public QObject {
public:
    explicit QuestionAnswers(Qt::Key answer) : FAnswer(answer)
    {
        connect(&FPoll, &QTimer::timeout, this, [this] { Look(); });
        FPoll.start(10);
    }
    int Shown() const { return static_cast<int>(FSeen.size()); }

private:
    void Look()
    {
        auto *dialog = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->ModalResult() != mrNone || FSeen.contains(dialog))
            return;
        FSeen << dialog;
        QTest::keyClick(dialog->windowHandle(), FSeen.size() == 1 ? FAnswer : Qt::Key_Escape);
    }

    const Qt::Key FAnswer;
    QTimer FPoll;
    QList<QPointer<TMVCopizhatoMsgDlg>> FSeen;
};

// The login database with the framework's login dialog, the last user's name
// in a registry of the test's own.
class StartNewLoginDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Base.Db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'HUN_LANG', '1')"));
        qputenv("TP_REGISTRY_ROOT", Registry.Path().toUtf8());
        SetPasswordDialogClass<TJelszoDlg>();
    }
    void TearDown() override
    {
        for (const QPointer<QWidget> &window : Opened())
            delete window.data();
        Start.reset();
        PasswordDialogClass() = nullptr;
        qunsetenv("TP_REGISTRY_ROOT");
    }

    // The start screen the user logged into, shown and active.
    void StartAs(const char *user, const char *password, bool favourites = false)
    {
        Start.reset(TForm::Create<TNewLoginStartForm>(QString::fromLatin1(user), QString::fromLatin1(password),
                                                      favourites));
        ASSERT_FALSE(Application().Terminated());
        ASSERT_EQ(Session().LoginName, user);
        Application().SetMainForm(Start.get());
        Start->show();
        Activate();
    }
    void Activate()
    {
        Start->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Start.get()));
    }
    // The program goes on: its loop runs, the start screen stays.
    void ExpectTheProgramGoesOn()
    {
        ASSERT_FALSE(Application().Terminated());
        bool loopWentOn = false;
        QTimer::singleShot(0, Start.get(), [&loopWentOn] { loopWentOn = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }, 10000));
        EXPECT_TRUE(Start->isVisible());
    }
    static QList<QPointer<QWidget>> Opened()
    {
        return tptest::TopLevelWindows([](QWidget *window) { return qobject_cast<THOT102 *>(window) != nullptr; });
    }

    tptest::MessageBoxRecorder Boxes;
    tptest::StartScreenSession Base;
    tptest::TempDir Registry;
    std::unique_ptr<TStartForm> Start;
};

} // namespace

// F12 (and Ctrl+Shift+L) on the start screen asks for a new login once: the
// user logs in again (Peter in Anna's place), no second login dialog comes up
// (whose cancel would end the program), and the program goes on.
TEST_F(StartNewLoginDisplayTest, OneKeyPressAsksForOneNewLoginAndTheProgramGoesOn)
{
    StartAs("ANNA", "titok");
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Press &press :
         {Press{Qt::Key_F12, Qt::NoModifier}, Press{Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier}}) {
        Activate();
        LoginAnswers answers("PETER", "plain1");
        QTest::keyClick(Start->windowHandle(), press.key, press.modifiers);
        EXPECT_EQ(answers.Shown(), 1) << "login dialogs for key " << press.key;
        EXPECT_EQ(Session().LoginName, "PETER");
        ExpectTheProgramGoesOn();
    }
    EXPECT_EQ(Boxes.Texts(), QStringList());
}

// With the favourites panel, whose loading moved the header's right end by
// the panel's width, F12 and a new login (twice) rebuild the menu: the exit,
// maximise and minimise buttons stay where the first build put them, shown
// inside the window.
TEST_F(StartNewLoginDisplayTest, ANewLoginLeavesTheTitleBarButtonsInsideTheHeader)
{
    StartAs("ANNA", "titok", true);
    QList<QPointer<TGraphicMenuItem>> buttons;
    const auto titleBarButtons = [this, &buttons] {
        buttons.clear();
        QList<QRect> geometries;
        for (const char *name : {"BUTTONX_KILEPES", "BUTTONX_Wide", "BUTTONX_Min"}) {
            auto *button = qobject_cast<TGraphicMenuItem *>(
                ComponentModel::FindComponent(Start.get(), QString::fromLatin1(name)));
            EXPECT_NE(button, nullptr) << name;
            if (!button)
                return geometries;
            EXPECT_TRUE(button->isVisible()) << name;
            EXPECT_TRUE(Start->rect().contains(button->geometry())) << name;
            buttons << button;
            geometries << button->geometry();
        }
        return geometries;
    };
    const QList<QRect> first = titleBarButtons();
    ASSERT_EQ(first.size(), 3);
    // Peter in Anna's place, then Peter once more (the dialog offers his name).
    for (const int round : {1, 2}) {
        Activate();
        LoginAnswers answers("PETER", "plain1");
        QTest::keyClick(Start->windowHandle(), Qt::Key_F12);
        ASSERT_EQ(answers.Shown(), 1) << round;
        ASSERT_EQ(Session().LoginName, "PETER");
        ExpectTheProgramGoesOn();
        const QList<QPointer<TGraphicMenuItem>> before = buttons;
        EXPECT_EQ(titleBarButtons(), first) << "after login " << round;
        // The buttons were made anew for the new login.
        for (const QPointer<TGraphicMenuItem> &old : before)
            EXPECT_FALSE(buttons.contains(old)) << round;
    }
    tptest::SaveScreenshot(Start.get(), QStringLiteral("start-screen-after-new-login.png"));
    EXPECT_EQ(Boxes.Texts(), QStringList());
}

// Enter on a leaf of the main row whose window the user may not open asks
// once whether to log in as someone else (the message dialog, which previews
// keys, comes up while the start screen previews the Enter): answered No,
// nothing more happens; answered Yes, one login dialog comes up, and the window
// opens for the user who has the right to it. Both on Peter's start screen.
TEST_F(StartNewLoginDisplayTest, EnterOnALeafTheUserMayNotOpenAsksOnceForANewLogin)
{
    StartAs("PETER", "plain1");
    struct Case {
        const char *Name;
        Qt::Key Answer;
        int Logins;
        const char *UserAfter;
        int WindowsOpened;
    };
    const Case cases[] = {
        {"No (Esc)", Qt::Key_Escape, 0, "PETER", 0},
        {"Yes (Enter), Anna logs in", Qt::Key_Return, 1, "ANNA", 1},
    };
    for (const Case &c : cases) {
        Activate();
        // Down hovers the first button of the main row, the leaf's (or leaves it hovered).
        QTest::keyClick(Start->windowHandle(), Qt::Key_Down);
        auto *leaf = qobject_cast<TGraphicMenuItem *>(
            ComponentModel::FindComponent(Start.get(), QStringLiteral("BUTTON_HOT102")));
        ASSERT_NE(leaf, nullptr);
        ASSERT_EQ(leaf->State(), TMenuState::msOver) << c.Name;
        QuestionAnswers questions(c.Answer);
        LoginAnswers answers("ANNA", "titok");
        QTest::keyClick(Start->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(questions.Shown(), 1) << c.Name;
        EXPECT_EQ(answers.Shown(), c.Logins) << c.Name;
        EXPECT_EQ(Session().LoginName, c.UserAfter) << c.Name;
        EXPECT_EQ(Opened().size(), c.WindowsOpened) << c.Name;
        ExpectTheProgramGoesOn();
        for (const QPointer<QWidget> &window : Opened())
            delete window.data();
    }
    EXPECT_EQ(Boxes.Texts(), QStringList());
}

#include "StartNewLoginDisplayTest.moc"
