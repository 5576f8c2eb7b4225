#include "platform/db/IBAttachWait.h"

#include "platform/rtl/Exceptions.h"
#include "platform/sys/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ibase.h>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tp {

namespace {

const QString GivenUp = QStringLiteral("Kapcsolódás megszakítva!");

thread_local std::shared_ptr<TIBAttachCanceller> ThreadCanceller;
// False while a TIBAttachThroughTermination of the thread lives.
thread_local bool ThreadHeedsTermination = true;

// Attaches let go of and still running.
std::atomic<int> LetGoRunning{0};

// The client library's clean-up at exit (fb_shutdown, run by its own static
// destructor after the program's handlers and destructors) waits for every
// attach under way, up to the connect timeout. Once it has begun, the
// connections it still has are ended anyway: their sockets are shut down, so
// that an attach let go of fails at once and the clean-up goes on. The
// client library's are the process's only Internet sockets; a listening one
// is left alone. 0 lets the shutdown go on.
int EndLetGoAttaches(const int, const int, void *)
{
    if (LetGoRunning == 0)
        return 0;
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 0;
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || descriptor == ::dirfd(folder))
            continue;
        const int socket = static_cast<int>(descriptor);
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int type = 0;
        int listening = 0;
        socklen_t size = sizeof type;
        if (::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0
            || (address.ss_family != AF_INET && address.ss_family != AF_INET6)
            || ::getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
            continue;
        size = sizeof listening;
        if (::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening)
            continue;
        ::shutdown(socket, SHUT_RDWR);
    }
    ::closedir(folder);
    return 0;
}

void EndLetGoAttachesAtShutdown()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, EndLetGoAttaches, fb_shut_preproviders, nullptr);
    });
}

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

// What the waiting thread and the attach's thread share.
struct TAttach {
    enum class TState { Running, Done, LetGo };

    explicit TAttach(std::function<void()> attach, std::function<void()> release)
        : Attach(std::move(attach)), Release(std::move(release)), Done(NewEvent())
    {
    }
    ~TAttach() { ::close(Done); }
    TAttach(const TAttach &) = delete;
    TAttach &operator=(const TAttach &) = delete;

    std::function<void()> Attach;
    std::function<void()> Release;
    const int Done;
    std::mutex Lock;
    TState State = TState::Running;
};

void RunOnItsThread(const std::shared_ptr<TAttach> &attach)
{
    attach->Attach();
    bool letGo = false;
    {
        const std::lock_guard<std::mutex> lock(attach->Lock);
        letGo = attach->State == TAttach::TState::LetGo;
        if (!letGo)
            attach->State = TAttach::TState::Done;
    }
    if (!letGo) {
        Signal(attach->Done);
        return;
    }
    attach->Release();
    --LetGoRunning;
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

void TIBAttachWait::Run(std::function<void()> attach, std::function<void()> release)
{
    const std::shared_ptr<TIBAttachCanceller> canceller = ThreadCanceller;
    const bool heedsTermination = ThreadHeedsTermination;
    if ((heedsTermination && TerminationRequested()) || (canceller && canceller->Cancelled()))
        throw EAbort(GivenUp);
    const auto shared = std::make_shared<TAttach>(std::move(attach), std::move(release));
    std::thread([shared] { RunOnItsThread(shared); }).detach();
    pollfd waits[] = {{shared->Done, POLLIN, 0},
                      {heedsTermination ? TerminationRequestDescriptor() : -1, POLLIN, 0},
                      {canceller ? canceller->Descriptor() : -1, POLLIN, 0}};
    while (::poll(waits, std::size(waits), -1) < 0 && errno == EINTR) {
    }
    bool letGo = false;
    {
        // An attach that ended while the wait was given up counts as done.
        const std::lock_guard<std::mutex> lock(shared->Lock);
        if (shared->State == TAttach::TState::Running) {
            shared->State = TAttach::TState::LetGo;
            ++LetGoRunning;
        }
        letGo = shared->State == TAttach::TState::LetGo;
    }
    if (letGo) {
        EndLetGoAttachesAtShutdown();
        throw EAbort(GivenUp);
    }
}

} // namespace tp
