#include "tallyport/platform/sys/TerminationSignals.h"

#include "tallyport/platform/sys/AbruptEndCleanup.h"
#include "tallyport/platform/sys/ChildStart.h"

#include <QProcess>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tp {

namespace {

using std::chrono::steady_clock;

std::atomic<int> Taken{0};
std::atomic<bool> Handled{false};
int RequestEvent = -1;

constexpr int Signals[] = {SIGTERM, SIGINT};

sigset_t TerminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : Signals)
        sigaddset(&set, signal);
    return set;
}

// The two signals as the program was given them when it started (before the
// library blocked them and the database client put its handlers in place):
// a program started in the background by a shell has them ignored, and its
// children are to have them so too. Written once at load, read-only after.
sigset_t IgnoredAtStart;
sigset_t BlockedAtStart;

// How long the works undone at an abrupt end are given.
constexpr std::chrono::seconds CleanupWait{2};

// Runs the works of an abrupt end on a thread of their own, for at most CleanupWait.
void CleanUp()
{
    struct TDone {
        std::mutex Lock;
        std::condition_variable Finished;
        bool Done = false;
    };
    const auto done = std::make_shared<TDone>();
    try {
        // It takes no signal either: it inherits this thread's mask.
        std::thread([done] {
            TAbruptEndCleanup::RunAll();
            const std::lock_guard lock(done->Lock);
            done->Done = true;
            done->Finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the program ends without it, as before.
        return;
    }
    std::unique_lock lock(done->Lock);
    done->Finished.wait_for(lock, CleanupWait, [&done] { return done->Done; });
}

// What the system does with the signal when nobody takes it: the program
// ends by it, after the works of an abrupt end.
[[noreturn]] void EndBy(int signal)
{
    CleanUp();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// The process that sent the signal; 0 when it was not a process (the
// kernel, for a terminal's Ctrl+C) or is not seen from here (another PID
// namespace's).
pid_t Sender(const siginfo_t &info)
{
    const bool sent = info.si_code == SI_USER || info.si_code == SI_QUEUE || info.si_code == SI_TKILL;
    return sent ? info.si_pid : 0;
}

void Receive()
{
    const sigset_t set = TerminationSet();
    // Who sent the request and when it came: this thread's alone.
    pid_t requester = 0;
    steady_clock::time_point requested;
    for (;;) {
        siginfo_t info{};
        const int signal = ::sigwaitinfo(&set, &info);
        if (signal < 0)
            continue;
        // Still taken here, not left unblocked: the database client's handler
        // would otherwise run for it. The program was told to ignore it.
        if (sigismember(&IgnoredAtStart, signal))
            continue;
        const pid_t sender = Sender(info);
        const steady_clock::time_point now = steady_clock::now();
        if (Taken > 0 && sender != 0 && sender == requester && now - requested < TerminationRepeatWindow)
            continue;
        if (Taken.fetch_add(1) > 0 || !Handled)
            EndBy(signal);
        requester = sender;
        requested = now;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(RequestEvent, &one, sizeof one);
    }
}

// Runs when the library is loaded, before the program starts a thread.
const bool Receiving = [] {
    sigemptyset(&IgnoredAtStart);
    for (int signal : Signals) {
        struct sigaction given {};
        if (::sigaction(signal, nullptr, &given) == 0 && given.sa_handler == SIG_IGN)
            sigaddset(&IgnoredAtStart, signal);
    }
    const sigset_t termination = TerminationSet();
    ::pthread_sigmask(SIG_BLOCK, &termination, &BlockedAtStart);
    RequestEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The receiving thread takes no other signal: those go to the threads
    // that expect them.
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread receiver(Receive);
    // Named before anyone can look, not once it first runs.
    ::pthread_setname_np(receiver.native_handle(), "tp-termination");
    receiver.detach();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::pthread_atfork(nullptr, nullptr, [] { RestoreDefaultTerminationSignals(); });
    return true;
}();

} // namespace

bool TerminationRequested()
{
    return Taken > 0;
}

int TerminationRequestDescriptor()
{
    return RequestEvent;
}

void SetTerminationHandled(bool handled)
{
    Handled = handled;
}

void ForgetTerminationRequest()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(RequestEvent, &count, sizeof count);
    Taken = 0;
}

void RestoreDefaultTerminationSignals() noexcept
{
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int signal : Signals) {
        struct sigaction given {};
        given.sa_handler = sigismember(&IgnoredAtStart, signal) ? SIG_IGN : SIG_DFL;
        sigemptyset(&given.sa_mask);
        ::sigaction(signal, &given, nullptr);
        if (!sigismember(&BlockedAtStart, signal))
            sigaddset(&unblock, signal);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

namespace {

// What a child of QProcess::start gets of the library, then the program's
// own modifier, if it set one.
struct TDefaultStart {
    std::function<void()> Own;

    void operator()() const
    {
        RestoreDefaultTerminationSignals();
        KeepOnlyStandardStreamsOnExec();
        if (Own)
            Own();
    }
};

void PutTheLibrarysStartFirst(QProcess &process)
{
    const std::function<void()> current = process.childProcessModifier();
    if (!current.target<TDefaultStart>())
        process.setChildProcessModifier(TDefaultStart{current});
}

} // namespace

void StartWithDefaultTerminationSignals(QProcess &process)
{
    PutTheLibrarysStartFirst(process);
    // A modifier the program sets later replaces the one above: the start
    // puts the library's work before it again (the state changes to
    // Starting before the child is made).
    QObject::connect(&process, &QProcess::stateChanged, &process, [&process](QProcess::ProcessState state) {
        if (state == QProcess::Starting)
            PutTheLibrarysStartFirst(process);
    });
}

} // namespace tp
