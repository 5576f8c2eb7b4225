#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/Session.h"
#include "tallyport/examples/suite-host/ControlGallery.h"
#include "tallyport/examples/suite-host/SuiteHostForm.h"
#include "tallyport/examples/suite-host/SuiteHostSession.h"
#include "tallyport/framework/attachments/HOT470.h"
#include "tallyport/framework/attachments/HOT470b.h"
#include "tallyport/framework/dialogs/WaitDlg.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/JelszoDlg.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/trace/SQLTraceForm.h"
#include "tallyport/controls/lookup/MVDBComboList.h"
#include "tallyport/controls/indicators/XProgressBar.h"
#include "tallyport/platform/ui/panels/ScrollBox.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/AbautForm.h"
#include "tallyport/framework/params/HOTX26P.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/sys/IniFile.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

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
        TUserLogin::SetServiceAccessCheck({});
        MakerContact() = {};
        StartFormServices() = {};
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
    // The export options show modally, as their callers show them.
    EXPECT_EQ(ShowModalAndClose([&] { button("SUBBUTTON_HOTX26P")->Click(); },
                                QStringLiteral("suite-host-hotx26p.png")),
              "tp::THOTX26P");
    EXPECT_FALSE(form->MenuPanel->isVisible());
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOTX26P")), nullptr) << "the caller frees it";
    QString aboutLines;
    EXPECT_EQ(ShowModalAndClose(
                  [&] {
                      QTimer::singleShot(100, [&] {
                          if (AbautForm())
                              for (const TLabel *line : AbautForm()->findChildren<TLabel *>())
                                  if (line->isVisible())
                                      aboutLines += line->Caption() + QLatin1Char('|');
                      });
                      button("BUTTONX_Aba")->Click();
                  },
                  QStringLiteral("suite-host-about.png")),
              "tp::TAbautForm")
        << "the logo opens the about box";
    // The demo's own contact lines, and "e-mail:" with its address.
    for (const QString &line : {MakerContact().CompanyName, MakerContact().WebAddress, MakerContact().Phone,
                                MakerContact().Address, MakerContact().Email, QStringLiteral("e-mail:")})
        EXPECT_TRUE(!line.isEmpty() && aboutLines.contains(line + QLatin1Char('|'))) << aboutLines.toStdString();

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
    const auto *progress = gallery->findChild<TXProgressBar *>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Level(), 6) << "60 of 100";
    EXPECT_EQ(progress->size(), QSize(108, 72)) << "its pictures are not stretched";
    const auto *comboList = gallery->findChild<TMVDBComboList *>();
    ASSERT_NE(comboList, nullptr);
    EXPECT_EQ(comboList->Style(), TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_EQ(comboList->DisplayText(comboList->currentIndex()), "Aktív");
    // Groups and lines say what each control is for, not its class.
    static const QRegularExpression className(QStringLiteral("^T[A-Z]"));
    for (const QGroupBox *box : gallery->findChildren<QGroupBox *>())
        EXPECT_FALSE(className.match(box->title()).hasMatch()) << box->title().toStdString();
    for (const QFormLayout *lines : gallery->findChildren<QFormLayout *>()) {
        for (int row = 0; row < lines->rowCount(); ++row) {
            const QLayoutItem *caption = lines->itemAt(row, QFormLayout::LabelRole);
            const auto *label = caption ? qobject_cast<const QLabel *>(caption->widget()) : nullptr;
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(className.match(label->text()).hasMatch()) << label->text().toStdString();
        }
    }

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

TEST_F(SuiteHostTest, TheExportOptionsTellWhatTheirExportWouldBeWrittenTo)
{
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("titok")));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    form->show();
    QString told;
    QTimer::singleShot(200, [&] {
        auto *dialog = qobject_cast<THOTX26P *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetExcelFilePath(Dir.Path());
        dialog->SetExcelFileName(QStringLiteral("vendegek"));
        // The message that follows the dialog is read and closed in turn.
        QTimer::singleShot(200, [&] {
            auto *message = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(message, nullptr);
            told = message->CopyText();
            message->SetModalResult(mrOk);
        });
        dialog->XclBtn->click();
    });
    form->ExportOptionsItem->Click();
    EXPECT_TRUE(told.contains(QDir(Dir.Path()).filePath(QStringLiteral("vendegek.xlsx")))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Microsoft Excel 2007/2010/2013 XML (*.xlsx)"))) << told.toStdString();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOTX26P")), nullptr);
}

