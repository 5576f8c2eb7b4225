#include "tallyport/platform/db/IBAttachWait.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBServerProperties.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/EmbeddedDatabase.h"
#include "support/LoopbackListener.h"
#include "support/Server.h"
#include "support/SignalState.h"
#include "support/SilentServer.h"
#include "support/TcpProxy.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ios>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tp;

namespace {

QStringList Sysdba(const QString &password)
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password};
}

// Attachments to the database of other connections than this one.
int OtherAttachments(TIBDatabase &db)
{
    return suitedb::SelectValue(db, QStringLiteral("select count(*) from mon$attachments where mon$attachment_id "
                                                   "<> current_connection and mon$remote_protocol is not null"))
        .AsInteger();
}

} // namespace

// The process's first attach goes through a relay that holds the server's
// answer until the test has signalled; then the relay lets it through.
TP_CHILD_ENTRY(SlowFirstAttach)
{
    const QString server = arguments.value(0);
    const QString file = arguments.value(1);
    const QStringList login = Sysdba(arguments.value(2));
    tptest::TcpProxy relay(server);
    relay.Hold();
    std::thread held([&relay] {
        const QDeadlineTimer deadline(30000);
        while (relay.Clients() == 0 && !deadline.hasExpired())
            QThread::msleep(5);
        tptest::Tell("held");
    });
    TIBDatabase first;
    first.SetDatabaseName(relay.Address() + QLatin1Char(':') + file);
    first.SetParams(login);
    try {
        first.Open();
        tptest::Tell("attached");
    } catch (const EAbort &) {
        tptest::Tell("given up");
    }
    held.join();
    if (!TerminationRequested())
        return 2;
    ForgetTerminationRequest();
    relay.Release();
    TIBDatabase again;
    again.SetDatabaseName(server + QLatin1Char(':') + file);
    again.SetParams(login);
    again.Open();
    tptest::Tell("attached again");
    // The attach let go of gets its answer now, and lets its connection go:
    // first its relayed connection ends, then the server forgets it.
    const QDeadlineTimer deadline(30000);
    while (relay.Connected() > 0 && !deadline.hasExpired())
        QThread::msleep(20);
    while (OtherAttachments(again) > 0 && !deadline.hasExpired())
        QThread::msleep(20);
    tptest::Tell(OtherAttachments(again) == 0 ? "released" : "kept");
    return 0;
}

TEST(IBAttachWait, ASignalDuringTheFirstAttachGivesItUpAndLeavesTheClientLibraryUsable)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    tptest::TempDir dir;
    const QString file = dir.File(QStringLiteral("first.fdb"));
    {
        TIBDatabase db;
        db.SetDatabaseName(server + QLatin1Char(':') + file);
        db.SetParams(Sysdba(tptest::SysdbaPassword()));
        db.CreateDatabase();
    }
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("SlowFirstAttach"), {server, file, tptest::SysdbaPassword()}));
    ASSERT_TRUE(child.Says("held"));
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.Says("given up")) << child.Output().constData();
    EXPECT_TRUE(child.Says("attached again")) << child.Output().constData();
    EXPECT_TRUE(child.Says("released")) << child.Output().constData();
    EXPECT_EQ(child.Ended(), 0);
}

namespace {

// An attach to `database` on a thread of its own is let go of once `waiting`
// says it waits (asked for half a minute at most): the thread gets on at
// once, and the program ends while the attach still waits.
int LetAnAttachGo(const QString &database, const std::function<bool()> &waiting)
{
    const auto canceller = std::make_shared<TIBAttachCanceller>();
    bool gaveUp = false;
    std::thread attaching([&] {
        const TIBAttachWait wait(canceller);
        try {
            TIBDatabase db;
            db.SetDatabaseName(database);
            db.Open();
        } catch (const EAbort &) {
            gaveUp = true;
        }
    });
    const QDeadlineTimer deadline(30000);
    while (!waiting() && !deadline.hasExpired())
        QThread::msleep(5);
    const bool waited = waiting();
    QElapsedTimer clock;
    clock.start();
    canceller->Cancel();
    attaching.join();
    if (!waited)
        return 2;
    if (!gaveUp || clock.elapsed() > 3000)
        return 3;
    tptest::Tell("let go");
    return 0;
}

// ... to a server that accepts the connection and never answers.
int LetAnAttachGo()
{
    // It outlasts the program: the attach let go of still waits for an answer when the program ends.
    const auto *silent = new tptest::SilentServer;
    return LetAnAttachGo(silent->Address() + QStringLiteral(":/nowhere/x.fdb"),
                         [silent] { return silent->Clients() > 0; });
}

// Exit work of the program's own: an exit handler, a static object's
// destructor and a file whose 28 bytes wait in its buffer.
void LeaveExitWork(const QString &path)
{
    static std::ofstream file(path.toStdString());
    file << "twenty-eight bytes, buffered";
    std::atexit([] { tptest::Tell("exit handler"); });
    struct TSaysGoodbye {
        ~TSaysGoodbye() { tptest::Tell("static destructor"); }
    };
    static const TSaysGoodbye goodbye;
}

// The client library's clean-up at exit says so when it has run to its end.
void SayWhenTheClientLibraryHasShutDown()
{
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(
        status,
        [](const int, const int, void *) {
            tptest::Tell("client library shut down");
            return 0;
        },
        fb_shut_finish, nullptr);
}

// Some thread of the process is blocked in the system call `number`.
bool SomeThreadWaitsIn(long number)
{
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(threads.begin(), threads.end(), [number](const QString &thread) {
        QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
        return call.open(QIODevice::ReadOnly) && call.readAll().startsWith(QByteArray::number(number) + ' ');
    });
}

// The program, which has let its attaches go, ends within two seconds, and
// only the attaches' own connections were ended: the client library's
// clean-up ran to its end.
void ExpectItEndsAtOnceAndCleanly(tptest::RunningProgram &child)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(child.Says("client library shut down")) << child.Output().constData();
}

} // namespace

