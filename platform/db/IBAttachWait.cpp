#include "tallyport/platform/db/IBAttachWait.h"

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/TerminationSignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ibase.h>
#include <iostream>
#include <iterator>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tp {

namespace {

const QString GivenUp = QStringLiteral("Kapcsolódás megszakítva!");

thread_local std::shared_ptr<TIBAttachCanceller> ThreadCanceller;
// False while a TIBAttachThroughTermination of the thread lives.
thread_local bool ThreadHeedsTermination = true;
// When the attaches of the thread are let go of (TIBAttachWithin), and the
// seconds that gave it; none while none lives.
constexpr auto NoDeadline = std::chrono::steady_clock::time_point::max();
thread_local std::chrono::steady_clock::time_point ThreadDeadline = NoDeadline;
thread_local int ThreadDeadlineSeconds = 0;

int NewEvent()
{
    const int event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event < 0)
        throw Exception(QStringLiteral("eventfd: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return event;
}

void Signal(int event)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(event, &one, sizeof one);
}

bool Readable(int event)
{
    pollfd entry{event, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

// Calls `each` with the descriptor and inode of every socket the process has open.
void ForEachSocket(const std::function<void(int descriptor, ino_t inode)> &each)
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    const TScopeGuard closed([folder] { ::closedir(folder); });
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        struct stat status {};
        if (end != entry->d_name && *end == '\0' && descriptor != ::dirfd(folder)
            && ::fstat(static_cast<int>(descriptor), &status) == 0 && S_ISSOCK(status.st_mode))
            each(static_cast<int>(descriptor), status.st_ino);
    }
}

// The inodes of the process's sockets, sorted.
std::vector<ino_t> OpenSockets()
{
    std::vector<ino_t> sockets;
    ForEachSocket([&sockets](int, ino_t inode) { sockets.push_back(inode); });
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

// The peer of a connected TCP socket as a database name gives a server:
// "address/port", an IPv6 address in brackets; empty for any other socket.
QString TcpPeer(int descriptor)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM
        || ::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &size) != 0
        || (peer.ss_family != AF_INET && peer.ss_family != AF_INET6))
        return QString();
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&peer), size, host, sizeof host, port, sizeof port,
                      NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return QString();
    const QString address = QString::fromLatin1(host);
    return (peer.ss_family == AF_INET6 ? u'[' + address + u']' : address) + u'/' + QString::fromLatin1(port);
}

// Reads `size` bytes at `address` of the process's own memory, which another
// thread may be using or letting go of meanwhile.
bool ReadOwnMemory(unsigned long address, void *target, std::size_t size)
{
    iovec local{target, size};
    iovec remote{reinterpret_cast<void *>(address), size};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// The descriptors of a poll() of `count` entries at `address`.
std::vector<int> Polled(unsigned long address, unsigned long count)
{
    std::vector<pollfd> entries(std::min(count, 1024UL));
    std::vector<int> descriptors;
    if (ReadOwnMemory(address, entries.data(), entries.size() * sizeof(pollfd)))
        for (const pollfd &entry : entries)
            if (entry.fd >= 0)
                descriptors.push_back(entry.fd);
    return descriptors;
}

// The descriptors of a select() of `count` descriptors with its three sets at `sets`.
std::vector<int> Selected(unsigned long count, const unsigned long *sets)
{
    const int checked = static_cast<int>(std::min<unsigned long>(count, FD_SETSIZE));
    // The kernel reads the sets in whole words, as many as hold `checked` bits.
    const std::size_t bytes = (checked + NFDBITS - 1) / NFDBITS * sizeof(fd_mask);
    std::vector<int> descriptors;
    for (int set = 0; set < 3; ++set) {
        fd_set read;
        FD_ZERO(&read);
        if (sets[set] == 0 || !ReadOwnMemory(sets[set], &read, bytes))
            continue;
        for (int descriptor = 0; descriptor < checked; ++descriptor)
            if (FD_ISSET(descriptor, &read))
                descriptors.push_back(descriptor);
    }
    return descriptors;
}

// The descriptors that thread `thread` of this process waits on in the system
// call it is blocked in; none while it runs or waits for anything else.
std::vector<int> WaitedOn(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(thread));
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    char text[256] = {};
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    // "number argument1 ... argument6 stack program-counter", or "running".
    char *cursor = text;
    const long number = got > 0 ? std::strtol(text, &cursor, 10) : -1;
    if (cursor == text)
        return {};
    unsigned long arguments[6] = {};
    for (unsigned long &argument : arguments)
        argument = std::strtoul(cursor, &cursor, 16);
    switch (number) {
#ifdef SYS_poll
    case SYS_poll:
#endif
    case SYS_ppoll:
        return Polled(arguments[0], arguments[1]);
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_pselect6:
        return Selected(arguments[0], arguments + 1);
    case SYS_connect:
    case SYS_recvfrom:
    case SYS_recvmsg:
    case SYS_sendto:
    case SYS_sendmsg:
    case SYS_read:
    case SYS_readv:
    case SYS_write:
    case SYS_writev:
        return {static_cast<int>(arguments[0])};
    default:
        return {};
    }
}

