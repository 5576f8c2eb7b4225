#include "LockFiles.h"

#include "tallyport/core/Session.h"
#include "tallyport/exporter/ExportLock.h"
#include "tallyport/exporter/LockBreaker.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tp;
using namespace std::chrono_literals;
using tptest::OtherWorkstation;

namespace {

using TResult = TExportLock::TResult;

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The files of the folder beside the lock: the lock and whatever else a taker left.
QStringList Files(const tptest::TempDir &dir)
{
    return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
}

// The process id of a program that has ended.
qint64 EndedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    EXPECT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished());
    return pid;
}

const QString LockName = QStringLiteral("PTGSZLAH_240301_240331.xml.lock");

} // namespace

TEST(ExportLock, WhoseLockCountsAndForHowLong)
{
    TExportLock::TOwner me = TExportLock::TOwner::ThisProcess();
    me.Since = QDateTime::currentDateTimeUtc().addSecs(-3600);
    TExportLock::TOwner otherProgram = me;
    otherProgram.Program = QStringLiteral("another-program");
    TExportLock::TOwner ended = me;
    ended.Pid = EndedProcess();
    TExportLock::TOwner earlierBoot = me;
    earlierBoot.BootId = "an-earlier-boot";
    // A workstation made from the same disk image: the same machine id.
    TExportLock::TOwner cloned = OtherWorkstation(QStringLiteral("RECEPCIO2"));
    cloned.MachineId = me.MachineId;
    cloned.Pid = ended.Pid;
    // A container of this computer: its process ids are counted apart.
    TExportLock::TOwner unseen = me;
    unseen.PidNamespace = "pid:[4026532999]";
    unseen.Pid = ended.Pid;
    TExportLock::TOwner unseenOnALiveId = unseen;
    unseenOnALiveId.Pid = me.Pid;
    TExportLock::TOwner recepcio = OtherWorkstation(QStringLiteral("RECEPCIO2"));
    recepcio.Since = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
    // The lock files of Qt's lock class, which earlier versions of the program made.
    const QByteArray qtLock = QByteArray::number(me.Pid) + '\n' + me.Program.toUtf8() + '\n' + me.Host.toUtf8() + '\n'
        + me.MachineId + '\n' + me.BootId + '\n';
    const QByteArray qtLockOfEndedRun = QByteArray::number(ended.Pid) + "\ntallyport\n" + me.Host.toUtf8() + '\n';
    const auto stale = duration_cast<std::chrono::seconds>(TExportLock::Timing().Stale);
    // Its time set by a clock far ahead.
    const auto in2100 = -std::chrono::seconds(QDateTime::currentDateTimeUtc().secsTo(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)));
    using enum TExportLock::TJudgement;
    struct Case {
        const char *what;
        QByteArray text;
        std::chrono::seconds age;
        TResult result;
        QString holder;
        TExportLock::TJudgement judgement;
    };
    std::vector<Case> cases = {
        {"another workstation's run, refreshed just now", tptest::LockText(recepcio), 0s, TResult::Held, "RECEPCIO2",
         Live},
        {"another workstation's run, refreshed a little before the stale time", tptest::LockText(recepcio),
         stale - 30s, TResult::Held, "RECEPCIO2", Live},
        {"another workstation's run, not refreshed for longer", tptest::LockText(recepcio), stale + 30s,
         TResult::Taken, QString(), Stale},
        // A clock a little ahead of this one.
        {"another workstation's run, dated ahead by a little less than the stale time", tptest::LockText(recepcio),
         -(stale - 30s), TResult::Held, "RECEPCIO2", Live},
        {"another workstation's lock dated an hour ahead", tptest::LockText(recepcio), -1h, TResult::Taken,
         QString(), DatedAhead},
        {"another workstation's lock dated in 2100", tptest::LockText(recepcio), in2100, TResult::Taken, QString(),
         DatedAhead},
        {"a run of this computer that goes on, however old its lock", tptest::LockText(me), 3 * stale, TResult::Held,
         me.Workstation, Live},
        {"a run of this computer that goes on, dated ahead as it may be", tptest::LockText(me), -1h, TResult::Held,
         me.Workstation, Live},
        {"a run of this computer that has ended, however fresh its lock", tptest::LockText(ended), 0s, TResult::Taken,
         QString(), Stale},
        {"another program that came by the process id", tptest::LockText(otherProgram), 0s, TResult::Taken, QString(),
         Stale},
        {"an earlier version's run that goes on", qtLock, 3 * stale, TResult::Held, me.Host, Live},
        // Its lock does not say whether its process would be seen from here.
        {"an earlier version's run not found, refreshed just now", qtLockOfEndedRun, 0s, TResult::Held, me.Host,
         HolderGone},
        {"an earlier version's run not found, not refreshed for longer", qtLockOfEndedRun, stale + 30s,
         TResult::Taken, QString(), Stale},
        {"an earlier version's run not found, dated an hour ahead", qtLockOfEndedRun, -1h, TResult::Taken, QString(),
         DatedAhead},
        {"a cloned workstation's run, refreshed just now", tptest::LockText(cloned), 0s, TResult::Held,
         "RECEPCIO2", Live},
        {"a cloned workstation's run, not refreshed for longer", tptest::LockText(cloned), stale + 30s,
         TResult::Taken, QString(), Stale},
        {"a run in a container of this computer, refreshed just now", tptest::LockText(unseen), 0s, TResult::Held,
         me.Workstation, Live},
        {"a run in a container of this computer, not refreshed for longer", tptest::LockText(unseen), stale + 30s,
         TResult::Taken, QString(), Stale},
        {"a container's run whose process id a process here has, not refreshed for longer",
         tptest::LockText(unseenOnALiveId), stale + 30s, TResult::Taken, QString(), Stale},
        {"a lock its maker has not yet written", QByteArray(), 0s, TResult::Held, QString(), Live},
        {"a lock its maker never wrote", QByteArray(), stale + 30s, TResult::Taken, QString(), Stale},
    };
    // Its process id, that of a process here, names another process. A system
    // that does not tell its starts apart cannot show it.
    if (!me.BootId.isEmpty()) {
        cases.push_back({"a run from before the computer started again, refreshed just now",
                         tptest::LockText(earlierBoot), 0s, TResult::Held, me.Workstation, Live});
        cases.push_back({"a run from before the computer started again, not refreshed for longer",
                         tptest::LockText(earlierBoot), stale + 30s, TResult::Taken, QString(), Stale});
    }
    for (const auto &c : cases) {
        tptest::TempDir dir;
        const QString path = dir.File(LockName);
        Write(path, c.text);
        ASSERT_TRUE(tptest::Age(path, c.age));
        const QDateTime modified = QFileInfo(path).lastModified();
        TExportLock lock(path);
        EXPECT_EQ(lock.TryLock(), c.result) << c.what;
        EXPECT_EQ(lock.Found().Judgement, c.judgement) << c.what;
        EXPECT_EQ(lock.Found().Refreshed, modified) << c.what;
        // An earlier version's lock whose process is gone: the time it is taken over, to tell its user.
        if (c.judgement == HolderGone) {
            EXPECT_EQ(lock.Found().Takeover, modified.addSecs(stale.count())) << c.what;
        }
        if (c.result == TResult::Held) {
            EXPECT_EQ(lock.Holder().Name(), c.holder) << c.what;
            // Since the run took it: as the lock says, else (Qt's lock files do not say) as old as the file is.
            const QDateTime since = c.text.count('\n') >= 7
                ? QDateTime::fromString(QString::fromLatin1(c.text.split('\n')[6]), Qt::ISODateWithMs)
                : modified;
            EXPECT_EQ(lock.Holder().Since.toMSecsSinceEpoch() / 1000, since.toMSecsSinceEpoch() / 1000) << c.what;
            EXPECT_EQ(ReadAll(path), c.text) << c.what;
            EXPECT_EQ(QFileInfo(path).lastModified(), modified) << c.what;
        } else {
            EXPECT_TRUE(lock.StillHeld()) << c.what;
            EXPECT_TRUE(ReadAll(path).contains('\n' + me.Workstation.toUtf8() + '\n')) << c.what;
        }
        EXPECT_EQ(Files(dir), QStringList{LockName}) << c.what;
        lock.Unlock();
        EXPECT_EQ(Files(dir), c.result == TResult::Held ? QStringList{LockName} : QStringList()) << c.what;
    }
}

