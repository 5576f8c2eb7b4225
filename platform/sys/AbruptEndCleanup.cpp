#include "tallyport/platform/sys/AbruptEndCleanup.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tp {

namespace {

struct TRegistry {
    std::mutex Lock;
    std::vector<TAbruptEndCleanup *> Works;
};

// Never destroyed: a work may be made or go while the program's statics are
// destroyed, and the signals' thread may run them until the very end.
TRegistry &Registry()
{
    static TRegistry *registry = new TRegistry;
    return *registry;
}

} // namespace

TAbruptEndCleanup::TAbruptEndCleanup(std::function<void()> work) : FWork(std::move(work))
{
    TRegistry &registry = Registry();
    const std::lock_guard lock(registry.Lock);
    registry.Works.push_back(this);
}

TAbruptEndCleanup::~TAbruptEndCleanup()
{
    TRegistry &registry = Registry();
    const std::lock_guard lock(registry.Lock);
    registry.Works.erase(std::find(registry.Works.begin(), registry.Works.end(), this));
}

void TAbruptEndCleanup::RunAll() noexcept
{
    TRegistry &registry = Registry();
    // Kept: nothing is made or released any more while the program ends.
    registry.Lock.lock();
    // The last made first, as the program would undo them.
    for (auto cleanup = registry.Works.rbegin(); cleanup != registry.Works.rend(); ++cleanup) {
        try {
            (*cleanup)->FWork();
        } catch (...) {
            // The program ends all the same; the next work still runs.
        }
    }
}

} // namespace tp
