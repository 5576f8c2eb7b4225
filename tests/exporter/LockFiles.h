#pragma once

#include "tallyport/exporter/ExportLock.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace tptest {

// A run's identity on another computer of the suite: the workstation `name`.
tp::TExportLock::TOwner OtherWorkstation(const QString &name);

// A lock file as a run of `owner` writes it (the `since` of the owner kept).
QByteArray LockText(const tp::TExportLock::TOwner &owner);

// Sets the file's time `age` back from now, as a lock that was not refreshed for so long.
bool Age(const QString &path, std::chrono::seconds age);

// Lock times for the test's length: a refresh every tenth of a second, stale after
// `stale`; the program's own times come back at the end of the scope.
class ShortLockTimes {
public:
    explicit ShortLockTimes(std::chrono::milliseconds stale = std::chrono::milliseconds(1500));
    ~ShortLockTimes();
    ShortLockTimes(const ShortLockTimes &) = delete;
    ShortLockTimes &operator=(const ShortLockTimes &) = delete;

private:
    tp::TExportLock::TTiming FSaved;
};

} // namespace tptest
