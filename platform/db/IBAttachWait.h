#pragma once

#include <functional>
#include <memory>

namespace tp {

// Lets another thread give up the attaches of one thread (see TIBAttachWait).
class TIBAttachCanceller {
public:
    TIBAttachCanceller();
    ~TIBAttachCanceller();
    TIBAttachCanceller(const TIBAttachCanceller &) = delete;
    TIBAttachCanceller &operator=(const TIBAttachCanceller &) = delete;

    // From any thread, for good.
    void Cancel();
    bool Cancelled() const;
    // Readable once cancelled.
    int Descriptor() const { return FEvent; }

private:
    int FEvent;
};

// An attach (to a database or a service manager) can wait for a server's
// answer as long as the connect timeout allows. It runs on a thread of its
// own while its caller waits for it, and the caller stops waiting when a
// termination signal has come in (see TIBAttachThroughTermination) or when the
// caller's thread's canceller is cancelled: the attach is let go, and EAbort
// is raised. An attach that was let go runs to its end on its own thread, and
// what it made is released there.
//
// A process that ends while one still runs runs its exit handlers and
// destructors as usual. Then, in the client library's clean-up at exit, which
// would wait for the attach, its output is flushed and an attach to a server
// is ended within half a second: the connections it made itself are ended (to
// the name server while it looks the server's name up, then to the server),
// never a socket the program had before it (its standard streams, one it
// handed a child) nor one of another attach; one that cannot be ended so ends
// the process after that half second with the status it gave exit(), the rest
// of the client library's clean-up skipped. An embedded attach is still waited
// for.
//
// An object of the class gives the attaches of the thread it lives on a
// canceller, while it lives.
class TIBAttachWait {
public:
    explicit TIBAttachWait(std::shared_ptr<TIBAttachCanceller> canceller);
    ~TIBAttachWait();
    TIBAttachWait(const TIBAttachWait &) = delete;
    TIBAttachWait &operator=(const TIBAttachWait &) = delete;

    // Runs `attach` as above; `release` frees what an attach that was let go
    // made. Both run on the attach's thread, so they hold what they need
    // themselves. `toServer`: the attach goes to a server, not to the
    // embedded engine. Raises EAbort at once when the wait would be given up
    // before it starts.
    static void Run(std::function<void()> attach, std::function<void()> release, bool toServer);

private:
    std::shared_ptr<TIBAttachCanceller> FPrevious;
};

// While an object of the class lives, the attaches of the thread it lives on
// are not given up for a termination signal (their thread's canceller still
// gives them up): for an attach whose work lets a program that is ending end
// sooner, such as the cancel of a statement that holds up its end.
class TIBAttachThroughTermination {
public:
    TIBAttachThroughTermination();
    ~TIBAttachThroughTermination();
    TIBAttachThroughTermination(const TIBAttachThroughTermination &) = delete;
    TIBAttachThroughTermination &operator=(const TIBAttachThroughTermination &) = delete;

private:
    bool FPrevious;
};

} // namespace tp