// What the waiting thread and the attach's thread share.
struct TAttach {
    enum class TState { Running, Done, LetGo };

    TAttach(std::function<void()> attach, std::function<void()> release, bool toServer)
        : Attach(std::move(attach)), Release(std::move(release)), Done(NewEvent()), ToServer(toServer),
          SocketsBefore(toServer ? OpenSockets() : std::vector<ino_t>())
    {
    }
    ~TAttach() { ::close(Done); }
    TAttach(const TAttach &) = delete;
    TAttach &operator=(const TAttach &) = delete;

    std::function<void()> Attach;
    std::function<void()> Release;
    const int Done;
    const bool ToServer;
    // The process's sockets when the attach began: none of them is its own.
    const std::vector<ino_t> SocketsBefore;
    // The attach's thread, once it runs.
    std::atomic<pid_t> Thread{0};
    // Under the lock of Attaches().
    TState State = TState::Running;
};

// The attaches that still run, waited for or let go of, and the lock of
// every attach's state.
struct TAttaches {
    std::mutex Lock;
    std::vector<std::shared_ptr<TAttach>> Attaches;
};

// Never destroyed: the client library's clean-up at exit, which reads it,
// runs after the static objects of this library, which uses the client
// library, are gone.
TAttaches &Attaches()
{
    static auto *const attaches = new TAttaches;
    return *attaches;
}

// The status the program gave exit(), once it is ending so.
std::atomic<bool> Exiting{false};
std::atomic<int> ExitStatus{0};

void RememberExitStatus(int status, void *)
{
    ExitStatus = status;
    Exiting = true;
}

// The program's buffered output, written out before its end is hurried.
void FlushOutput()
{
    std::cout.flush();
    std::clog.flush();
    std::fflush(nullptr);
}

// Ends the connections that a let-go attach to a server made itself and
// waits on now: the sockets its thread is blocked on that the process did
// not have when the attach began. So the attach fails at once. The program's
// own sockets (its standard streams and any it handed a child among them) and
// its other connections to servers are left alone. A shut datagram
// socket (the resolver's, to a name server) reads as "try again" for ever,
// and the resolver would spin on it up to its timeout: `nothing`, a file that
// is no socket, takes its place, so that its next read fails.
void EndOwnConnections(const TAttach &attach, int nothing)
{
    const pid_t thread = attach.Thread;
    if (thread == 0)
        return;
    for (const int descriptor : WaitedOn(thread)) {
        struct stat status {};
        int type = 0;
        socklen_t size = sizeof type;
        if (::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)
            || std::binary_search(attach.SocketsBefore.begin(), attach.SocketsBefore.end(), status.st_ino)
            || ::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) != 0)
            continue;
        ::shutdown(descriptor, SHUT_RDWR);
        if (type == SOCK_DGRAM)
            ::dup3(nothing, descriptor, O_CLOEXEC);
    }
}

