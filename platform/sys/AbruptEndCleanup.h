#pragma once

#include <functional>

namespace tp {

// What is to be undone when a termination signal ends the program at once
// (TerminationSignals.h): the program then ends without unwinding, so what it
// keeps on the disk only for a while (a temporary file, a lock file) would
// stay behind. While an object of this class lives, its work runs on the
// signals' thread just before the program ends by the signal; once it is
// destroyed, its work no longer runs (the destructor waits while it runs).
//
// The program's other threads go on meanwhile, so the work touches only what
// it was given when it was made and what does not change while it lives
// (the descriptor of a file, its name), and checks that what it removes is
// still what the program made. It must not wait for a lock that the program
// holds. What it raises is dropped. The signals' thread gives the works two
// seconds and ends the program then, done or not: a file on a share that no
// longer answers does not keep the program alive.
class TAbruptEndCleanup {
public:
    explicit TAbruptEndCleanup(std::function<void()> work);
    ~TAbruptEndCleanup();
    TAbruptEndCleanup(const TAbruptEndCleanup &) = delete;
    TAbruptEndCleanup &operator=(const TAbruptEndCleanup &) = delete;

    // Runs every work registered, on the signals' thread as the program ends.
    // It returns with the works' lock held: from then on, a work made or
    // destroyed waits until the program has ended.
    static void RunAll() noexcept;

private:
    std::function<void()> FWork;
};

} // namespace tp