// Workstations made from one disk image share a machine id, each started on its own.
TEST(ExportLock, ClonedWorkstationsDoNotTakeEachOthersLock)
{
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    TExportLock::TOwner ws1 = OtherWorkstation(QStringLiteral("WS1"));
    TExportLock::TOwner ws2 = OtherWorkstation(QStringLiteral("WS2"));
    ws2.MachineId = ws1.MachineId;
    TExportLock first(path, ws1);
    ASSERT_EQ(first.TryLock(), TResult::Taken);
    TExportLock second(path, ws2);
    EXPECT_EQ(second.TryLock(), TResult::Held);
    EXPECT_EQ(second.Holder().Name(), "WS1");
    EXPECT_TRUE(first.StillHeld());
}

// A run of this computer that holds its lock until its program ends. Nothing
// closes the program on a request: a termination signal ends it at once.
TP_CHILD_ENTRY(HoldOwnExportLock)
{
    SetTerminationHandled(false);
    const tptest::ShortLockTimes times(1500ms);
    TExportLock lock(arguments.value(0));
    if (lock.TryLock() != TResult::Taken)
        return 2;
    tptest::Tell("locked");
    QThread::sleep(300);
    return 0;
}

// A run of this computer in a process id space of its own (a container): it
// refreshes its lock, and its process, which cannot be seen from here (its
// id names no process here), counts as alive while it does.
TEST(ExportLock, ARunInAContainerOfThisComputerHoldsItsLock)
{
    if (!tptest::OwnProcessIdsPossible())
        GTEST_SKIP() << "no process id space of its own for a child here";
    const tptest::ShortLockTimes times(1500ms);
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    const qint64 pid = EndedProcess();
    tptest::RunningProgram container(
        tptest::WithOwnProcessIds(pid, tptest::ChildCommand(QStringLiteral("HoldOwnExportLock"), {path})));
    ASSERT_TRUE(container.Says("locked"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2 * 1500) {
        TExportLock taker(path);
        ASSERT_EQ(taker.TryLock(), TResult::Held) << "after " << clock.elapsed() << " ms";
        EXPECT_EQ(taker.Holder().Name(), TExportLock::TOwner::ThisProcess().Name());
        EXPECT_EQ(taker.Holder().Pid, pid);
        std::this_thread::sleep_for(200ms);
    }
}

TEST(ExportLock, ALockThatCannotBeMadeSaysWhy)
{
    tptest::TempDir dir;
    TExportLock lock(dir.File(QStringLiteral("no-such-folder/") + LockName));
    EXPECT_EQ(lock.TryLock(), TResult::Failed);
    EXPECT_EQ(lock.ErrorString(), "No such file or directory");
}

// The holder refreshes its lock by itself: a run that keeps its thread busy
// (here the test's own, which only tries to take the lock meanwhile) or waits
// for its user still holds it, long past the stale time.
TEST(ExportLock, ALiveRunsLockIsNeverTakenWhateverItsThreadDoes)
{
    const tptest::ShortLockTimes times(1500ms);
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    TExportLock holder(path, OtherWorkstation(QStringLiteral("RECEPCIO2")));
    ASSERT_EQ(holder.TryLock(), TResult::Taken);
    const QDateTime taken = QFileInfo(path).lastModified();
    QElapsedTimer clock;
    clock.start();
    int refused = 0;
    QDateTime lastSeen = taken;
    int refreshes = 0;
    while (clock.elapsed() < 3 * 1500 + 500) {
        TExportLock taker(path);
        ASSERT_EQ(taker.TryLock(), TResult::Held) << "after " << clock.elapsed() << " ms";
        EXPECT_EQ(taker.Holder().Name(), "RECEPCIO2");
        ++refused;
        const QDateTime modified = QFileInfo(path).lastModified();
        if (modified > lastSeen)
            ++refreshes;
        lastSeen = modified;
        std::this_thread::sleep_for(200ms);
    }
    // The lock's time went on while the run held it.
    EXPECT_GT(refreshes, 5);
    EXPECT_GT(lastSeen, taken.addMSecs(3000));
    EXPECT_TRUE(holder.StillHeld());
    holder.Unlock();
    EXPECT_EQ(Files(dir), QStringList());
    TExportLock next(path);
    EXPECT_EQ(next.TryLock(), TResult::Taken);
}

// Another workstation's run: it takes the lock of the file named and holds it until it is killed.
TP_CHILD_ENTRY(HoldExportLock)
{
    const tptest::ShortLockTimes times(1500ms);
    TExportLock lock(arguments.value(0), OtherWorkstation(QStringLiteral("RECEPCIO2")));
    if (lock.TryLock() != TResult::Taken)
        return 2;
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::sleep(300);
    return 0;
}

TEST(ExportLock, AKilledRunsLockIsTakenOverOnceItIsStale)
{
    const tptest::ShortLockTimes times(1500ms);
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    tptest::RunningProgram other(tptest::ChildCommand(QStringLiteral("HoldExportLock"), {path}));
    ASSERT_TRUE(other.Says("locked"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2 * 1500) {
        TExportLock taker(path);
        ASSERT_EQ(taker.TryLock(), TResult::Held);
        EXPECT_EQ(taker.Holder().Name(), "RECEPCIO2");
        std::this_thread::sleep_for(200ms);
    }
    other.Signal(SIGKILL);
    other.Ended();
    // Its lock stays, no longer refreshed: it counts until it is stale, then the next run takes it.
    TExportLock taker(path);
    EXPECT_EQ(taker.TryLock(), TResult::Held);
    clock.restart();
    TResult result = TResult::Held;
    while (result == TResult::Held && clock.elapsed() < 60000) {
        std::this_thread::sleep_for(100ms);
        TExportLock again(path);
        result = again.TryLock();
        if (result == TResult::Taken) {
            EXPECT_TRUE(again.StillHeld());
        }
    }
    EXPECT_EQ(result, TResult::Taken);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(Files(dir), QStringList());
}

// Runs on several workstations find the same stale lock at once, while the
// run that left it (killed, or on a computer that slept) may release it that
// very moment: exactly one of them takes it and keeps it, each of the others
// is told that one holds it (or cannot tell, while a takeover is under way),
// and nothing of the takeover is left beside the lock.
TEST(ExportLock, TakersAtOnceLeaveExactlyOneHolder)
{
    for (const bool releasing : {false, true}) {
        for (const int takers : {2, 4, 8}) {
            for (int round = 0; round < 200; ++round) {
                const std::string where = std::to_string(takers) + " takers" + (releasing ? " and a release" : "")
                    + ", round " + std::to_string(round);
                tptest::TempDir dir;
                const QString path = dir.File(LockName);
                std::unique_ptr<TExportLock> asleep;
                if (releasing) {
                    asleep = std::make_unique<TExportLock>(path, OtherWorkstation(QStringLiteral("ASLEEP")));
                    ASSERT_EQ(asleep->TryLock(), TResult::Taken);
                } else {
                    Write(path, tptest::LockText(OtherWorkstation(QStringLiteral("KILLED"))));
                }
                ASSERT_TRUE(tptest::Age(path, std::chrono::hours(1)));
                std::vector<std::unique_ptr<TExportLock>> locks;
                for (int i = 0; i < takers; ++i)
                    locks.push_back(
                        std::make_unique<TExportLock>(path, OtherWorkstation(QStringLiteral("WS%1").arg(i))));
                std::vector<TResult> results(size_t(takers), TResult::Failed);
                std::latch start(takers + int(releasing));
                {
                    std::vector<std::jthread> threads;
                    for (int i = 0; i < takers; ++i)
                        threads.emplace_back([&, i] {
                            start.arrive_and_wait();
                            results[size_t(i)] = locks[size_t(i)]->TryLock();
                        });
                    if (releasing)
                        threads.emplace_back([&] {
                            start.arrive_and_wait();
                            asleep->Unlock();
                        });
                }
                int winner = -1;
                for (int i = 0; i < takers; ++i) {
                    ASSERT_NE(results[size_t(i)], TResult::Failed)
                        << locks[size_t(i)]->ErrorString().toStdString() << ", " << where;
                    if (results[size_t(i)] == TResult::Taken) {
                        ASSERT_EQ(winner, -1) << "WS" << winner << " and WS" << i << " took it, " << where;
                        winner = i;
                    }
                }
                ASSERT_NE(winner, -1) << "no one took it, " << where;
                const QString name = QStringLiteral("WS%1").arg(winner);
                for (int i = 0; i < takers; ++i) {
                    EXPECT_EQ(locks[size_t(i)]->StillHeld(), i == winner) << "WS" << i << ", " << where;
                    if (i != winner) {
                        const QString told = locks[size_t(i)]->Holder().Name();
                        EXPECT_TRUE(told == name || told.isEmpty())
                            << "WS" << i << " was told " << told.toStdString() << ", " << where;
                    }
                }
                EXPECT_TRUE(ReadAll(path).contains('\n' + name.toUtf8() + '\n')) << where;
                EXPECT_EQ(Files(dir), QStringList{LockName}) << where;
                locks.clear();
                ASSERT_EQ(Files(dir), QStringList()) << where;
            }
        }
    }
}

// A run killed while it takes a stale lock over (it holds the lock's
// breaker): while it lived the others waited and could not tell who would
// hold the lock; once it is gone its breaker blocks no one, and the next run
// takes the lock over and leaves nothing of the killed run behind.
TP_CHILD_ENTRY(HoldLockBreaker)
{
    TLockBreaker breaker(arguments.value(0));
    if (breaker.TryTake() != TLockBreaker::TResult::Taken)
        return 2;
    tptest::Tell("breaking");
    QThread::sleep(300);
    return 0;
}

TEST(ExportLock, ATakerKilledWhileItBreaksALockBlocksNoOne)
{
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    const QByteArray stale = tptest::LockText(OtherWorkstation(QStringLiteral("KILLED")));
    Write(path, stale);
    ASSERT_TRUE(tptest::Age(path, std::chrono::hours(1)));
    tptest::RunningProgram breaking(tptest::ChildCommand(QStringLiteral("HoldLockBreaker"), {path}));
    ASSERT_TRUE(breaking.Says("breaking"));
    const QStringList both{LockName, LockName + QStringLiteral(".break")};
    {
        TExportLock waiting(path);
        EXPECT_EQ(waiting.TryLock(), TResult::Held);
        EXPECT_EQ(waiting.Holder().Name(), QString());
    }
    EXPECT_EQ(ReadAll(path), stale);
    EXPECT_EQ(Files(dir), both);
    breaking.Signal(SIGKILL);
    ASSERT_TRUE(breaking.EndedBy(SIGKILL));
    EXPECT_EQ(Files(dir), both);
    TExportLock next(path);
    ASSERT_EQ(next.TryLock(), TResult::Taken);
    EXPECT_TRUE(next.StillHeld());
    EXPECT_EQ(Files(dir), QStringList{LockName});
    next.Unlock();
    EXPECT_EQ(Files(dir), QStringList());
}

// What a takeover cut short leaves blocks no one: the next run, even on this
// computer while this program runs, takes the lock at once and leaves nothing behind.
TEST(ExportLock, WhatATakeoverCutShortLeavesGoesWithTheNextRun)
{
    struct Case {
        const char *what;
        std::function<void(const QString &path)> leave;
    };
    const std::vector<Case> cases = {
        {"the breaker file of a taker killed after it had removed the stale lock",
         [](const QString &path) { Write(path + QStringLiteral(".break"), QByteArray()); }},
        // It cannot remove its lock safely then: it leaves it as a lock no one holds.
        {"the lock of a run that ended while a taker stopped halfway held the breaker",
         [](const QString &path) {
             TExportLock ending(path);
             ASSERT_EQ(ending.TryLock(), TResult::Taken);
             TLockBreaker stopped(path);
             ASSERT_EQ(stopped.TryTake(), TLockBreaker::TResult::Taken);
             ending.Unlock();
             EXPECT_TRUE(QFileInfo::exists(path));
         }},
    };
    for (const auto &c : cases) {
        tptest::TempDir dir;
        const QString path = dir.File(LockName);
        c.leave(path);
        TExportLock next(path);
        ASSERT_EQ(next.TryLock(), TResult::Taken) << c.what;
        EXPECT_TRUE(next.StillHeld()) << c.what;
        next.Unlock();
        EXPECT_EQ(Files(dir), QStringList()) << c.what;
    }
}

TEST(ExportLock, ALockTakenOverIsNoLongerHeldAndItsReleaseLeavesTheNewOne)
{
    tptest::TempDir dir;
    const QString path = dir.File(LockName);
    TExportLock asleep(path);
    ASSERT_EQ(asleep.TryLock(), TResult::Taken);
    // Its computer slept past the stale time: another run took the lock over.
    ASSERT_TRUE(QFile::remove(path));
    TExportLock other(path, OtherWorkstation(QStringLiteral("RECEPCIO2")));
    ASSERT_EQ(other.TryLock(), TResult::Taken);
    const QByteArray others = ReadAll(path);
    EXPECT_FALSE(asleep.StillHeld());
    asleep.Unlock();
    EXPECT_EQ(ReadAll(path), others);
    EXPECT_TRUE(other.StillHeld());
    EXPECT_EQ(Files(dir), QStringList{LockName});
}

// A termination signal that ends the program at once takes its lock with
// it, as its release would: only while the lock file is still the one it
// made, with what it wrote, and under the lock's breaker.
TEST(ExportLock, AnAbruptEndTakesTheLockWithItWhileItIsTheRunsOwn)
{
    struct Case {
        const char *what;
        // What happens to the lock while the run holds it; what is to be found then.
        std::function<void(const QString &path)> meanwhile;
        std::function<void(const QString &path)> check;
        // The files left beside it once the other runs are done.
        QStringList left;
    };
    std::unique_ptr<TExportLock> other;
    std::unique_ptr<TLockBreaker> breaking;
    const std::vector<Case> cases = {
        {"its own lock", [](const QString &) {},
         [](const QString &path) { EXPECT_FALSE(QFileInfo::exists(path)); }, {}},
        // Its computer slept past the stale time.
        {"a lock another run has taken over",
         [&other](const QString &path) {
             ASSERT_TRUE(QFile::remove(path));
             other = std::make_unique<TExportLock>(path, OtherWorkstation(QStringLiteral("RECEPCIO2")));
             ASSERT_EQ(other->TryLock(), TResult::Taken);
         },
         [&other](const QString &path) {
             EXPECT_TRUE(other->StillHeld());
             EXPECT_TRUE(ReadAll(path).contains("\nRECEPCIO2\n"));
             other.reset();
         },
         {}},
        {"its lock file written over by another",
         [](const QString &path) { Write(path, "written over\n"); },
         [](const QString &path) { EXPECT_EQ(ReadAll(path), "written over\n"); }, {LockName}},
        // It cannot be removed safely then: it is left as a lock no one holds.
        {"its lock while another run holds the breaker",
         [&breaking](const QString &path) {
             breaking = std::make_unique<TLockBreaker>(path);
             ASSERT_EQ(breaking->TryTake(), TLockBreaker::TResult::Taken);
         },
         [&breaking](const QString &path) {
             breaking.reset();
             EXPECT_EQ(ReadAll(path), QByteArray());
             TExportLock next(path);
             EXPECT_EQ(next.TryLock(), TResult::Taken);
         },
         {}},
    };
    for (const auto &c : cases) {
        tptest::TempDir dir;
        const QString path = dir.File(LockName);
        tptest::RunningProgram run(tptest::ChildCommand(QStringLiteral("HoldOwnExportLock"), {path}));
        ASSERT_TRUE(run.Says("locked")) << c.what;
        c.meanwhile(path);
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.EndedBy(SIGTERM)) << c.what;
        c.check(path);
        EXPECT_EQ(Files(dir), c.left) << c.what;
    }
}
