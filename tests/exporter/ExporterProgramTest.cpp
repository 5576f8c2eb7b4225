#include "tallyport/exporter/ExporterProgram.h"

#include "InstalledProgram.h"
#include "LockFiles.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportLock.h"
#include "tallyport/exporter/fKonv.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "support/ChildProcess.h"
#include "support/PrivateServer.h"
#include "support/Server.h"
#include "support/SignalState.h"
#include "support/SilentServer.h"
#include "support/SuiteDatabases.h"
#include "support/TcpProxy.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

using namespace tp;

namespace {

const char *const Place = "'FRO', 12, null, null, 'I', 'I', 'I', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null";

// Set in a child that stops between the two renames of a pre-selection run.
std::atomic<bool> StopAfterTheFirstRename = false;

} // namespace

// The C library's rename, as the program calls it; in a child told so, the
// rename that gives the file of the chosen invoices its name says "renamed"
// and then never returns, as a program stopped right there.
extern "C" int rename(const char *from, const char *to)
{
    using TRename = int (*)(const char *, const char *);
    static const auto next = reinterpret_cast<TRename>(::dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    if (result == 0 && StopAfterTheFirstRename && QByteArray(to).endsWith("_választott.xml")) {
        tptest::Tell("renamed");
        QThread::sleep(300);
    }
    return result;
}

// The exporter installed in the folder (arguments: the folder, then what the
// user does), started there on 15 April 2024 as the program starts: "idle"
// leaves the window alone, "review" starts a pre-selection run up to its
// review, "run" starts a single-file run, "fetch" too, but it says "fetching"
// before it asks for a place's invoices and waits for "go" on its standard
// input; "finish" is "review" whose step, when "step" comes on its standard
// input, stops for good once the first of its two files has its name. It says
// "ready" on its standard output once it is there ("started" just before a
// run); "kilep" on its standard input presses the exit button,
// "hang" keeps the window busy for good (it says "hanging"), as a program
// that no longer gets to its messages.
TP_CHILD_ENTRY(Exporter)
{
    const QString folder = arguments.value(0);
    const QString mode = arguments.value(1);
    SetProgramPath(folder + QStringLiteral("/tallyport"));
    SetCommandLine({});
    SetClock([] { return QDateTime(QDate(2024, 4, 15), QTime(9, 0)); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char line[64] = {};
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(line).startsWith("hang")) {
            tptest::Tell("hanging");
            QThread::sleep(300);
        }
        auto *form = qobject_cast<TfMain *>(Application().MainForm());
        if (form && QByteArray(line).startsWith("kilep"))
            form->KilepBTN->click();
        if (form && QByteArray(line).startsWith("step"))
            form->fKonv->bKonvAdat2c->click();
    });
    QTimer::singleShot(0, [mode] {
        auto *form = qobject_cast<TfMain *>(Application().MainForm());
        if (!form)
            return;
        if (mode == QLatin1String("fetch")) {
            DM()->QTetel->BeforeOpen = [](TDataSet *) {
                tptest::Tell("fetching");
                char line[64] = {};
                [[maybe_unused]] const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
            };
        }
        StopAfterTheFirstRename = mode == QLatin1String("finish");
        form->cbValogatas->SetChecked(mode == QLatin1String("review") || mode == QLatin1String("finish"));
        if (mode != QLatin1String("idle")) {
            tptest::Tell("started");
            form->bKonvertalas->Click();
        }
        tptest::Tell("ready");
    });
    return RunExporterProgram();
}

