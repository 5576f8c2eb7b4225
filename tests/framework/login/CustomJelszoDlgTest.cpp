/*
 * Tests the shared base of the login dialogs through a subclass whose Execute only shows the
 * window. The first test follows the process-wide password-window flag through show, close and
 * delete. The second shows that a caption is translated only when the dialog is created with
 * translation on. The third shows that the dialog follows the main window's minimizing. The last
 * uses the class's static operations, which act on what a successful CheckPsw leaves behind.
 */
#include "framework/support/LoginDatabase.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/CustomJelszoDlg.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace tp;
using tptest::LoginDatabase;

namespace {

// The smallest login dialog: it only shows itself.
class TTestJelszoDlg : public TCustomJelszoDlg {
public:
    // Execute runs no modal loop. It returns at once, so each test can check the state right after
    // showing and then close or delete the dialog itself.
    bool Execute() override
    {
        show();
        return true;
    }
};

} // namespace

TEST(CustomJelszoDlg, ThePasswordWindowFlagFollowsTheDialog)
{
    // The flag and the session values are process-wide. They are reset first so that the opening
    // check, that the flag starts false, holds whatever ran before.
    ResetSession();
    auto *dialog = TForm::Create<TTestJelszoDlg>();
    EXPECT_TRUE(dialog->ReleaseAfterLogin());
    EXPECT_EQ(dialog->objectName(), "CustomJelszoDlg");
    EXPECT_EQ(dialog->Transl->objectName(), "Transl");
    EXPECT_EQ(dialog->size(), QSize(594, 374));
    EXPECT_FALSE(TCustomJelszoDlg::PswWindowVisible());

    dialog->Execute();
    EXPECT_TRUE(TCustomJelszoDlg::PswWindowVisible());
    EXPECT_TRUE(IsPswWindowVisible());
    dialog->close();
    EXPECT_FALSE(TCustomJelszoDlg::PswWindowVisible());

    // The second show is ended by delete rather than close, which checks that destroying a shown
    // dialog also clears the flag.
    dialog->Execute();
    EXPECT_TRUE(IsPswWindowVisible());
    delete dialog;
    EXPECT_FALSE(IsPswWindowVisible());
}

TEST(CustomJelszoDlg, TheDialogIsTranslatedWhenCreatedInAnotherLanguage)
{
    LoginDatabase db;
    // The row is keyed by the dialog's upper-case name, language 2 and the caption property.
    db.Exec(QStringLiteral("insert into HOTTRL values ('CUSTOMJELSZODLG', 2, 'Form_Caption', 'Log in')"));
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    Session().LanguageCode = 2;

    std::unique_ptr<TTestJelszoDlg> untranslated(TForm::Create<TTestJelszoDlg>());
    // Language 2 is set but TranslateOn is still false, so this dialog keeps an empty caption.
    EXPECT_EQ(untranslated->Caption(), "");

    Session().TranslateOn = true;
    std::unique_ptr<TTestJelszoDlg> translated(TForm::Create<TTestJelszoDlg>());
    EXPECT_EQ(translated->Caption(), "Log in");
}

TEST(CustomJelszoDlg, TheDialogFollowsTheApplicationsMainWindow)
{
    ResetSession();
    TForm mainForm;
    Application().SetMainForm(&mainForm);
    // The guard restores the application's start-up state even when an assertion ends the test
    // early.
    const auto restore = qScopeGuard([] { Application().RestoreStartupState(); });
    mainForm.show();
    std::unique_ptr<TTestJelszoDlg> dialog(TForm::Create<TTestJelszoDlg>());
    dialog->Execute();

    mainForm.setWindowState(Qt::WindowMinimized);
    // processEvents lets the window-state change reach the dialog before each check. Restoring
    // must bring the dialog back visible, not only unminimized.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isMinimized());
    mainForm.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isMinimized());
    EXPECT_TRUE(dialog->isVisible());
}

TEST(CustomJelszoDlg, ClassOperationsAreTheLogins)
{
    LoginDatabase db;
    // ASSERT because the rights and shortcuts checked below come from this login. ClearRights and
    // ClearShortCuts at the end then make the same lookups fail.
    ASSERT_TRUE(TCustomJelszoDlg::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    bool max = false;
    EXPECT_TRUE(TCustomJelszoDlg::CheckRight(QStringLiteral("HOT102"), max));
    EXPECT_TRUE(max);
    EXPECT_FALSE(TCustomJelszoDlg::CheckRight(QStringLiteral("HOT103")));
    EXPECT_TRUE(CheckWindowRight(QStringLiteral("HOT101")));
    QString window;
    // The shortcut code is looked up among the loaded shortcuts, and the window it opens comes
    // back through the out parameter.
    EXPECT_TRUE(TCustomJelszoDlg::CheckShortCut(49232, window));
    EXPECT_EQ(window, "FRO201");
    QString text;
    TCustomJelszoDlg::GetXTranslatedStr(QStringLiteral("RC_NINCS_JOG_A_MUVELETHEZ"), QStringLiteral("PETER"), text);
    EXPECT_EQ(text, "You have no right to this operation!");
    TCustomJelszoDlg::ClearRights();
    TCustomJelszoDlg::ClearShortCuts();
    EXPECT_FALSE(TCustomJelszoDlg::CheckRight(QStringLiteral("HOT101")));
    EXPECT_FALSE(TCustomJelszoDlg::CheckShortCut(49232, window));
}
