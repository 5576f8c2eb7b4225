#include "tallyport/platform/sys/ChildStart.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/SharedSuiteDatabase.h"
#include "support/SignalState.h"
#include "support/StayingViewer.h"
#include "support/TempDir.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tp;

namespace {

// From here on this process and its children find no close_range, as on a
// kernel older than 5.9: the call fails with ENOSYS.
bool WithoutCloseRange()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0
           && ::close_range(~0U - 1, ~0U, 0) != 0 && errno == ENOSYS;
}

} // namespace

// A program on an embedded database: attaches it, starts the viewer (the
// second argument) in the way the third names on the file the fourth names,
// says so and ends when told.
TP_CHILD_ENTRY(StartWhileAttached)
{
    const QString how = arguments.value(2);
    if (how.endsWith(QStringLiteral("without close_range")) && !WithoutCloseRange()) {
        tptest::Tell("no seccomp");
        return 0;
    }
    TIBDatabase db;
    suitedb::Connect(db, arguments.value(0));
    const QString viewer = arguments.value(1);
    const QString document = arguments.value(3);
    std::unique_ptr<QProcess> process;
    if (how.startsWith(QStringLiteral("StartProgram"))) {
        if (!StartProgram(viewer, u'"' + document + u'"').Succeeded())
            return 1;
    } else if (how == QStringLiteral("QProcess::start")) {
        process = std::make_unique<QProcess>();
        StartWithDefaultTerminationSignals(*process);
        process->start(viewer, {document});
        if (!process->waitForStarted())
            return 1;
    } else if (::fork() == 0) {
        const QByteArray program = QFile::encodeName(viewer);
        const QByteArray argument = QFile::encodeName(document);
        ::execl(program.constData(), program.constData(), argument.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    tptest::Tell("started");
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
    if (process) {
        process->kill();
        process->waitForFinished();
    }
    return 0;
}

// A way a program starts a child, and whether it is one of the library's own.
struct TStart {
    const char *How;
    bool Library;
};

void PrintTo(const TStart &start, std::ostream *out)
{
    *out << start.How;
}

// The embedded engine leaves the database file and its own lock files open
// across exec. A child the library starts holds none of them, and the program
// can open the database again while the child stays; a child of the
// program's own fork() keeps what it was given, the database with it.
using AChildStarted = tptest::SharedSuiteDatabase<TStart>;

TEST_P(AChildStarted, HoldsTheDatabasesFilesOnlyWhenTheProgramForkedItItself)
{
    const TStart start = GetParam();
    tptest::StayingViewer viewer;
    tptest::RunningProgram program(
        tptest::ChildCommand(QStringLiteral("StartWhileAttached"),
                             {Database(), viewer.Program(), QString::fromLatin1(start.How),
                              Dir->File(QStringLiteral("számla.pdf"))}));
    ASSERT_TRUE(program.Says("started") || program.Output() == "no seccomp\n");
    if (program.Output() == "no seccomp\n")
        GTEST_SKIP() << "no filter of system calls here";
    ASSERT_TRUE(viewer.WaitUntilOpen());
    const QMap<int, QString> held = viewer.Descriptors();
    const std::string shown = tptest::Listing(held).toStdString();
    if (start.Library)
        EXPECT_EQ(held.keys(), QList<int>({0, 1, 2})) << shown;
    else
        EXPECT_TRUE(held.values().contains(Database())) << shown;
    program.Type("end");
    EXPECT_EQ(program.Ended(), 0);
    EXPECT_EQ(tptest::FreeToLock(Database()), start.Library);
    EXPECT_TRUE(viewer.End());
}

INSTANTIATE_TEST_SUITE_P(ChildStart, AChildStarted,
                         ::testing::Values(TStart{"StartProgram", true}, TStart{"QProcess::start", true},
                                           TStart{"StartProgram without close_range", true},
                                           TStart{"fork", false}));

namespace {

// Whether a child forked on this thread finds the descriptor open once it
// runs its program.
bool ForkedChildKeeps(int descriptor)
{
    const QByteArray test = "[ -e /proc/self/fd/" + QByteArray::number(descriptor) + " ]";
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", test.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ForkedOnAnotherThreadKeeps(int descriptor)
{
    bool keeps = false;
    std::thread other([&] { keeps = ForkedChildKeeps(descriptor); });
    other.join();
    return keeps;
}

} // namespace

// A start of the library's own is the thread's while it lasts: the program's
// own children, before, after, meanwhile on another thread, keep what they
// are given.
TEST(ChildStart, OnlyTheStartingThreadsChildrenLoseTheDescriptors)
{
    const int given = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(given, 0);
    const TScopeGuard closeGiven([given] { ::close(given); });
    EXPECT_TRUE(ForkedChildKeeps(given)) << "before";
    {
        const TChildStart start;
        EXPECT_FALSE(ForkedChildKeeps(given)) << "during";
        EXPECT_TRUE(ForkedOnAnotherThreadKeeps(given)) << "on another thread during";
        {
            const TChildStart second;
            EXPECT_FALSE(ForkedChildKeeps(given)) << "during a second";
        }
        EXPECT_FALSE(ForkedChildKeeps(given)) << "after the second, during the first";
    }
    EXPECT_TRUE(ForkedChildKeeps(given)) << "after";
}

// QProcess learns of a failed exec through a pipe of its own, which the
// child keeps until its exec: a program that cannot be started is told so.
TEST(ChildStart, AProgramThatCannotRunIsReportedAsNotStarted)
{
    tptest::TempDir dir;
    const QString missing = dir.File(QStringLiteral("nincs"));
    const QString notRunnable = dir.Write(QStringLiteral("szöveg"), "Tisztelt Cím!\n");
    for (const QString &program : {missing, notRunnable}) {
        const TShellResult started = StartProgram(program, QString());
        EXPECT_TRUE(started.Error.startsWith(QStringLiteral("A \"%1\" program nem indítható el: ").arg(program)))
            << started.Error.toStdString();
        QProcess process;
        StartWithDefaultTerminationSignals(process);
        process.start(program, {});
        EXPECT_FALSE(process.waitForStarted(5000)) << program.toStdString();
        EXPECT_EQ(process.error(), QProcess::FailedToStart) << program.toStdString();
    }
}

namespace {

// The descriptors of a child started so, and its mask of blocked signals.
struct TChildState {
    QList<int> Descriptors;
    quint64 Blocked = 0;
};

TChildState StateOf(QProcess &process)
{
    // The mask is read by the shell's own commands before it starts one: a
    // shell that waits for a command it started holds signals back meanwhile.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("while read -r l; do case $l in SigBlk:*) echo \"$l\";; esac; "
                                                        "done < /proc/$$/status; ls /proc/$$/fd")});
    EXPECT_TRUE(process.waitForFinished(10000));
    TChildState state;
    const QByteArray output = process.readAllStandardOutput();
    state.Blocked = tptest::SignalMask(output, "SigBlk:");
    for (const QByteArray &line : output.split('\n')) {
        bool number = false;
        const int descriptor = line.toInt(&number);
        if (number)
            state.Descriptors << descriptor;
    }
    return state;
}

} // namespace

