/*
 * A process-wide flag that tells whether the password window is shown; reads take no lock, and
 * writes pass through one mutex.
 */
#include "tallyport/core/PasswordWindowFlag.h"

#include <atomic>
#include <mutex>

namespace tp {

namespace {

std::atomic<bool> PswWindowVisible{false};

} // namespace

bool IsPswWindowVisible()
{
    return PswWindowVisible.load(std::memory_order_relaxed);
}

void SetPswWindowVisible(bool visible)
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    PswWindowVisible.store(visible, std::memory_order_relaxed);
}

} // namespace tp
