#include "platform/sys/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace tp {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT};

// Read and written by the handler: lock-free atomics and plain descriptors only.
std::atomic<bool> Watching{false};
std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch lock-free atomics");
int WakeRead = -1;
int WakeWrite = -1;
struct sigaction Previous[std::size(Signals)];

void OnSignal(int signal)
{
    const int saved = errno;
    if (Requested.exchange(true)) {
        // Still closing after the first one: the system's default ends the
        // program once this handler returns.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    } else {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(WakeWrite, &byte, 1);
    }
    errno = saved;
}

struct sigaction OwnAction()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    return action;
}

} // namespace

int WatchTerminationSignals()
{
    if (Watching)
        return WakeRead;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return -1;
    WakeRead = fds[0];
    WakeWrite = fds[1];
    Requested = false;
    const struct sigaction own = OwnAction();
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &own, &Previous[i]);
    Watching = true;
    return WakeRead;
}

void StopWatchingTerminationSignals()
{
    if (!Watching)
        return;
    Watching = false;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &Previous[i], nullptr);
    ::close(WakeRead);
    ::close(WakeWrite);
    WakeRead = WakeWrite = -1;
    Requested = false;
}

void ReclaimTerminationSignals()
{
    if (!Watching)
        return;
    const struct sigaction own = OwnAction();
    for (int signal : Signals)
        ::sigaction(signal, &own, nullptr);
}

bool OwnsTerminationSignals()
{
    for (int signal : Signals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != OnSignal)
            return false;
    }
    return true;
}

bool TerminationRequested()
{
    return Requested;
}

void DrainTerminationSignals()
{
    char bytes[16];
    while (WakeRead >= 0 && ::read(WakeRead, bytes, sizeof bytes) > 0) {
    }
}

} // namespace tp