namespace {

// The folder of an exporter: a suite database with one place and `invoices`
// invoices of it in March 2024, morvane.ini and the template. The database is
// closed for the program that the test starts there.
class Folder : public tptest::InstalledProgram {
public:
    explicit Folder(int invoices, const QString &server = QString())
        : InstalledProgram(
              [](const QString &path) {
                  tptest::BuildSuite(path, suitedb::Options{QStringLiteral("902"), true, true});
              },
              true, true, server)
    {
        Show();
        AddPlace(QString::fromUtf8(Place));
        if (invoices > 0)
            AddInvoices(12, "2024-03-20", invoices, 5000);
        Quit();
    }
    QString Chosen() const { return FDir.File(QStringLiteral("PTGSZLAH_240301_240331_választott.xml")); }
    QString All() const { return FDir.File(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml")); }
};

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExporterProgram, ATerminationSignalClosesTheIdleProgram)
{
    for (int signal : {SIGTERM, SIGINT}) {
        Folder folder(0);
        // The program itself, in the folder: it finds morvane.ini beside itself.
        const QString program = folder.FDir.File(QStringLiteral("tallyport"));
        ASSERT_TRUE(tptest::PlaceProgram(QStringLiteral(TP_TALLYPORT_PROGRAM), program));
        tptest::RunningProgram started({program});
        ASSERT_TRUE(started.WaitForEngine());
        // The connection is open and the window shown: the program sits in its message loop.
        QThread::msleep(1000);
        started.Signal(signal);
        EXPECT_EQ(started.Ended(), 0) << signal;
    }
}

// It connects before its first window; the server accepts the connection and never answers.
TEST(ExporterProgram, ATerminationSignalWhileItConnectsToAServerThatNeverAnswersEndsIt)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    tptest::TempDir dir;
    dir.Write(QStringLiteral("morvane.ini"),
              "[DBPATH]\r\nPATH=" + silent.Address().toUtf8() + ":" + dir.File(QStringLiteral("suite.fdb")).toUtf8() + "\r\n");
    const QString program = dir.File(QStringLiteral("tallyport"));
    ASSERT_TRUE(tptest::PlaceProgram(QStringLiteral(TP_TALLYPORT_PROGRAM), program));
    tptest::RunningProgram started({program});
    ASSERT_TRUE(silent.WaitForClients());
    started.Signal(SIGTERM);
    // It could not connect, and says so with its exit code.
    EXPECT_EQ(started.Ended(), 1);
}

TEST(ExporterProgram, ATerminationSignalCancelsAReviewAndRemovesItsFiles)
{
    Folder folder(4);
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");
    tptest::RunningProgram started(tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("review")}));
    ASSERT_TRUE(started.Says("ready"));
    ASSERT_EQ(folder.RunFiles().size(), 4);
    started.Signal(SIGTERM);
    EXPECT_EQ(started.Ended(), 0);
    EXPECT_EQ(folder.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(folder.All()), "earlier");
    EXPECT_FALSE(QFile::exists(folder.Chosen()));
}

TEST(ExporterProgram, ATerminationSignalCancelsARunningExport)
{
    Folder folder(5000);
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    tptest::RunningProgram started(tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("run")}));
    ASSERT_TRUE(started.Says("started"));
    // The run has made its file.
    QElapsedTimer clock;
    clock.start();
    while (folder.RunFiles().isEmpty() && clock.elapsed() < 30000)
        QThread::msleep(2);
    ASSERT_FALSE(folder.RunFiles().isEmpty());
    started.Signal(SIGTERM);
    EXPECT_EQ(started.Ended(), 0);
    EXPECT_EQ(folder.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(folder.Output()), "earlier");
}

TEST(ExporterProgram, TheExitButtonDuringAReviewLeavesNoFile)
{
    Folder folder(4);
    tptest::RunningProgram started(tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("review")}));
    ASSERT_TRUE(started.Says("ready"));
    ASSERT_EQ(folder.RunFiles().size(), 4);
    started.Type("kilep");
    EXPECT_EQ(started.Ended(), 0);
    EXPECT_EQ(folder.RunFiles(), QStringList());
    EXPECT_FALSE(QFile::exists(folder.All()));
}

TEST(ExporterProgram, TheExitButtonDuringAReviewWhoseServerStoppedEndsCleanly)
{
    if (!tptest::PrivateServer::Available())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
    tptest::PrivateServer server;
    Folder folder(4, server.Address());
    tptest::RunningProgram started(tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("review")}));
    ASSERT_TRUE(started.Says("ready"));
    ASSERT_EQ(folder.RunFiles().size(), 4);
    server.Stop();
    started.Type("kilep");
    EXPECT_EQ(started.Ended(), 0);
    EXPECT_EQ(folder.RunFiles(), QStringList());
}

