#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <memory>
#include <thread>

namespace tp {

class TAbruptEndCleanup;

// The lock of one output file: a file beside it ("<name>.lock") that a run
// holds from its start to its end, so that two runs, on this workstation or
// on others that share the folder, never write the same file.
//
// The lock file names its holder: process, computer, workstation and the time
// the run took it. A lock whose process can be looked at from here (the same
// computer, by machine id and host name, since it last started, with the same
// process ids) counts while its process runs. A run on another computer, or
// in another container of this one, cannot be asked, so a run shows it is
// alive: while it holds the lock, a thread of its own sets the lock file's
// time anew every Refresh, whatever the run is doing (writing, waiting on the
// database, waiting for its user to review the invoices). A lock whose
// process cannot be seen and whose time is older than Stale belongs to a run
// that was killed, and the next run takes it over. So does one whose time is
// ahead of this computer's clock by more than Stale: the clock that dated it
// cannot be trusted, and a lock dated in 2100 would otherwise count until
// someone removed it by hand.
//
// An earlier version's lock does not name the space its process id is counted
// in, so a run of this computer cannot be sure that its process, not found
// here, is gone (it may be a container's): such a lock counts by its time.
//
// Taking over is safe however many runs try at once. A lock is only ever made
// with an exclusive create, where there is none, so one run makes it. A lock
// file is only removed under the lock's breaker (TLockBreaker): a run that
// finds a stale lock takes the breaker, removes the lock only if it is still
// the very file it judged, with its time unchanged, and then competes for
// the new lock like any other run. So a lock once made is never removed by
// another run while it counts, and a run refused names the run that holds
// it, or, when another run is taking it over that moment, cannot tell.
//
// If a termination signal ends the program at once while it holds the lock,
// the lock file goes first, as Unlock takes it.
class TExportLock {
public:
    // Who holds a lock, as its file says.
    struct TOwner {
        qint64 Pid = 0;
        // The program file's name (the same process id may come back for another program).
        QString Program;
        QString Host;
        QByteArray MachineId;
        QByteArray BootId;
        // The space its process id is counted in (its PID namespace).
        QByteArray PidNamespace;
        // The workstation's name as the suite knows it.
        QString Workstation;
        // When the run took the lock.
        QDateTime Since;

        // This process on this computer.
        static TOwner ThisProcess();
        // The workstation, else the computer; empty when the file did not say.
        QString Name() const { return Workstation.isEmpty() ? Host : Workstation; }
    };

    enum class TResult { Taken, Held, Failed };

    // How the lock that stood in the way was judged.
    enum class TJudgement {
        // None stood in the way.
        None,
        // Its run goes on, or this run cannot tell: it is refused.
        Live,
        // An earlier version's lock of this computer whose process is not
        // running here: it counts by its time alone, until Takeover.
        HolderGone,
        // Its run has ended, or has not refreshed it for longer than Stale: taken over.
        Stale,
        // Its time is ahead of this computer's clock by more than Stale: taken over.
        DatedAhead,
    };
    struct TFinding {
        TJudgement Judgement = TJudgement::None;
        TOwner Holder;
        // The lock file's time: when its holder last refreshed it.
        QDateTime Refreshed;
        // When the next run takes it over unless its holder refreshes it
        // first; none for a lock that counts while its process runs.
        QDateTime Takeover;
        // Its holder is not known to be of this computer: the clock that dates
        // the lock may differ from this one's, so a run of it taken over on
        // the lock's time may still go on.
        bool OtherComputer = false;
    };

    struct TTiming {
        std::chrono::milliseconds Refresh;
        std::chrono::milliseconds Stale;
    };
    // A refresh every half minute; ten minutes without one is far beyond any
    // pause of a live run and allows for clocks of the workstations that differ a little.
    static constexpr TTiming DefaultTiming{std::chrono::seconds(30), std::chrono::minutes(10)};
    static TTiming Timing();
    // For the locks taken from now on (tests shorten the times).
    static void SetTiming(const TTiming &timing);

    // The lock file `fileName`, to be held in the name of `owner`.
    explicit TExportLock(const QString &fileName, const TOwner &owner = TOwner::ThisProcess());
    // Releases the lock.
    ~TExportLock();
    TExportLock(const TExportLock &) = delete;
    TExportLock &operator=(const TExportLock &) = delete;

    // Takes the lock, taking over a stale one. Held: another run holds it
    // (Holder says whose; no name when it cannot tell); Failed: the lock file
    // cannot be made (ErrorString says why). Found tells how the lock that
    // stood in the way, refused or taken over, was judged.
    TResult TryLock();
    const TFinding &Found() const { return FFound; }
    const TOwner &Holder() const { return FFound.Holder; }
    QString ErrorString() const { return FError; }
    // Whether the lock is still this one's: no other run has taken it over
    // (a run that stood still far longer than Stale, on a computer that slept).
    bool StillHeld() const;
    // Releases the lock: its file goes, unless another run has taken it over
    // or it no longer holds what this run wrote. When it cannot go safely
    // (the breaker cannot be had), it stays as a lock no one holds, which the
    // next run takes over at once.
    void Unlock();

private:
    QString FFileName;
    TOwner FOwner;
    TFinding FFound;
    QString FError;
    int FFd = -1;
    // What this run wrote into its lock file.
    QByteArray FText;
    std::jthread FRefresher;
    std::unique_ptr<TAbruptEndCleanup> FAbruptEnd;
};

} // namespace tp
