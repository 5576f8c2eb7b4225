#include "tallyport/framework/attachments/HOT470.h"

#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/attachments/AttachmentFolder.h"
#include "tallyport/framework/attachments/HOT470b.h"
#include "tallyport/framework/dialogs/WaitDlg.h"
#include "framework/support/AttachmentsSession.h"
#include "framework/support/LoginDatabase.h"
#include "framework/support/MessageDialogAnswerer.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/grids/DataSetModel.h"
#include "tallyport/platform/ui/panels/StaticText.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/RecordingOpener.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tp;

namespace {

// The documents of record 12 of group "SZLA" on a real window system, where
// "open" reaches the desktop's opener (the recording xdg-open) and nothing
// stands in for the shell.
class HOT470DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Opener.Clear();
        Folder = Files.File(QStringLiteral("docs/SZLA/12/"));
        Marker = Files.File(QStringLiteral("futott"));
    }
    void TearDown() override
    {
        Window.reset();
        Application().RestoreStartupState();
    }

    // An attachment whose commands would leave the marker if it ran; its content.
    QByteArray Attach(const QString &name, const QByteArray &firstLine)
    {
        const QByteArray content = firstLine + "touch '" + QFile::encodeName(Marker) + "'\n";
        Files.Write(QStringLiteral("docs/SZLA/12/") + name, content, true);
        return content;
    }
    void Show()
    {
        Window.reset(TForm::Create<THOT470>());
        Window->SetGroupCode(QStringLiteral("SZLA"));
        Window->SetFolderID(QStringLiteral("12"));
        Window->SetGrant(true);
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    }
    void DoubleClickRow(int row)
    {
        TExDBGrid *grid = Window->HOT470b->FilesG;
        const QPoint cell = grid->visualRect(grid->Model().index(row, 0)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

    tptest::RecordingOpener &Opener = tptest::RecordingOpener::Instance();
    tptest::AttachmentsSession Base;
    tptest::LoginDatabase &Db = Base.Db;
    tptest::TempDir &Files = Base.Files;
    QString Folder;
    QString Marker;
    std::unique_ptr<THOT470> Window;
};

TEST_F(HOT470DisplayTest, ADoubleClickHandsADocumentToTheOpenerAndNeverRunsAProgram)
{
    // Both may be run by their mode bits; the second is a script.
    const QByteArray notes = Attach(QStringLiteral("a jegyzet.txt"), QByteArray());
    Attach(QStringLiteral("b számla.pdf"), "#!/bin/sh\n");
    Show();
    tptest::MessageDialogAnswerer answerer;

    DoubleClickRow(0);
    EXPECT_EQ(Opener.WaitForFileNamed(QStringLiteral("a jegyzet.txt")), notes)
        << Opener.Handed().join(u'\n').toStdString();
    EXPECT_TRUE(answerer.Texts().isEmpty());

    DoubleClickRow(1);
    EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.Texts().isEmpty(); }));
    EXPECT_EQ(answerer.Texts(),
              QStringList({QStringLiteral("A \"b számla.pdf\" fájl program, ezért nem nyitható meg.")}));
    EXPECT_FALSE(QTest::qWaitFor([this] { return QFile::exists(Marker); }, 500)) << "an attachment was run";
    EXPECT_EQ(Opener.Handed().size(), 1);
}

// A damaged document (a scan cut short, bytes of no kind) is not opened,
// and the user is told that its content is not what its name says, not
// that it is a program.
TEST_F(HOT470DisplayTest, ADoubleClickOnADamagedDocumentSaysItsContentIsNotWhatItsNameSays)
{
    Files.Write(QStringLiteral("docs/SZLA/12/szkennelt számla.pdf"),
                QByteArray("\x13\x9A\xFE\x01\x77\x00\xC3\x88\x10\x42\xEE\x05", 12));
    Show();
    tptest::MessageDialogAnswerer answerer;
    answerer.SaveNextAs(QStringLiteral("hot470-damaged.png"));
    DoubleClickRow(0);
    EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.Texts().isEmpty(); }));
    EXPECT_EQ(answerer.Texts(),
              QStringList({QStringLiteral("A \"szkennelt számla.pdf\" fájl tartalma nem az, amire a neve utal, ezért "
                                          "nem nyitható meg.")}));
    EXPECT_EQ(answerer.Buttons(), QStringList({"OK"}));
    EXPECT_TRUE(Opener.Handed().isEmpty());
}