namespace {

// A request the program does not get to (its window is busy, its server
// does not answer), then, seconds later, a second signal: the program ends at
// once by it.
void EndStuck(tptest::RunningProgram &program)
{
    program.Signal(SIGTERM);
    ASSERT_TRUE(tptest::SignalTaken(program.ProcessId(), SIGTERM));
    // Past the moment in which a repeat from this sender counts as the same request.
    QThread::msleep(3 * tp::TerminationRepeatWindow.count());
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.EndedBy(SIGTERM));
}

} // namespace

// A review whose window no longer gets to its messages: the second signal
// takes the run's temporary files and its own lock with the program, and
// leaves the lock that another run took over meanwhile (this computer slept
// past the stale time) as that run has it.
TEST(ExporterProgram, ASecondSignalEndsAStuckReviewAndTakesOnlyItsOwnFilesWithIt)
{
    Folder folder(4);
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");
    tptest::RunningProgram started(
        tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("review")}));
    ASSERT_TRUE(started.Says("ready"));
    ASSERT_EQ(folder.RunFiles().size(), 4);
    const QString lock = folder.All() + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::remove(lock));
    TExportLock other(lock, tptest::OtherWorkstation(QStringLiteral("RECEPCIO2")));
    ASSERT_EQ(other.TryLock(), TExportLock::TResult::Taken);
    const QByteArray others = ReadAll(lock);
    started.Type("hang");
    ASSERT_TRUE(started.Says("hanging"));
    EndStuck(started);
    EXPECT_EQ(folder.RunFiles(), QStringList{QFileInfo(lock).fileName()});
    EXPECT_EQ(ReadAll(lock), others);
    EXPECT_TRUE(other.StillHeld());
    EXPECT_EQ(ReadAll(folder.All()), "earlier");
    EXPECT_FALSE(QFile::exists(folder.Chosen()));
}

// A run on a place whose invoices never come: the server stops answering as
// the run asks for them, and the run waits, so the first signal cannot end
// it. The second takes the run's temporary file and lock with the program.
TEST(ExporterProgram, ASecondSignalEndsARunStuckOnASlowPlaceAndTakesItsFilesWithIt)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird server";
    Folder folder(4, tptest::ServerAddress());
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    tptest::TcpProxy relay(tptest::ServerAddress());
    ASSERT_NE(relay.Port(), 0);
    folder.WriteFile(QStringLiteral("morvane.ini"),
                     "[DBPATH]\r\nPATH=" + relay.Address().toUtf8() + ':' + folder.FDir.File("suite.fdb").toUtf8() + "\r\n");
    tptest::RunningProgram started(
        tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("fetch")}));
    ASSERT_TRUE(started.Says("fetching"));
    relay.Hold();
    started.Type("go");
    const QStringList files = folder.RunFiles();
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    EndStuck(started);
    EXPECT_EQ(folder.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(folder.Output()), "earlier");
}

// A review finished by its step, ended at once by a second signal between its
// files' two renames: the second file takes its name too, so the pair is of
// one run, and nothing else of the run stays.
TEST(ExporterProgram, ASecondSignalBetweenTheRenamesLeavesBothFilesOfOneRun)
{
    Folder folder(4);
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_választott.xml"), "earlier");
    folder.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");
    tptest::RunningProgram started(
        tptest::ChildCommand(QStringLiteral("Exporter"), {folder.FDir.Path(), QStringLiteral("finish")}));
    ASSERT_TRUE(started.Says("ready"));
    started.Type("step");
    ASSERT_TRUE(started.Says("renamed"));
    EndStuck(started);
    const QByteArray chosen = ReadAll(folder.Chosen());
    EXPECT_TRUE(chosen.endsWith("</nyomtatvanyok>\r\n")) << chosen.right(200).toStdString();
    EXPECT_EQ(ReadAll(folder.All()), chosen);
    EXPECT_EQ(folder.RunFiles(), QStringList());
}