TEST_F(SuiteHostTest, TheFavouritesShowWholeAndOpenTheirWindowsAsTheMenuDoes)
{
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("titok")));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    form->show();
    QApplication::processEvents();
    tptest::SaveScreenshot(form.get(), QStringLiteral("suite-host-favourites.png"));
    ASSERT_TRUE(Session().SideMenuShown);
    ASSERT_TRUE(form->SideMenuP->isVisible());
    const QList<TGraphicMenuItem *> rows = form->FavoriteSC->Content()->findChildren<TGraphicMenuItem *>();
    QStringList captions;
    for (const TGraphicMenuItem *row : rows) {
        captions << row->Caption();
        EXPECT_LE(row->mapTo(form->SideMenuP, QPoint(0, row->height())).y(), form->SideMenuP->height())
            << row->Caption().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Dokumentumok", "Dátumválasztó"}));
    // The window's own buttons and the links stand inside the window.
    for (const char *name : {"BUTTONX_KILEPES", "BUTTONX_Wide", "BUTTONX_Min"})
        EXPECT_TRUE(form->rect().contains(
            qobject_cast<QWidget *>(ComponentModel::FindComponent(form.get(), QString::fromLatin1(name)))->geometry()))
            << name;
    for (const TLabel *link : {form->MainLabel1, form->MainLabel8}) {
        EXPECT_TRUE(link->isVisible());
        EXPECT_TRUE(form->mask().contains(link->geometry().center())) << link->Caption().toStdString();
    }

    // The documents favourite opens the user's own documents, as the menu does.
    rows.at(0)->Click();
    auto *attachments = qobject_cast<THOT470 *>(FindOpenWindow(QStringLiteral("HOT470")));
    ASSERT_NE(attachments, nullptr) << BoxTexts().toStdString();
    EXPECT_EQ(attachments->GroupCode(), "ALK");
    EXPECT_EQ(attachments->FolderID(), "1");
    EXPECT_TRUE(attachments->Grant());
    delete attachments;
    EXPECT_EQ(ShowModalAndClose([&] { rows.at(1)->Click(); }, QStringLiteral("suite-host-favourite-datum.png")),
              "tp::TDatumDlg");
    EXPECT_EQ(Boxes.Count(), 0) << BoxTexts().toStdString();
}

// The host's favourites moved its header's right end before the first new
// login: the menu rebuilt for Peter, and again for Anna, keeps the window's
// own buttons where they stood, inside the header.
TEST_F(SuiteHostTest, NewLoginsLeaveTheWindowsOwnButtonsInTheHeader)
{
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("titok")));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    form->show();
    QApplication::processEvents();
    const auto geometries = [&form] {
        QList<QRect> rects;
        for (const char *name : {"BUTTONX_KILEPES", "BUTTONX_Wide", "BUTTONX_Min"})
            rects << qobject_cast<QWidget *>(ComponentModel::FindComponent(form.get(), QString::fromLatin1(name)))
                         ->geometry();
        return rects;
    };
    const QList<QRect> first = geometries();
    const QRect header = form->BackgroundImage2->geometry().united(form->BackgroundImage3->geometry());
    for (const auto &[user, password] : {std::pair{"PETER", "plain1"}, std::pair{"ANNA", "titok"}}) {
        ASSERT_TRUE(TUserLogin::CheckPsw(QString::fromLatin1(user), QString::fromLatin1(password), true)) << user;
        form->RecreateMenu();
        QApplication::processEvents();
        EXPECT_EQ(geometries(), first) << user;
        for (const QRect &button : geometries())
            EXPECT_TRUE(header.contains(button)) << user;
    }
    tptest::SaveScreenshot(form.get(), QStringLiteral("suite-host-after-new-login.png"));
    EXPECT_EQ(Boxes.Count(), 0) << BoxTexts().toStdString();
}

TEST_F(SuiteHostTest, TheDemosRightsShowTheRuleOfTheDocumentsWindow)
{
    // PETER has the plain right: he sees the documents but adds none.
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("PETER"), QStringLiteral("plain1")));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    bool fullRight = true;
    EXPECT_TRUE(CheckWindowRightMax(QStringLiteral("HOT470"), fullRight));
    EXPECT_FALSE(fullRight);
    form->AttachmentsItem->Click();
    auto *attachments = qobject_cast<THOT470 *>(FindOpenWindow(QStringLiteral("HOT470")));
    ASSERT_NE(attachments, nullptr) << BoxTexts().toStdString();
    EXPECT_FALSE(attachments->Grant());
    delete attachments;
    // The seven-character code of the export options needs no right.
    EXPECT_TRUE(CheckWindowRight(QStringLiteral("HOTX26P")));
    // Kis Márta has no right to the documents: their menu button is off.
    EXPECT_TRUE(TUserLogin::CheckPsw(QStringLiteral("mvs"), QStringLiteral("szerviz"), true));
    EXPECT_FALSE(CheckWindowRight(QStringLiteral("HOT470")));
    form->RecreateMenu();
    const auto *documents = qobject_cast<TGraphicMenuItem *>(ComponentModel::FindComponent(form.get(), QStringLiteral("SUBBUTTON_HOT470")));
    EXPECT_EQ(documents, nullptr);
}

TEST_F(SuiteHostTest, TheServiceUserLogsInWithTheDaysDemoAccessCode)
{
    EXPECT_EQ(DemoServiceAccessCode(QDate(2024, 3, 5)), "240305");
    {
        const std::unique_ptr<TSuiteHostForm> form(
            StartHost(QStringLiteral("MVS"), DemoServiceAccessCode(QDate::currentDate().addDays(-1))));
        EXPECT_TRUE(Application().Terminated()) << "yesterday's code is refused";
    }
    Application().RestoreStartupState();
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("MVS"), DemoServiceAccessCode(QDate::currentDate())));
    ASSERT_FALSE(Application().Terminated()) << BoxTexts().toStdString();
    EXPECT_EQ(Session().UserId, 100);
    EXPECT_EQ(Session().LoginName, "MVS");
}

TEST_F(SuiteHostTest, AWrongPasswordLetsNobodyInAndEndsTheProgram)
{
    const std::unique_ptr<TSuiteHostForm> form(StartHost(QStringLiteral("ANNA"), QStringLiteral("rossz")));
    EXPECT_TRUE(Application().Terminated());
    EXPECT_NE(Session().UserName, "Kovács Anna");
}
