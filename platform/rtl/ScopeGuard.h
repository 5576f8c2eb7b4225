#pragma once

#include <exception>
#include <utility>

namespace tp {

// Runs `restore` when the scope ends, whether it ends normally or by an
// exception, unless Dismiss was called: undo-on-failure work dismisses the
// guard once the protected work has succeeded. A restore that fails while an
// exception is already on its way is dropped, so the first error is the one
// the caller sees; on a normal exit its failure is raised.
template <class Restore>
class TScopeGuard {
public:
    explicit TScopeGuard(Restore restore) : FRestore(std::move(restore)), FExceptions(std::uncaught_exceptions()) {}
    ~TScopeGuard() noexcept(false)
    {
        if (!FActive)
            return;
        if (std::uncaught_exceptions() == FExceptions) {
            FRestore();
            return;
        }
        try {
            FRestore();
        } catch (...) {
            // Dropped: the exception already under way is the cause.
        }
    }
    TScopeGuard(const TScopeGuard &) = delete;
    TScopeGuard &operator=(const TScopeGuard &) = delete;

    void Dismiss() { FActive = false; }

private:
    Restore FRestore;
    int FExceptions;
    bool FActive = true;
};

} // namespace tp