// A double click on a document whose copy takes long shows the wait over
// the window, which goes on painting; the opener gets the copy after. The
// copy here lasts until the wait dialog was seen on the screen.
TEST_F(HOT470DisplayTest, ADoubleClickShowsTheWaitWhileTheCopyIsMade)
{
    const QByteArray notes = Attach(QStringLiteral("a jegyzet.txt"), QByteArray());
    Show();
    std::atomic<bool> seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TWaitDlg *>(window); wait && wait->isVisible() && !seen) {
                EXPECT_EQ(wait->Info->Caption(), "A dokumentum megnyitása folyamatban, kérem, várjon...");
                EXPECT_TRUE(wait->isModal());
                EXPECT_EQ(Screen().Cursor(), crHourGlass);
                tptest::SaveScreenshot(wait, QStringLiteral("hot470-wait.png"));
                seen = true;
            }
    });
    look.start(20);
    TAttachmentFolder &folder = *Window->HOT470b->Folder;
    folder.Wait = [&seen](const QString &text, const std::function<void()> &work) {
        RunWithWait(text, [&seen, &work] {
            work();
            const QDeadlineTimer deadline(20000);
            while (!seen && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    };
    DoubleClickRow(0);
    look.stop();
    EXPECT_TRUE(seen) << "no wait was shown";
    EXPECT_EQ(Opener.WaitForFileNamed(QStringLiteral("a jegyzet.txt")), notes)
        << Opener.Handed().join(u'\n').toStdString();
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

// A file from an old archive, its name in Latin-2, and the files that copies
// leave: of a copy that may still run (its process runs, though its date is
// old; one whose process cannot be checked was written a moment ago), and
// of one that no copy will finish (its process is gone).
TEST_F(HOT470DisplayTest, TheListShowsEveryDocumentAndNoTemporaryFile)
{
    Files.Write(QStringLiteral("docs/SZLA/12/ajánlat.pdf"), "%PDF-1.4\n");
    const QByteArray folder = QFile::encodeName(Folder);
    const QByteArray running = QFile::encodeName(tptest::CopyTemporaryName(::getpid()));
    const QByteArray ended = QFile::encodeName(tptest::CopyTemporaryName(tptest::EndedProcess()));
    for (const QByteArray &name : {QByteArray("sz\xE1mla 2024.pdf"), QByteArray(".tp-0123456789abcdef.tmp"), running,
                                   ended}) {
        const int handle = ::open((folder + name).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(handle, 0);
        ::close(handle);
    }
    const timespec dayBefore[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 24 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + running).constData(), dayBefore, 0), 0);
    Show();
    const TDataSetModel &model = Window->HOT470b->FilesG->Model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data().toString() + model.index(row, 1).data().toString();
    EXPECT_EQ(shown, QStringList({"ajánlat.pdf", QStringLiteral("sz\uFFFDmla 2024.pdf")}));
    struct stat status {};
    EXPECT_EQ(::lstat((folder + ".tp-0123456789abcdef.tmp").constData(), &status), 0) << "a copy may still write it";
    EXPECT_EQ(::lstat((folder + running).constData(), &status), 0) << "its copy still runs";
    EXPECT_NE(::lstat((folder + ended).constData(), &status), 0) << "no copy will";
    tptest::SaveScreenshot(Window.get(), QStringLiteral("hot470-names.png"));
    // Qt's removal of the test's folder does not see this name.
    EXPECT_EQ(::unlink((folder + "sz\xE1mla 2024.pdf").constData()), 0);
}

TEST_F(HOT470DisplayTest, F1OpensTheWindowsHelpTopic)
{
    const QString topic = Files.Write(QStringLiteral("help/Morvane/HOT/HOT470.htm"), "<html></html>");
    Session().HelpDir = Files.File(QStringLiteral("help"));
    Application().SetHelpFile(QStringLiteral("Morvane.chm"));
    Show();
    tptest::MessageDialogAnswerer answerer;
    QTest::keyClick(Window.get(), Qt::Key_F1);
    EXPECT_TRUE(Opener.WaitFor(QUrl::fromLocalFile(topic))) << Opener.Handed().join(u'\n').toStdString();

    EXPECT_TRUE(answerer.Texts().isEmpty());

    // Without the topic's page the user is told (the message of "X10_HELP").
    ASSERT_TRUE(QFile::remove(topic));
    QTest::keyClick(Window.get(), Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.Texts().isEmpty(); }));
    EXPECT_EQ(answerer.Captions().size(), 1);
    EXPECT_EQ(Opener.Handed().size(), 1);
}

} // namespace
