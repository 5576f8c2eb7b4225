#include "tallyport/platform/sys/TerminationSignals.h"

#include "tallyport/platform/sys/AbruptEndCleanup.h"
#include "support/ChildProcess.h"
#include "support/SignalState.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
        EXPECT_TRUE(tptest::SignalTaken(program.ProcessId(), c.ignored)) << c.name;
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
    // Past the moment in which the same sender only repeats its request.
    QThread::msleep(3 * TerminationRepeatWindow.count());
    program.Signal(SIGINT);
    EXPECT_TRUE(program.EndedBy(SIGINT));
}

namespace {

// Sends the signal from a process of its own.
void SignalFromAnotherProcess(qint64 pid, int signal)
{
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -%1 %2").arg(signal).arg(pid)});
}

// A program on the library in its event loop: the application object closes
// it on a request. It takes a while to close (as a program that still writes
// its last data), so a second signal comes while it closes; it says
// "closing" then. Its exit code is 0 when it closed.
TP_CHILD_ENTRY(ClosingSlowly)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        tptest::Tell("closing");
        QThread::sleep(3);
    });
    QTimer::singleShot(0, [] { tptest::Tell("ready"); });
    return QCoreApplication::exec();
}

// The child entry started on a terminal of its own, as the program in the
// foreground of a terminal window: Ctrl+C typed there reaches it from the
// kernel, not from a process.
class OnATerminal {
public:
    explicit OnATerminal(const QStringList &command)
    {
        QList<QByteArray> arguments;
        for (const QString &argument : command)
            arguments.append(QFile::encodeName(argument));
        std::vector<char *> argv;
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        FPid = ::forkpty(&FTerminal, nullptr, nullptr, nullptr);
        if (FPid == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~OnATerminal()
    {
        if (FPid > 0 && ::waitpid(FPid, nullptr, WNOHANG) == 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FTerminal >= 0)
            ::close(FTerminal);
    }
    OnATerminal(const OnATerminal &) = delete;
    OnATerminal &operator=(const OnATerminal &) = delete;

    pid_t Pid() const { return FPid; }
    // Waits (a minute at most) for the line on the terminal.
    bool Says(const QByteArray &line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!FOutput.contains(line) && clock.elapsed() < 60000 && Read()) {
        }
        return FOutput.contains(line);
    }
    void Type(char key) { EXPECT_EQ(::write(FTerminal, &key, 1), 1); }
    // The program ended by the signal within five seconds.
    bool EndedBy(int signal)
    {
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (clock.elapsed() < 5000) {
            // Its output is read meanwhile: a full terminal would hold it.
            Read();
            if (::waitpid(FPid, &status, WNOHANG) == FPid) {
                FPid = -1;
                return WIFSIGNALED(status) && WTERMSIG(status) == signal;
            }
        }
        return false;
    }

private:
    // Reads what the program wrote within a tenth of a second; False once the terminal is closed.
    bool Read()
    {
        pollfd ready{FTerminal, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            return true;
        char buffer[256];
        const ssize_t size = ::read(FTerminal, buffer, sizeof buffer);
        if (size <= 0)
            return false;
        FOutput.append(buffer, size);
        return true;
    }

    pid_t FPid = -1;
    int FTerminal = -1;
    QByteArray FOutput;
};

} // namespace

// A request said twice by one process a moment apart (timeout(1) signals the
// program, then its process group) is one request: the program closes
// through its event loop. A second signal from another process, from the
// kernel or later is one of its own and ends the program at once.
TEST(TerminationSignals, OnlyTheSameProcessRepeatsARequestAndOnlyForAMoment)
{
    const struct {
        const char *how;
        std::function<void(qint64 pid)> second;
        bool closes;
    } cases[] = {
        {"the same process a few milliseconds later", [](qint64 pid) { ::kill(pid_t(pid), SIGTERM); }, true},
        {"the same process with the other signal", [](qint64 pid) { ::kill(pid_t(pid), SIGINT); }, true},
        {"another process a few milliseconds later", [](qint64 pid) { SignalFromAnotherProcess(pid, SIGTERM); },
         false},
        {"the same process after the moment",
         [](qint64 pid) {
             QThread::msleep(3 * TerminationRepeatWindow.count());
             ::kill(pid_t(pid), SIGTERM);
         },
         false},
    };
    for (const auto &c : cases) {
        tptest::RunningProgram program(tptest::ChildCommand(QStringLiteral("ClosingSlowly")));
        ASSERT_TRUE(program.Says("ready")) << c.how;
        program.Signal(SIGTERM);
        ASSERT_TRUE(tptest::SignalTaken(program.ProcessId(), SIGTERM)) << c.how;
        QThread::msleep(3);
        c.second(program.ProcessId());
        if (c.closes)
            EXPECT_EQ(program.Ended(), 0) << c.how;
        else
            EXPECT_TRUE(program.EndedBy(SIGTERM)) << c.how;
    }
}

TEST(TerminationSignals, CtrlCTypedTwiceEndsTheProgramAtOnce)
{
    OnATerminal program(tptest::ChildCommand(QStringLiteral("ClosingSlowly")));
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(program.Says("ready"));
    program.Type('\x03');
    // The terminal makes its signal in a while: it has come once the program closes.
    ASSERT_TRUE(program.Says("closing"));
    program.Type('\x03');
    EXPECT_TRUE(program.EndedBy(SIGINT));
}

// Registers the works of an abrupt end: one removes the file named first,
// one made and destroyed again would have removed the second; with "hang" one
// that never ends runs after them. "loop" runs the event loop, which closes the program on
// a request; else nothing closes it on one.
TP_CHILD_ENTRY(CleaningUp)
{
    const QByteArray kept = QFile::encodeName(arguments.value(0));
    const QByteArray released = QFile::encodeName(arguments.value(1));
    // Made first, it runs last.
    std::optional<TAbruptEndCleanup> hang;
    if (arguments.contains(QStringLiteral("hang")))
        hang.emplace([] { QThread::sleep(300); });
    TAbruptEndCleanup removeKept([kept] { ::unlink(kept.constData()); });
    std::optional<TAbruptEndCleanup> removeReleased(std::in_place, [released] { ::unlink(released.constData()); });
    removeReleased.reset();
    if (!arguments.contains(QStringLiteral("loop")))
        SetTerminationHandled(false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { QThread::sleep(30); });
    QTimer::singleShot(0, [] { tptest::Tell("ready"); });
    return QCoreApplication::exec();
}

// The program ends at once by the signal, and what its works undo goes
// first, but only the works still registered; a work that never ends keeps
// it for two seconds at most.
TEST(TerminationSignals, AnAbruptEndRunsTheWorksStillRegisteredFirst)
{
    const struct {
        const char *how;
        QStringList arguments;
        bool second;
    } cases[] = {
        {"a first signal that nothing closes the program on", {}, false},
        {"a second signal while the program closes", {QStringLiteral("loop")}, true},
        {"a work that never ends", {QStringLiteral("hang")}, false},
    };
    for (const auto &c : cases) {
        tptest::TempDir dir;
        const QString kept = dir.Write(QStringLiteral("kept"), "a lock");
        const QString released = dir.Write(QStringLiteral("released"), "a file no longer the program's");
        tptest::RunningProgram program(
            tptest::ChildCommand(QStringLiteral("CleaningUp"), QStringList{kept, released} + c.arguments));
        ASSERT_TRUE(program.Says("ready")) << c.how;
        program.Signal(SIGTERM);
        if (c.second) {
            ASSERT_TRUE(tptest::SignalTaken(program.ProcessId(), SIGTERM)) << c.how;
            QThread::msleep(3 * TerminationRepeatWindow.count());
            EXPECT_TRUE(QFile::exists(kept)) << c.how;
            program.Signal(SIGTERM);
        }
        EXPECT_TRUE(program.EndedBy(SIGTERM)) << c.how;
        EXPECT_FALSE(QFile::exists(kept)) << c.how;
        EXPECT_TRUE(QFile::exists(released)) << c.how;
    }
}