TP_CHILD_ENTRY(LetGoAtExit)
{
    return LetAnAttachGo();
}

TEST(IBAttachWait, AnAttachLetGoOfNeitherHoldsItsThreadNorTheProgramsEnd)
{
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("LetGoAtExit")));
    EXPECT_TRUE(child.Says("let go"));
    EXPECT_EQ(child.Ended(), 0);
}

// A program with exit work of its own lets an attach go and ends while the
// attach still waits for its answer.
TP_CHILD_ENTRY(ExitWorkWhileLetGo)
{
    LeaveExitWork(arguments.value(0));
    SayWhenTheClientLibraryHasShutDown();
    return LetAnAttachGo();
}

TEST(IBAttachWait, AProgramEndingWhileAnAttachItLetGoOfRunsDoesItsOwnExitWorkAndEndsAtOnce)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("buffered.txt"));
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("ExitWorkWhileLetGo"), {path}));
    ASSERT_TRUE(child.Says("let go"));
    ExpectItEndsAtOnceAndCleanly(child);
    EXPECT_TRUE(child.Says("exit handler")) << child.Output().constData();
    EXPECT_TRUE(child.Says("static destructor")) << child.Output().constData();
    EXPECT_EQ(QFileInfo(path).size(), 28);
}

// A program lets two attaches go, one after the other, and ends while both still wait.
TP_CHILD_ENTRY(TwoLetGoAtExit)
{
    SayWhenTheClientLibraryHasShutDown();
    const int first = LetAnAttachGo();
    return first != 0 ? first : LetAnAttachGo();
}

// A program ends while a thread of its own still waits for its attach to a
// server that never answers: nobody gave the attach up, or the thread has not
// been scheduled since its canceller was cancelled (a login cancelled as the
// program ends, on a loaded computer).
TP_CHILD_ENTRY(EndWhileAThreadWaitsForItsAttach)
{
    SayWhenTheClientLibraryHasShutDown();
    // Both outlast the program.
    const auto *silent = new tptest::SilentServer;
    std::thread([silent] {
        try {
            TIBDatabase db;
            db.SetDatabaseName(silent->Address() + QStringLiteral(":/nowhere/x.fdb"));
            db.Open();
        } catch (const Exception &) {
        }
    }).detach();
    const QDeadlineTimer deadline(30000);
    while (silent->Clients() == 0 && !deadline.hasExpired())
        QThread::msleep(5);
    if (silent->Clients() == 0)
        return 2;
    tptest::Tell("waiting");
    return 0;
}

