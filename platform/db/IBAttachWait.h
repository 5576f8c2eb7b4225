#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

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
// answer as long as the connect timeout allows, and for the server's name as
// long as the name service takes. It runs on a thread of its own while its
// caller waits for it, and the caller stops waiting when a termination signal
// has come in (see TIBAttachThroughTermination) or when the caller's thread's
// canceller is cancelled: the attach is let go, and EAbort is raised; or when
// the time a TIBAttachWithin of the thread gives has passed: the attach is let
// go, and EIBConnectTimeout is raised. An attach that was let go runs to its end on its own thread, and
// what it made is released there.
//
// A process that ends while one still runs, let go or still waited for by a
// thread that has not seen its caller give up yet, runs its exit handlers and
// destructors as usual. Then, in the client library's clean-up at exit, which
// would wait for the attach, the attach counts as let go (a thread still
// waiting for it waits on), its output is flushed and an attach to a server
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
// are not given up for a termination request that came in before they began
// (their thread's canceller still gives them up, and so does a request that
// comes in while they run): for an attach whose work lets a program that is
// ending end sooner, such as the cancel of a statement that holds up its end.
class TIBAttachThroughTermination {
public:
    TIBAttachThroughTermination();
    ~TIBAttachThroughTermination();
    TIBAttachThroughTermination(const TIBAttachThroughTermination &) = delete;
    TIBAttachThroughTermination &operator=(const TIBAttachThroughTermination &) = delete;

private:
    bool FPrevious;
};

// While an object of the class lives, the attaches of the thread it lives on
// are let go of once `seconds` from its making have passed, whatever stage
// they are at (the server's name looked up, the connection made, the login).
class TIBAttachWithin {
public:
    explicit TIBAttachWithin(int seconds);
    ~TIBAttachWithin();
    TIBAttachWithin(const TIBAttachWithin &) = delete;
    TIBAttachWithin &operator=(const TIBAttachWithin &) = delete;

private:
    std::chrono::steady_clock::time_point FPrevious;
    int FPreviousSeconds;
};

// The server that the connections the process made since the object was made
// lead to: its address as a database name gives it ("10.0.0.5/3050",
// "[fe80::1]/3050"), so that a connection to it needs no name looked up;
// empty when there is no such connection, or when they lead to more than one.
class TIBNewConnections {
public:
    TIBNewConnections();
    QString Server() const;

private:
    // The process's sockets when it was made.
    std::vector<ino_t> FBefore;
};

} // namespace tp
