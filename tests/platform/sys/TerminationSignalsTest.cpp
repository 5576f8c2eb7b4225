#include "platform/sys/TerminationSignals.h"

#include "support/ChildProcess.h"
#include "support/SignalState.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tp;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TerminationSignals, EveryThreadHoldsThemBackThoseStartedLaterToo)
{
    std::atomic<bool> done{false};
    std::thread later([&done] {
        while (!done)
            QThread::msleep(5);
    });
    QThread *qtThread = QThread::create([&done] {
        while (!done)
            QThread::msleep(5);
    });
    qtThread->start();
    const QList<QByteArray> threads = tptest::ThreadStatuses();
    EXPECT_GE(threads.size(), 3);
    for (const QByteArray &status : threads)
        EXPECT_EQ(tptest::SignalMask(status, "SigBlk:") & tptest::TerminationBits(), tptest::TerminationBits())
            << status.constData();
    done = true;
    later.join();
    qtThread->wait();
    delete qtThread;
}

// The command as a shell runs it with the signals named (as its trap
// command names them) ignored: the program starts with them so.
QStringList Ignoring(const QString &signalNames, const QStringList &command)
{
    return QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("trap '' %1; exec \"$@\"").arg(signalNames), QStringLiteral("sh")}
        + command;
}

// Starts a child in each way a program does, into the folder named; each
// writes its own signal state, as a program started that way finds it, to a
// file named after the way. The program's own state goes beside them.
TP_CHILD_ENTRY(StartChildren)
{
    const QDir folder(arguments.value(0));
    const QString program = QStringLiteral("cat");
    const QStringList status{QStringLiteral("/proc/self/status")};
    QFile self(folder.filePath(QStringLiteral("self")));
    if (!self.open(QIODevice::WriteOnly) || self.write(ReadAll(QStringLiteral("/proc/self/status"))) <= 0)
        return 1;
    self.close();
    {
        QProcess process;
        StartWithDefaultTerminationSignals(process);
        process.setStandardOutputFile(folder.filePath(QStringLiteral("QProcess::start")));
        process.start(program, status);
        process.waitForFinished();
    }
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(status);
        process.setStandardOutputFile(folder.filePath(QStringLiteral("QProcess::startDetached")));
        process.startDetached();
    }
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("fork and exec")));
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::execlp("cat", "cat", "/proc/self/status", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::waitpid(child, nullptr, 0);
    return 0;
}

// A program started with a signal ignored keeps it so, and so do its children;
// the others they get unblocked and at their default.
TEST(TerminationSignals, ChildrenStartWithThemAsTheProgramWasGivenThem)
{
    const quint64 sigint = quint64(1) << (SIGINT - 1);
    const struct {
        const char *how;
        QString ignored;
        quint64 bits;
    } starts[] = {
        {"as usual", QString(), 0},
        {"in the background of a shell", QStringLiteral("INT"), sigint},
        {"with both ignored", QStringLiteral("TERM INT"), tptest::TerminationBits()},
    };
    for (const auto &start : starts) {
        tptest::TempDir dir;
        const QStringList command = tptest::ChildCommand(QStringLiteral("StartChildren"), {dir.Path()});
        tptest::RunningProgram program(start.ignored.isEmpty() ? command : Ignoring(start.ignored, command));
        ASSERT_EQ(program.Ended(), 0) << start.how;
        const QByteArray self = ReadAll(dir.File(QStringLiteral("self")));
        EXPECT_EQ(tptest::SignalMask(self, "SigIgn:") & tptest::TerminationBits(), start.bits) << start.how;
        for (const char *child : {"QProcess::start", "QProcess::startDetached", "fork and exec"}) {
            const QString record = dir.File(QString::fromLatin1(child));
            // The last line read below stands after the other two.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ReadAll(record).contains("\nSigCgt:"); }, 10000))
                << start.how << ", " << child;
            const QByteArray status = ReadAll(record);
            EXPECT_EQ(tptest::SignalMask(status, "SigBlk:") & tptest::TerminationBits(), 0u)
                << start.how << ", " << child;
            EXPECT_EQ(tptest::SignalMask(status, "SigIgn:") & tptest::TerminationBits(), start.bits)
                << start.how << ", " << child;
        }
    }
}

// Nothing closes the program on a request once its application object is gone.
TP_CHILD_ENTRY(Unhandled)
{
    SetTerminationHandled(false);
    tptest::Tell("ready");
    QThread::sleep(60);
    return 0;
}

TEST(TerminationSignals, AFirstSignalEndsAProgramThatNothingClosesOnIt)
{
    for (int signal : {SIGTERM, SIGINT}) {
        tptest::RunningProgram program(tptest::ChildCommand(QStringLiteral("Unhandled")));
        ASSERT_TRUE(program.Says("ready"));
        program.Signal(signal);
        EXPECT_TRUE(program.EndedBy(signal)) << signal;
    }
}

// Busy on its user-interface thread: it never gets to close itself.
TP_CHILD_ENTRY(Busy)
{
    tptest::Tell("ready");
    const QDeadlineTimer deadline(60000);
    while (!TerminationRequested() && !deadline.hasExpired()) {
    }
    tptest::Tell("requested");
    while (!deadline.hasExpired()) {
    }
    return 0;
}

// Started with one of the two ignored, a program that nothing closes on a
// request lets that one go and ends by the other.
TEST(TerminationSignals, AProgramStartedWithASignalIgnoredIsNotEndedByIt)
{
    const struct {
        const char *name;
        int ignored;
        int other;
    } cases[] = {{"TERM", SIGTERM, SIGINT}, {"INT", SIGINT, SIGTERM}};
    for (const auto &c : cases) {
        tptest::RunningProgram program(
            Ignoring(QString::fromLatin1(c.name), tptest::ChildCommand(QStringLiteral("Unhandled"))));
        ASSERT_TRUE(program.Says("ready")) << c.name;
        program.Signal(c.ignored);
        // Taken from the process's pending signals before the other comes,
        // which would be taken first when the two wait together.
        const QString status = QStringLiteral("/proc/%1/status").arg(program.ProcessId());
        const quint64 bit = quint64(1) << (c.ignored - 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QByteArray text = ReadAll(status);
                return text.isEmpty() || (tptest::SignalMask(text, "ShdPnd:") & bit) == 0;
            },
            5000))
            << c.name;
        program.Signal(c.other);
        EXPECT_TRUE(program.EndedBy(c.other)) << c.name;
    }
}

TEST(TerminationSignals, ASecondSignalEndsABusyProgramAtOnce)
{
    tptest::RunningProgram program(tptest::ChildCommand(QStringLiteral("Busy")));
    ASSERT_TRUE(program.Says("ready"));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Says("requested"));
    program.Signal(SIGINT);
    EXPECT_TRUE(program.EndedBy(SIGINT));
}