namespace {

// A server on 127.0.0.1 whose queue of connections is full: it takes no
// more, and a client's connect waits for it. Its address, "127.0.0.1/port".
QString FullServer()
{
    int port = 0;
    const int listener = tptest::ListenOnLoopback(port);
    if (listener < 0 || ::listen(listener, 0) != 0)
        return QString();
    // The queue holds one; the others wait, as a client would, and are never ended.
    for (int queued = 0; queued < 3; ++queued) {
        const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(waiting, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    return QStringLiteral("127.0.0.1/%1").arg(port);
}

} // namespace

// The attach is let go while its connect waits for a server that takes no
// connection (behind a dead network path it would wait the same).
TP_CHILD_ENTRY(LetGoWhileConnecting)
{
    SayWhenTheClientLibraryHasShutDown();
    const QString server = FullServer();
    if (server.isEmpty())
        return 2;
    return LetAnAttachGo(server + QStringLiteral(":/nowhere/x.fdb"), [] { return SomeThreadWaitsIn(SYS_connect); });
}

TEST(IBAttachWait, AProgramEndsAtOnceWhileAttachesItLetGoOfWaitForTheirServers)
{
    const struct {
        const char *entry;
        QByteArray said;
    } cases[] = {{"TwoLetGoAtExit", "let go\nlet go"},
                 {"LetGoWhileConnecting", "let go"},
                 {"EndWhileAThreadWaitsForItsAttach", "waiting"}};
    for (const auto &[entry, said] : cases) {
        SCOPED_TRACE(entry);
        tptest::RunningProgram child(tptest::ChildCommand(QString::fromLatin1(entry)));
        ASSERT_TRUE(child.Says(said)) << child.Output().constData();
        ExpectItEndsAtOnceAndCleanly(child);
    }
}

namespace {

// More bytes than a socket's output buffer holds (4 KB), so the last of them
// are written by the flush at exit.
constexpr std::size_t BufferedOutput = 66893;

// What `socket` brings until its other end is closed (half a minute at most).
QByteArray ReadToTheEnd(int socket)
{
    QByteArray read;
    const QDeadlineTimer deadline(30000);
    char buffer[16384];
    while (!deadline.hasExpired()) {
        pollfd entry{socket, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0)
            continue;
        const ssize_t got = ::read(socket, buffer, sizeof buffer);
        if (got <= 0)
            break;
        read.append(buffer, got);
    }
    return read;
}

} // namespace

// A program lets an attach go, and ends with its last output still in its
// buffer, which only the C library's flush at the very end writes: the end of
// the C++ streams does not flush the C library's once they are not tied.
TP_CHILD_ENTRY(LetGoWithOutputBuffered)
{
    std::ios_base::sync_with_stdio(false);
    const int result = LetAnAttachGo();
    const std::string output(BufferedOutput, 'x');
    std::fwrite(output.data(), 1, output.size(), stdout);
    return result;
}

// Its standard output is a connection, as that of a program started by socket
// activation or piped to a network tool.
TEST(IBAttachWait, AProgramWritingToASocketWritesAllOfItsOutputWhileAnAttachItLetGoOfRuns)
{
    int port = 0;
    const int listener = tptest::ListenOnLoopback(port);
    ASSERT_GE(listener, 0);
    const int output = tptest::ConnectTo(QStringLiteral("127.0.0.1"), port);
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const TScopeGuard closed([listener, peer] {
        ::close(peer);
        ::close(listener);
    });
    ASSERT_GE(peer, 0);
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("LetGoWithOutputBuffered")), {}, output);
    ::close(output);
    const QByteArray got = ReadToTheEnd(peer);
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_TRUE(got.startsWith("let go\n"));
    EXPECT_EQ(got.size(), qsizetype(std::strlen("let go\n") + BufferedOutput));
}

// A program connects, hands the connection to a child that writes 20 lines
// to it once the program has ended, lets an attach go and ends.
TP_CHILD_ENTRY(LetGoWithAChildOnItsSocket)
{
    const int shared = tptest::ConnectTo(QStringLiteral("127.0.0.1"), arguments.value(0).toInt());
    // Its write end goes with the program: the child reads the end of its input then.
    int ended[2];
    if (shared < 0 || ::pipe2(ended, O_CLOEXEC) != 0)
        return 2;
    const char *const lines = "read -r gone; i=1; while [ $i -le 20 ]; do echo \"line $i\"; i=$((i + 1)); done";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(shared, STDOUT_FILENO);
        ::dup2(ended[0], STDIN_FILENO);
        ::execl("/bin/sh", "sh", "-c", lines, nullptr);
        ::_exit(127);
    }
    ::close(ended[0]);
    return child < 0 ? 2 : LetAnAttachGo();
}

TEST(IBAttachWait, AChildKeepsTheConnectionItSharesWithAProgramEndingWhileAnAttachItLetGoOfRuns)
{
    int port = 0;
    const int listener = tptest::ListenOnLoopback(port);
    ASSERT_GE(listener, 0);
    const TScopeGuard closed([listener] { ::close(listener); });
    tptest::RunningProgram program(
        tptest::ChildCommand(QStringLiteral("LetGoWithAChildOnItsSocket"), {QString::number(port)}));
    ASSERT_TRUE(program.Says("let go"));
    EXPECT_EQ(program.Ended(), 0);
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(peer, 0);
    const TScopeGuard closedPeer([peer] { ::close(peer); });
    const QByteArray lines = ReadToTheEnd(peer);
    EXPECT_EQ(lines.count('\n'), 20) << lines.constData();
    EXPECT_TRUE(lines.endsWith("line 20\n")) << lines.constData();
}

