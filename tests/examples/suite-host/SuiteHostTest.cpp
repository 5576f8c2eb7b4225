#include "controls/ExDBGrid.h"
#include "core/IBMemTable.h"
#include "core/Session.h"
#include "examples/suite-host/ControlGallery.h"
#include "examples/suite-host/SuiteHostForm.h"
#include "examples/suite-host/SuiteHostSession.h"
#include "framework/DatumDlg.h"
#include "framework/MVCopizhatoMsgDlg.h"
#include "framework/SQLTraceForm.h"
#include "framework/WaitDlg.h"
#include "platform/db/IBDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// The demo database that the demo tool makes, in a folder of its own; the
// session (whose data module the test owns) is reset when the test ends.
class SuiteHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.File(QStringLiteral("suite.fdb"));
        suitedb::BuildSuiteDemo(Path, QStringLiteral(TP_FIXTURE_DIR));
    }
    void TearDown() override
    {
        ResetSession();
        Application().RestoreStartupState();
    }
    // Runs `open`, which shows a modal window; the window is pictured and
    // closed as soon as it shows. Returns the window's class name.
    QString ShowModalAndClose(const std::function<void()> &open, const QString &picture)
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

    tptest::TempDir Dir;
    QString Path;
    tptest::MessageBoxRecorder Boxes;
};

} // namespace

TEST_F(SuiteHostTest, TheDemoToolMakesADatabaseTheHostStartsOnAndItsWindowsOpen)
{
    for (const QString &name : suitedb::SuiteDemoAttachments())
        EXPECT_TRUE(QFile::exists(QDir(Dir.File(QStringLiteral("HOT_Docs"))).filePath(name))) << name.toStdString();

    QObject owner;
    ASSERT_TRUE(StartSuiteHostSession(Path, SuiteHostDemoUser, SuiteHostDemoPassword, &owner));
    EXPECT_EQ(Session().UserId, 1);
    EXPECT_EQ(Session().UserName, "Kovács Anna");
    EXPECT_EQ(Session().SystemCode, "HOT");
    EXPECT_TRUE(CheckWindowRight(QStringLiteral("HOT470"))) << "the demo's rights are there";

    TSuiteHostForm *form = Application().CreateForm<TSuiteHostForm>();
    form->show();
    EXPECT_TRUE(form->Caption().contains(QStringLiteral("Kovács Anna")));
    tptest::SaveScreenshot(form, QStringLiteral("suite-host.png"));

    form->GalleryItem->Click();
    ASSERT_EQ(Boxes.Count(), 0) << Boxes.Texts().join(QStringLiteral(" / ")).toStdString();
    TControlGallery *gallery = form->Gallery();
    ASSERT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->Users->RecordCount(), 6);
    EXPECT_EQ(gallery->Languages->RecordCount(), 2);
    EXPECT_GT(gallery->Settings->RecordCount(), 0);
    EXPECT_GT(gallery->Hotels->RecordCount(), 0);
    ASSERT_EQ(gallery->Pages->count(), 3);
    EXPECT_EQ(Boxes.Count(), 0) << Boxes.Texts().join(QStringLiteral(" / ")).toStdString();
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
    delete SqlTraceForm();

    form->WaitItem->Click();
    TWaitDlg *wait = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TWaitDlg *>(window); found && found->isVisible())
            wait = found;
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    tptest::SaveScreenshot(wait, QStringLiteral("suite-host-wait.png"));

    EXPECT_EQ(Boxes.Count(), 0) << Boxes.Texts().join(QStringLiteral(" / ")).toStdString();
    form->ExitItem->Click();
    EXPECT_FALSE(form->isVisible());
    delete form;
}

TEST_F(SuiteHostTest, AWrongPasswordStartsNoSession)
{
    QObject owner;
    EXPECT_FALSE(StartSuiteHostSession(Path, SuiteHostDemoUser, QStringLiteral("rossz"), &owner));
    EXPECT_NE(Session().UserId, 1) << "nobody is logged in";
    EXPECT_NE(Session().UserName, "Kovács Anna");
}
