#include "controls/ExDBGrid.h"
#include "core/IBMemTable.h"
#include "core/Session.h"
#include "examples/suite-host/ControlGallery.h"
#include "examples/suite-host/SuiteHostForm.h"
#include "examples/suite-host/SuiteHostSession.h"
#include "framework/FormFamily.h"
#include "framework/HOT470.h"
#include "framework/GraphicMenuItem.h"
#include "framework/HOT470b.h"
#include "framework/JelszoDlg.h"
#include "framework/OpenForm.h"
#include "framework/SQLTraceForm.h"
#include "framework/WaitDlg.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FormClasses.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The demo database that the demo tool makes, in the folder of the host
// program with its morvane.ini, as scripts/demo lays it out; the session
// (whose data modules the test owns) is reset when the test ends.
class SuiteHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.File(QStringLiteral("suite.fdb"));
        tptest::BuildSuiteDemo(Path);
        // The workstation connects as SYSDBA, whom the embedded engine lets
        // at every table of the demo.
        TIniFile ini(Dir.File(QStringLiteral("Morvane.ini")));
        ini.WriteString(QStringLiteral("DBPATH"), QStringLiteral("PATH"), Path);
        ini.WriteString(QStringLiteral("SET"), QStringLiteral("USECLIENTNAME"), QStringLiteral("YES"));
        qputenv("CLIENTNAME", "SYSDBA");
        qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8());
        SavedFolder = QDir::currentPath();
        QDir::setCurrent(Dir.Path());
        SetProgramPath(Dir.File(QStringLiteral("tp-suite-host")));
        ResetSession();
        StartSuiteHostSession(&Owner);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete SqlTraceForm();
        PasswordDialogClass() = nullptr;
        ResetSession();
        SetProgramPath(QString());
        QDir::setCurrent(SavedFolder);
        qunsetenv("CLIENTNAME");
        qunsetenv("TP_REGISTRY_ROOT");
        Application().RestoreStartupState();
    }
    // Makes the host's main window as the program does; once its login
    // dialog asks, the user types the name and the password and presses
    // Enter, and gives up (Escape) when that is refused.
    TSuiteHostForm *StartHost(const QString &user, const QString &password)
    {
        QPointer<TJelszoDlg> dialog;
        QTimer timer;
        QElapsedTimer clock;
        clock.start();
        bool typed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!dialog) {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<TJelszoDlg *>(window); found && found->isVisible())
                        dialog = found;
                if (!dialog)
                    return;
            }
            if (clock.elapsed() > 10000) {
                ADD_FAILURE() << "the login dialog never asked";
                dialog->SetModalResult(mrCancel);
            } else if (dialog->Status() == stLogin && !typed) {
                typed = true;
                dialog->UserName->SetText(user);
                dialog->Password->SetText(password);
                tptest::SaveScreenshot(dialog, QStringLiteral("suite-host-login.png"));
                dialog->EnterClick();
            } else if (typed && dialog->LoginError->isVisibleTo(dialog)) {
                dialog->EscapeClick();
            }
        });
        timer.start(10);
        return Application().CreateForm<TSuiteHostForm>();
    }
    // Runs `open`, which shows a modal window; the window is pictured and
    // closed as soon as it shows. Returns the window's class name.
    static QString ShowModalAndClose(const std::function<void()> &open, const QString &picture)
    {
        QString shown;
        QTimer::singleShot(200, [&] {
            auto *form = qobject_cast<TForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            shown = QString::fromLatin1(form->metaObject()->className());
            tptest::SaveScreenshot(form, picture);
            form->SetModalResult(mrCancel);
        });
        open();
        return shown;
    }
    QString BoxTexts() const { return Boxes.Texts().join(QStringLiteral(" / ")); }

    tptest::TempDir Dir;
    QString Path;
    QString SavedFolder;
    QObject Owner;
    tptest::MessageBoxRecorder Boxes;
};

} // namespace