namespace {

// The server's name, which no hosts file and no name server knows.
const QString Unresolved = QStringLiteral("tallyport-unresolved/3050:/nowhere/x.fdb");

// Brings up the loopback interface of the process's own network.
bool LoopbackUp()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const TScopeGuard closed([probe] { ::close(probe); });
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    if (::ioctl(probe, SIOCGIFFLAGS, &request) != 0)
        return false;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    return ::ioctl(probe, SIOCSIFFLAGS, &request) == 0;
}

// A name server on 127.0.0.1 that takes every question and never answers: -1
// when it cannot listen.
int SilentNameServer()
{
    const int server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(server);
        return -1;
    }
    return server;
}

} // namespace

// The program's own network has one name server, which never answers; the
// attach asks it for the server's address.
TP_CHILD_ENTRY(LetGoWhileTheNameServerIsAsked)
{
    const int nameServer = LoopbackUp() ? SilentNameServer() : -1;
    if (nameServer < 0)
        return 2;
    SayWhenTheClientLibraryHasShutDown();
    return LetAnAttachGo(Unresolved, [nameServer] {
        pollfd question{nameServer, POLLIN, 0};
        return ::poll(&question, 1, 0) > 0;
    });
}

TEST(IBAttachWait, AProgramEndsAtOnceWhileAnAttachItLetGoOfWaitsForTheNameServer)
{
    if (!tptest::OwnFilesAndNetworkPossible())
        GTEST_SKIP() << "no mount and network namespaces of a child's own here";
    tptest::TempDir dir;
    // The resolver would wait 30 seconds for each of five questions.
    const QString resolver
        = dir.Write(QStringLiteral("resolv.conf"), "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n");
    const QString sources = dir.Write(QStringLiteral("nsswitch.conf"), "hosts: dns\n");
    tptest::RunningProgram child(tptest::WithFilesInPlace(
        {{resolver, QStringLiteral("/etc/resolv.conf")}, {sources, QStringLiteral("/etc/nsswitch.conf")}},
        tptest::ChildCommand(QStringLiteral("LetGoWhileTheNameServerIsAsked"))));
    ASSERT_TRUE(child.Says("let go")) << child.Output().constData();
    ExpectItEndsAtOnceAndCleanly(child);
}

// The program's hosts file is a pipe that nobody writes: the attach that
// looks the server's name up there waits for ever to open it.
TP_CHILD_ENTRY(LetGoWhileTheHostsFileIsOpened)
{
    LeaveExitWork(arguments.value(0));
    const int result = LetAnAttachGo(Unresolved, [] { return SomeThreadWaitsIn(SYS_openat); });
    // A status of its own, which the end keeps.
    return result == 0 ? 7 : result;
}

TEST(IBAttachWait, AProgramEndsWithinTwoSecondsAfterItsOwnExitWorkWhileAnAttachItLetGoOfCannotBeEnded)
{
    if (!tptest::OwnFilesAndNetworkPossible())
        GTEST_SKIP() << "no mount and network namespaces of a child's own here";
    tptest::TempDir dir;
    const QString hosts = dir.File(QStringLiteral("hosts"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(hosts).constData(), 0644), 0);
    const QString sources = dir.Write(QStringLiteral("nsswitch.conf"), "hosts: files\n");
    const QString path = dir.File(QStringLiteral("buffered.txt"));
    tptest::RunningProgram child(tptest::WithFilesInPlace(
        {{hosts, QStringLiteral("/etc/hosts")}, {sources, QStringLiteral("/etc/nsswitch.conf")}},
        tptest::ChildCommand(QStringLiteral("LetGoWhileTheHostsFileIsOpened"), {path})));
    ASSERT_TRUE(child.Says("let go")) << child.Output().constData();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(child.Ended(), 7);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(child.Says("exit handler")) << child.Output().constData();
    EXPECT_TRUE(child.Says("static destructor")) << child.Output().constData();
    EXPECT_EQ(QFileInfo(path).size(), 28);
}

// The client library's handlers for the signals never run: every thread it
// starts holds them back, those of the embedded engine included.
TEST(IBAttachWait, TheClientLibrarysThreadsHoldTheTerminationSignalsBack)
{
    tptest::EmbeddedDatabase made;
    made.Db().Open();
    made.Exec(QStringLiteral("create table T (A integer)"));
    TIBServerProperties local;
    local.SetParams(Sysdba(QStringLiteral("masterkey")));
    local.Attach();
    const QList<QByteArray> threads = tptest::ThreadStatuses();
    EXPECT_GE(threads.size(), 3);
    for (const QByteArray &status : threads)
        EXPECT_EQ(tptest::SignalMask(status, "SigBlk:") & tptest::TerminationBits(), tptest::TerminationBits())
            << status.constData();
}