// How long the clean-up at exit keeps ending let-go attaches to a server
// before it ends the program without them, and how often it looks at what
// they wait on meanwhile: a resolver asks one name server after another, each
// on a socket of its own.
constexpr std::chrono::milliseconds EndingTime{500};
constexpr std::chrono::milliseconds LookAgainAfter{1};

// The client library's clean-up at exit (fb_shutdown, run when the C library
// ends the client library: after the program's exit handlers and the static
// objects of the program and of the libraries built on the client library)
// waits for every call under way inside it: for an attach let go of, up to
// its connect timeout, or while the server's name is looked up, as long as
// the resolver takes. Once the program's output is flushed, each let-go
// attach to a server has the connections it makes ended as they come (to the
// name server, then to the server), so it fails and the clean-up goes on. An
// attach still running after EndingTime waits for something that cannot be
// ended so (a hosts file that never comes): the program then ends at once
// with the status it gave exit(), its output flushed again; the rest of the
// client library's clean-up and the static objects of the libraries ended
// after it (the C++ runtime's, Qt's) are skipped. An embedded attach is left
// to the clean-up's wait: the process never ends inside the engine. 0 lets
// the shutdown go on.
int EndLetGoAttaches(const int, const int, void *)
{
    TAttaches &all = Attaches();
    std::unique_lock<std::mutex> lock(all.Lock);
    // A thread that still waits for its attach when the program ends may not
    // have seen yet that it was given up (a login cancelled at the end): the
    // program is ending, nobody waits for an attach any more.
    if (Exiting)
        for (const std::shared_ptr<TAttach> &attach : all.Attaches)
            attach->State = TAttach::TState::LetGo;
    // Of the let-go attaches, those of one kind; under the lock.
    const auto letGoOf = [](bool toServer) {
        return [toServer](const std::shared_ptr<TAttach> &attach) {
            return attach->ToServer == toServer && attach->State == TAttach::TState::LetGo;
        };
    };
    const auto running = [&all, &letGoOf](bool toServer) {
        return std::any_of(all.Attaches.begin(), all.Attaches.end(), letGoOf(toServer));
    };
    if (!running(true))
        return 0;
    lock.unlock();
    FlushOutput();
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const TScopeGuard closed([nothing] { ::close(nothing); });
    const auto deadline = std::chrono::steady_clock::now() + EndingTime;
    for (;;) {
        lock.lock();
        if (!running(true))
            return 0;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::vector<std::shared_ptr<TAttach>> attaches;
        std::copy_if(all.Attaches.begin(), all.Attaches.end(), std::back_inserter(attaches), letGoOf(true));
        lock.unlock();
        for (const std::shared_ptr<TAttach> &attach : attaches)
            EndOwnConnections(*attach, nothing);
        std::this_thread::sleep_for(LookAgainAfter);
    }
    if (running(false) || !Exiting)
        return 0;
    lock.unlock();
    FlushOutput();
    ::_exit(ExitStatus);
}

void EndLetGoAttachesAtShutdown()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Run before the client library's clean-up, which was registered when it was loaded.
        ::on_exit(RememberExitStatus, nullptr);
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, EndLetGoAttaches, fb_shut_preproviders, nullptr);
    });
}

void RunOnItsThread(const std::shared_ptr<TAttach> &attach)
{
    attach->Thread = ::gettid();
    attach->Attach();
    TAttaches &all = Attaches();
    bool wasLetGo = false;
    {
        const std::lock_guard<std::mutex> lock(all.Lock);
        wasLetGo = attach->State == TAttach::TState::LetGo;
        if (!wasLetGo) {
            attach->State = TAttach::TState::Done;
            std::erase(all.Attaches, attach);
        }
    }
    if (!wasLetGo) {
        Signal(attach->Done);
        return;
    }
    attach->Release();
    const std::lock_guard<std::mutex> lock(all.Lock);
    std::erase(all.Attaches, attach);
}

} // namespace

TIBAttachCanceller::TIBAttachCanceller() : FEvent(NewEvent()) {}

TIBAttachCanceller::~TIBAttachCanceller()
{
    ::close(FEvent);
}