// A program passes a descriptor to the child with a modifier of its own, set
// before the library's start or after it: both run, the program's after the
// library's, so the child has the descriptor passed and no other of the
// program's, with the termination signals as the program was started.
TEST(ChildStart, AModifierOfTheProgramsOwnRunsAfterTheLibrarysWhicheverWasSetFirst)
{
    const int passed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int other = ::open("/dev/null", O_RDONLY);
    const TScopeGuard closed([passed, other] {
        ::close(passed);
        ::close(other);
    });
    ASSERT_GE(passed, 0);
    ASSERT_GE(other, 0);
    for (const bool programsFirst : {true, false}) {
        SCOPED_TRACE(programsFirst ? "the program's modifier set first" : "the library's start set first");
        QProcess process;
        const auto passing = [passed] { ::fcntl(passed, F_SETFD, 0); };
        if (programsFirst)
            process.setChildProcessModifier(passing);
        StartWithDefaultTerminationSignals(process);
        if (!programsFirst)
            process.setChildProcessModifier(passing);
        const TChildState child = StateOf(process);
        EXPECT_TRUE(child.Descriptors.contains(passed));
        EXPECT_FALSE(child.Descriptors.contains(other));
        EXPECT_EQ(child.Blocked & tptest::TerminationBits(), 0U);
        // Started again, it is started the same way.
        const TChildState again = StateOf(process);
        EXPECT_TRUE(again.Descriptors.contains(passed));
        EXPECT_FALSE(again.Descriptors.contains(other));
    }
}

namespace {

// A program's own handler of links of a scheme (QDesktopServices): it forks a
// child and passes it a descriptor, which the child looks for once it runs
// its program.
class TForkingLinkHandler : public QObject {
    Q_OBJECT
public:
    explicit TForkingLinkHandler(int passed) : FPassed(passed) {}
    // Whether the child found it; unset until a link came.
    std::optional<bool> Kept;

public slots:
    void Open(const QUrl &) { Kept = ForkedChildKeeps(FPassed); }

private:
    int FPassed;
};

} // namespace

// A link that the program's own handler opens is the program's business: the
// child it forks keeps the descriptor it is given.
TEST(ChildStart, AChildThatTheProgramsLinkHandlerForksKeepsWhatItIsGiven)
{
    const int given = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(given, 0);
    const TScopeGuard closeGiven([given] { ::close(given); });
    TForkingLinkHandler handler(given);
    QDesktopServices::setUrlHandler(QStringLiteral("tallyport-test"), &handler, "Open");
    const TScopeGuard unset([] { QDesktopServices::unsetUrlHandler(QStringLiteral("tallyport-test")); });
    const TShellHandler previous = SetShellHandler({});
    const TScopeGuard restored([&previous] { SetShellHandler(previous); });
    EXPECT_TRUE(OpenLink(QStringLiteral("tallyport-test:szamla")).Succeeded());
    ASSERT_TRUE(handler.Kept.has_value());
    EXPECT_TRUE(*handler.Kept);
}

#include "ChildStartTest.moc"
