#include "tallyport/exporter/ExportLock.h"

#include "tallyport/core/Session.h"
#include "tallyport/exporter/LockBreaker.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/AbruptEndCleanup.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tp {

namespace {

using namespace std::chrono;

// How many times a run tries to make the lock while others make, take over or release it.
constexpr int Attempts = 20;
// A lock whose holder has made it but not yet written it is given this long.
constexpr milliseconds WritingWait{1000};
// The lock's breaker, held for a moment by a run that takes over or releases, is waited for this long.
constexpr milliseconds BreakerWait{2000};
constexpr milliseconds Pause{20};

TExportLock::TTiming &CurrentTiming()
{
    static TExportLock::TTiming timing = TExportLock::DefaultTiming;
    return timing;
}

// A lock file as it was found.
struct TLockFile {
    timespec Modified;
    // Its holder had written it whole.
    bool Complete;
    TExportLock::TOwner Owner;
};

system_clock::time_point TimePoint(const timespec &time)
{
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(time.tv_sec) + nanoseconds(time.tv_nsec)));
}

QDateTime DateTime(const timespec &time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}

// What the symbolic link points to; empty when it cannot be read.
QByteArray LinkTarget(const QByteArray &link)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link.constData(), target, sizeof target);
    return size > 0 ? QByteArray(target, size) : QByteArray();
}

// The name of the program file a process of this computer runs; empty when it cannot be seen.
QString ProgramOf(qint64 pid)
{
    QByteArray path = LinkTarget("/proc/" + QByteArray::number(pid) + "/exe");
    if (path.isEmpty())
        return QString();
    // A program file replaced while it runs (an update) is still the program it runs.
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFileInfo(QFile::decodeName(path)).fileName();
}

// Whether the holder, a process that can be looked at from here, still runs
// (and not another program that came by its process id).
bool Runs(const TExportLock::TOwner &owner)
{
    if (!ProcessRuns(owner.Pid))
        return false;
    const QString program = ProgramOf(owner.Pid);
    // Another user's process may hide its program: it runs all the same.
    return program.isEmpty() || owner.Program.isEmpty() || program == owner.Program;
}

// Whether both say the same; nothing when one of them does not say.
std::optional<bool> Agree(const QByteArray &mine, const QByteArray &theirs)
{
    if (mine.isEmpty() || theirs.isEmpty())
        return std::nullopt;
    return mine == theirs;
}

// Whether the holder's process id names a process here. Computers cloned
// from one disk image share a machine id, so only with the host name too is
// it this computer; a computer started again has other processes; a
// container of this computer counts its processes apart. Unsure: the lock
// does not say all of that (an earlier version's).
enum class TSight { Seen, Unseen, Unsure };

TSight Sight(const TExportLock::TOwner &judge, const TExportLock::TOwner &holder)
{
    if (Agree(judge.MachineId, holder.MachineId) == false || (!holder.Host.isEmpty() && holder.Host != judge.Host))
        return TSight::Unseen;
    const std::optional<bool> boot = Agree(judge.BootId, holder.BootId);
    const std::optional<bool> space = Agree(judge.PidNamespace, holder.PidNamespace);
    if (boot == false || space == false)
        return TSight::Unseen;
    return boot && space ? TSight::Seen : TSight::Unsure;
}

// Whether the lock belongs to a run that is over; for a lock that its time
// decides, also when it will be.
TExportLock::TFinding Judge(const TExportLock::TOwner &judge, const TLockFile &found)
{
    using TJudgement = TExportLock::TJudgement;
    const milliseconds stale = CurrentTiming().Stale;
    TExportLock::TFinding finding{TJudgement::Live, found.Owner, DateTime(found.Modified), {}, false};
    finding.OtherComputer = !found.Complete || Agree(judge.MachineId, found.Owner.MachineId) != true
        || found.Owner.Host != judge.Host;
    bool gone = false;
    if (found.Complete) {
        switch (Sight(judge, found.Owner)) {
        case TSight::Seen:
            finding.Judgement = Runs(found.Owner) ? TJudgement::Live : TJudgement::Stale;
            return finding;
        case TSight::Unsure:
            // Running, it counts; not found, it may only be out of sight.
            if (Runs(found.Owner))
                return finding;
            gone = true;
            break;
        case TSight::Unseen:
            break;
        }
    }
    // A run out of sight keeps its lock's time fresh while it lives, by a
    // clock that agrees with this one to within a few minutes.
    finding.Takeover = finding.Refreshed.addMSecs(stale.count());
    const system_clock::duration age = system_clock::now() - TimePoint(found.Modified);
    if (age > stale)
        finding.Judgement = TJudgement::Stale;
    else if (-age > stale)
        finding.Judgement = TJudgement::DatedAhead;
    else if (gone)
        finding.Judgement = TJudgement::HolderGone;
    return finding;
}