void TIBAttachCanceller::Cancel()
{
    Signal(FEvent);
}

bool TIBAttachCanceller::Cancelled() const
{
    return Readable(FEvent);
}

TIBAttachWait::TIBAttachWait(std::shared_ptr<TIBAttachCanceller> canceller)
    : FPrevious(std::exchange(ThreadCanceller, std::move(canceller)))
{
}

TIBAttachWait::~TIBAttachWait()
{
    ThreadCanceller = std::move(FPrevious);
}

TIBAttachThroughTermination::TIBAttachThroughTermination() : FPrevious(std::exchange(ThreadHeedsTermination, false)) {}

TIBAttachThroughTermination::~TIBAttachThroughTermination()
{
    ThreadHeedsTermination = FPrevious;
}

void TIBAttachWait::Run(std::function<void()> attach, std::function<void()> release, bool toServer)
{
    const std::shared_ptr<TIBAttachCanceller> canceller = ThreadCanceller;
    // Under a TIBAttachThroughTermination only a request that comes in from now on counts.
    const bool heedsTermination = ThreadHeedsTermination || !TerminationRequested();
    const auto deadline = ThreadDeadline;
    const int seconds = ThreadDeadlineSeconds;
    const auto timeUp = [seconds] {
        return EIBConnectTimeout(EIBError(GivenUp, 0, 0, QStringLiteral("attach")), seconds);
    };
    if ((heedsTermination && TerminationRequested()) || (canceller && canceller->Cancelled()))
        throw EAbort(GivenUp);
    if (std::chrono::steady_clock::now() >= deadline)
        throw timeUp();
    const auto shared = std::make_shared<TAttach>(std::move(attach), std::move(release), toServer);
    TAttaches &all = Attaches();
    {
        const std::lock_guard<std::mutex> lock(all.Lock);
        all.Attaches.push_back(shared);
    }
    // From its start: the program may end while this thread still waits.
    if (toServer)
        EndLetGoAttachesAtShutdown();
    std::thread([shared] { RunOnItsThread(shared); }).detach();
    pollfd waits[] = {{shared->Done, POLLIN, 0},
                      {heedsTermination ? TerminationRequestDescriptor() : -1, POLLIN, 0},
                      {canceller ? canceller->Descriptor() : -1, POLLIN, 0}};
    const auto left = [deadline] {
        if (deadline == NoDeadline)
            return -1;
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
    };
    int ready = 0;
    while ((ready = ::poll(waits, std::size(waits), left())) < 0 && errno == EINTR) {
    }
    bool letGo = false;
    {
        // An attach that ended while the wait was given up counts as done.
        const std::lock_guard<std::mutex> lock(all.Lock);
        if (shared->State == TAttach::TState::Running)
            shared->State = TAttach::TState::LetGo;
        letGo = shared->State == TAttach::TState::LetGo;
    }
    if (letGo) {
        if (ready == 0)
            throw timeUp();
        throw EAbort(GivenUp);
    }
}

TIBAttachWithin::TIBAttachWithin(int seconds) : FPrevious(ThreadDeadline), FPreviousSeconds(ThreadDeadlineSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    if (deadline < ThreadDeadline) {
        ThreadDeadline = deadline;
        ThreadDeadlineSeconds = seconds;
    }
}

TIBAttachWithin::~TIBAttachWithin()
{
    ThreadDeadline = FPrevious;
    ThreadDeadlineSeconds = FPreviousSeconds;
}

TIBNewConnections::TIBNewConnections() : FBefore(OpenSockets()) {}

QString TIBNewConnections::Server() const
{
    QString server;
    bool several = false;
    ForEachSocket([this, &server, &several](int descriptor, ino_t inode) {
        if (std::binary_search(FBefore.begin(), FBefore.end(), inode))
            return;
        const QString peer = TcpPeer(descriptor);
        if (peer.isEmpty())
            return;
        several = several || (!server.isEmpty() && peer != server);
        server = peer;
    });
    return several ? QString() : server;
}

} // namespace tp