TEST_F(SuiteHostTest, TheDemoToolMakesADatabaseTheHostStartsOnAndItsWindowsOpen)
{
    for (const QString &name : suitedb::SuiteDemoAttachments())
        EXPECT_TRUE(QFile::exists(QDir(Dir.File(QStringLiteral("HOT_Docs"))).filePath(name))) << name.toStdString();

    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("titok")));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    EXPECT_EQ(Session().UserId, 1);
    EXPECT_EQ(Session().UserName, "Kovács Anna");
    EXPECT_EQ(Session().SystemCode, "HOT");
    EXPECT_EQ(Session().DatabasePath, Path);
    EXPECT_TRUE(CheckWindowRight(QStringLiteral("HOT470"))) << "the demo's rights are there";
    form->show();
    tptest::SaveScreenshot(form.get(), QStringLiteral("suite-host.png"));

    // The main row: the windows, the gallery and, last, the exit.
    TMenuItem *root = form->MainMenu->Items();
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Items(0), form->WindowsItem);
    EXPECT_EQ(root->Items(1), form->GalleryItem);
    EXPECT_EQ(root->Items(2), form->ExitItem);

    // The start screen shows the tree as picture buttons; a separator gives
    // none.
    const auto button = [&form](const char *name) {
        return qobject_cast<TGraphicMenuItem *>(ComponentModel::FindComponent(form.get(), QString::fromLatin1(name)));
    };
    for (const char *name : {"BUTTON_ABLAKOK", "BUTTON_VEZERLOK", "BUTTONX_KILEPES", "SUBBUTTON_HOT470",
                             "SUBBUTTON_HOTX26P", "SUBBUTTON_DATUMDLG", "SUBBUTTON_SQLNAPLO"})
        EXPECT_NE(button(name), nullptr) << name;
    EXPECT_EQ(button("SUBBUTTON_SEP1"), nullptr);
    button("BUTTON_ABLAKOK")->Click();
    ASSERT_TRUE(form->MenuPanel->isVisible());
    EXPECT_TRUE(button("SUBBUTTON_HOTX26P")->isVisible());
    tptest::SaveScreenshot(form.get(), QStringLiteral("suite-host-menu.png"));
    button("SUBBUTTON_HOTX26P")->Click();
    EXPECT_FALSE(form->MenuPanel->isVisible());
    const std::unique_ptr<QWidget> exportOptions(FindOpenWindow(QStringLiteral("HOTX26P")));
    ASSERT_NE(exportOptions, nullptr) << "a leaf opens the window of its name; " << BoxTexts().toStdString();
    EXPECT_TRUE(exportOptions->isVisible());
    EXPECT_EQ(ShowModalAndClose([&] { button("BUTTONX_Aba")->Click(); }, QStringLiteral("suite-host-about.png")),
              "tp::TAbautForm")
        << "the logo opens the about box";

    // A leaf without a click of its own is a window code the start screen
    // opens by name.
    for (int i = 0; i < form->WindowsItem->Count(); ++i) {
        TMenuItem *item = form->WindowsItem->Items(i);
        if (item->OnClick || item->Caption() == QLatin1String("-"))
            continue;
        const std::unique_ptr<TForm> window(OpenForm(item->Name()));
        ASSERT_NE(window, nullptr) << item->Name().toStdString() << ": " << BoxTexts().toStdString();
        EXPECT_EQ(FormClassName(*window->metaObject()), QStringLiteral("T") + item->Name());
        ShowMe(*window);
        tptest::SaveScreenshot(window.get(), QStringLiteral("suite-host-%1.png").arg(item->Name().toLower()));
    }

    form->AttachmentsItem->Click();
    auto *attachments = qobject_cast<THOT470 *>(FindOpenWindow(QStringLiteral("HOT470")));
    ASSERT_NE(attachments, nullptr) << BoxTexts().toStdString();
    EXPECT_TRUE(attachments->isVisible());
    EXPECT_EQ(attachments->GroupCode(), "ALK");
    EXPECT_EQ(attachments->FolderID(), "1");
    EXPECT_TRUE(attachments->Grant()) << "ANNA has the full right to the window";
    // The files are read when the window first activates, which no window
    // system does here.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(attachments, &activate);
    QCoreApplication::sendPostedEvents(attachments);
    EXPECT_EQ(attachments->HOT470b->FilesT->RecordCount(), 2) << "ANNA's two demo documents";
    tptest::SaveScreenshot(attachments, QStringLiteral("suite-host-attachments.png"));
    form->AttachmentsItem->Click();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOT470")), attachments) << "the open window is brought up again";
    delete attachments;

    form->GalleryItem->Click();
    ASSERT_EQ(Boxes.Count(), 0) << BoxTexts().toStdString();
    TControlGallery *gallery = form->Gallery();
    ASSERT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->Users->RecordCount(), 6);
    EXPECT_EQ(gallery->Languages->RecordCount(), 2);
    EXPECT_GT(gallery->Settings->RecordCount(), 0);
    EXPECT_GT(gallery->Hotels->RecordCount(), 0);
    ASSERT_EQ(gallery->Pages->count(), 3);
    EXPECT_EQ(Boxes.Count(), 0) << BoxTexts().toStdString();
    for (int page = 0; page < gallery->Pages->count(); ++page) {
        gallery->Pages->setCurrentIndex(page);
        tptest::SaveScreenshot(gallery, QStringLiteral("suite-host-gallery-%1.png").arg(page + 1));
    }
    EXPECT_EQ(gallery->findChild<TExDBGrid *>()->RowCount(), 6) << "the grid shows the users";

    EXPECT_EQ(ShowModalAndClose([&] { form->DatumItem->Click(); }, QStringLiteral("suite-host-datum.png")),
              "tp::TDatumDlg");
    EXPECT_EQ(ShowModalAndClose([&] { form->MessageItem->Click(); }, QStringLiteral("suite-host-message.png")),
              "tp::TMVCopizhatoMsgDlg");
    EXPECT_EQ(ShowModalAndClose([&] { form->LocalizationItem->Click(); },
                                QStringLiteral("suite-host-localization.png")),
              "tp::TMVFormLocalization");
    form->SqlTraceItem->Click();
    ASSERT_NE(SqlTraceForm(), nullptr);
    EXPECT_TRUE(SqlTraceForm()->isVisible());
    tptest::SaveScreenshot(SqlTraceForm(), QStringLiteral("suite-host-sql-trace.png"));

    form->WaitItem->Click();
    TWaitDlg *wait = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TWaitDlg *>(window); found && found->isVisible())
            wait = found;
    ASSERT_NE(wait, nullptr);
    tptest::SaveScreenshot(wait, QStringLiteral("suite-host-wait.png"));

    EXPECT_EQ(Boxes.Count(), 0) << BoxTexts().toStdString();
    form->ExitItem->Click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SuiteHostTest, AWrongPasswordLetsNobodyInAndEndsTheProgram)
{
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("rossz")));
    EXPECT_TRUE(Application().Terminated());
    EXPECT_NE(Session().UserName, "Kovács Anna");
}