QByteArray Text(const TExportLock::TOwner &owner)
{
    // The first five lines are those of Qt's lock files, which earlier versions of the program made and read.
    return QByteArray::number(owner.Pid) + '\n' + owner.Program.toUtf8() + '\n' + owner.Host.toUtf8() + '\n'
        + owner.MachineId + '\n' + owner.BootId + '\n' + owner.Workstation.toUtf8() + '\n'
        + owner.Since.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n' + owner.PidNamespace + '\n';
}

// The lock file open as `fd`; none when it cannot be looked at.
std::optional<TLockFile> Read(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    QByteArray text;
    char buffer[4096];
    for (ssize_t size; text.size() < 65536 && (size = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size);
    TLockFile found{status.st_mtim, false, {}};
    const QList<QByteArray> lines = text.split('\n');
    TExportLock::TOwner &owner = found.Owner;
    bool number = false;
    owner.Pid = lines.value(0).toLongLong(&number);
    found.Complete = text.endsWith('\n') && number && owner.Pid > 0;
    owner.Program = QString::fromUtf8(lines.value(1));
    owner.Host = QString::fromUtf8(lines.value(2));
    owner.MachineId = lines.value(3);
    owner.BootId = lines.value(4);
    owner.Workstation = QString::fromUtf8(lines.value(5));
    owner.Since = QDateTime::fromString(QString::fromLatin1(lines.value(6)), Qt::ISODateWithMs);
    owner.PidNamespace = lines.value(7);
    // Qt's lock files do not say; they keep the time they were made.
    if (!owner.Since.isValid())
        owner.Since = DateTime(status.st_mtim);
    return found;
}

// Whether the lock file at `path` is still the one found (held open as
// `fd`, so no other file comes by its number) with its time unchanged: not
// refreshed by its holder, nor released and made anew, since it was judged.
bool Unchanged(int fd, const QByteArray &path, const TLockFile &found)
{
    struct stat status {};
    return StandsAt(fd, path) && ::fstat(fd, &status) == 0 && status.st_mtim.tv_sec == found.Modified.tv_sec
        && status.st_mtim.tv_nsec == found.Modified.tv_nsec;
}

// A lock whose holder a run cannot tell: another run is taking it over right now.
TExportLock::TFinding Unknown()
{
    TExportLock::TFinding finding;
    finding.Judgement = TExportLock::TJudgement::Live;
    finding.Holder.Since = QDateTime::currentDateTimeUtc();
    return finding;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t size = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (size <= 0) {
            if (size == 0)
                errno = ENOSPC;
            return false;
        }
        written += size;
    }
    return true;
}

// Whether the lock file at `path` is still the one open as `fd` (no other
// run has taken it over) with the text its holder wrote.
bool StillWritten(int fd, const QByteArray &path, const QByteArray &text)
{
    if (!StandsAt(fd, path))
        return false;
    // One byte more than the text: a longer file is another text.
    QByteArray found(text.size() + 1, '\0');
    const ssize_t size = ::pread(fd, found.data(), size_t(found.size()), 0);
    return size == text.size() && found.startsWith(text);
}

// Releases the lock file open as `fd`, with `text` written into it, at
// `path`: it goes while it is still this one's, under its breaker.
void Release(int fd, const QString &fileName, const QByteArray &text)
{
    // A lock taken over meanwhile (this computer slept) is another run's now, and stays.
    TLockBreaker breaker(fileName);
    const QByteArray path = QFile::encodeName(fileName);
    if (breaker.TryTake() == TLockBreaker::TResult::Taken
        && (!StillWritten(fd, path, text) || ::unlink(path.constData()) == 0))
        return;
    // Not to be removed safely now (another run holds the breaker, the disk is
    // full): changed through its own descriptor, whatever stands at the name,
    // into a lock no one wrote long ago, which the next run takes over at once.
    if (::ftruncate(fd, 0) == 0) {
        const timespec longAgo[2] = {{0, 0}, {0, 0}};
        ::futimens(fd, longAgo);
    }
}

// Sets the lock file's time anew every `interval` until the lock is released.
void Refresh(std::stop_token stop, int fd, milliseconds interval)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // A share that is away for a moment misses a refresh; the next one comes all the same.
    for (;;) {
        wake.wait_for(lock, stop, interval, [&stop] { return stop.stop_requested(); });
        // Asked again, not taken from the wait: the library's wait can answer "not
        // stopped" for a stop that came as it began, and a touch then would make a
        // lock that is being released look alive to the runs that look at it.
        if (stop.stop_requested())
            return;
        ::futimens(fd, nullptr);
    }
}

} // namespace

TExportLock::TOwner TExportLock::TOwner::ThisProcess()
{
    TOwner owner;
    owner.Pid = QCoreApplication::applicationPid();
    owner.Program = ProgramOf(owner.Pid);
    owner.Host = QSysInfo::machineHostName();
    owner.MachineId = QSysInfo::machineUniqueId();
    owner.BootId = QSysInfo::bootUniqueId();
    owner.PidNamespace = LinkTarget("/proc/self/ns/pid");
    owner.Workstation = GetWorkstationName();
    return owner;
}

TExportLock::TTiming TExportLock::Timing()
{
    return CurrentTiming();
}

void TExportLock::SetTiming(const TTiming &timing)
{
    CurrentTiming() = timing;
}

TExportLock::TExportLock(const QString &fileName, const TOwner &owner) : FFileName(fileName), FOwner(owner) {}

TExportLock::~TExportLock()
{
    Unlock();
}

TExportLock::TResult TExportLock::TryLock()
{
    const QByteArray path = QFile::encodeName(FFileName);
    const auto start = steady_clock::now();
    FFound = {};
    for (int attempt = 0; attempt < Attempts;) {
        FOwner.Since = QDateTime::currentDateTimeUtc();
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            FText = Text(FOwner);
            if (!WriteAll(fd, FText)) {
                FError = SystemError();
                ::close(fd);
                ::unlink(path.constData());
                return TResult::Failed;
            }
            FFd = fd;
            FRefresher = std::jthread(Refresh, fd, CurrentTiming().Refresh);
            // Nothing here changes until Unlock has taken this away.
            FAbruptEnd = std::make_unique<TAbruptEndCleanup>([this] {
                FRefresher.request_stop();
                Release(FFd, FFileName, FText);
            });
            return TResult::Taken;
        }
        if (errno != EEXIST) {
            FError = SystemError();
            return TResult::Failed;
        }
        const int foundFd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        const TScopeGuard close([foundFd] {
            if (foundFd >= 0)
                ::close(foundFd);
        });
        const std::optional<TLockFile> found = foundFd < 0 ? std::nullopt : Read(foundFd);
        // Gone since: released, or taken over by another run.
        if (!found) {
            ++attempt;
            continue;
        }
        FFound = Judge(FOwner, *found);
        if (FFound.Judgement == TJudgement::Live || FFound.Judgement == TJudgement::HolderGone) {
            // Its holder has just made it: what it writes there names it.
            if (!found->Complete && steady_clock::now() - start < WritingWait) {
                std::this_thread::sleep_for(Pause);
                continue;
            }
            return TResult::Held;
        }
        TLockBreaker breaker(FFileName);
        switch (breaker.TryTake()) {
        case TLockBreaker::TResult::Taken:
            ++attempt;
            // Then it competes for the new lock like any other run.
            if (Unchanged(foundFd, path, *found) && ::unlink(path.constData()) != 0 && errno != ENOENT) {
                FError = SystemError();
                return TResult::Failed;
            }
            break;
        case TLockBreaker::TResult::Busy:
            // Another run takes it over (or a run releases its own) this moment: what it leaves names the holder.
            if (steady_clock::now() - start >= BreakerWait) {
                FFound = Unknown();
                return TResult::Held;
            }
            std::this_thread::sleep_for(Pause);
            break;
        case TLockBreaker::TResult::Failed:
            FError = breaker.ErrorString();
            return TResult::Failed;
        }
    }
    FFound = Unknown();
    return TResult::Held;
}

bool TExportLock::StillHeld() const
{
    return FFd >= 0 && StandsAt(FFd, QFile::encodeName(FFileName));
}

void TExportLock::Unlock()
{
    if (FFd < 0)
        return;
    // Released here from now on, not by an abrupt end.
    FAbruptEnd.reset();
    // The refresher sets the file's time through its descriptor: it stops before the descriptor goes.
    FRefresher = std::jthread();
    const TScopeGuard close([this] {
        ::close(FFd);
        FFd = -1;
    });
    Release(FFd, FFileName, FText);
}

} // namespace tp
