/*
 * Checks TFileLock and LockedByAnother on a file, a folder and a name that is not UTF-8. A second
 * lock object on the same name stays Busy until the first object is destroyed. A missing path
 * gives Missing, and a pipe with no writer is locked without blocking. A child started while the
 * lock is held does not keep it once the holder goes.
 */
#include "tallyport/platform/sys/FileLock.h"

#include "tallyport/platform/sys/FileNames.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tp;

TEST(FileLock, TwoLocksOfOneFileExcludeEachOtherUntilTheFirstGoes)
{
    tptest::TempDir dir;
    // A name of an old archive's, in the Windows code page.
    const QString latin = FileNameFromBytes(QFile::encodeName(dir.Path()) + "/r\xe9gi.fdb");
    // The file is created from its raw bytes so that the name, which is not valid UTF-8, reaches
    // the disk unchanged.
    const int made = ::open(FileNameBytes(latin).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    const struct {
        const char *Kind;
        QString Name;
    } cases[] = {
        {"a file", dir.Write(QStringLiteral("demo.fdb"), "x")},
        {"a folder", dir.Path()},
        {"a name that is not UTF-8", latin},
    };
    for (const auto &c : cases) {
        auto first = std::make_unique<TFileLock>(c.Name);
        ASSERT_EQ(first->TryTake(), TFileLock::TResult::Taken) << c.Kind;
        EXPECT_EQ(first->TryTake(), TFileLock::TResult::Taken) << c.Kind << ": taken again by its holder";
        TFileLock second(c.Name);
        EXPECT_EQ(second.TryTake(), TFileLock::TResult::Busy) << c.Kind;
        EXPECT_FALSE(second.ErrorString().isEmpty()) << c.Kind;
        // LockedByAnother is true here although the holder lives in this same process.
        EXPECT_TRUE(LockedByAnother(c.Name)) << c.Kind;
        // Destroying the first object is what frees the lock, so the second can then take it.
        first.reset();
        EXPECT_FALSE(LockedByAnother(c.Name)) << c.Kind;
        EXPECT_EQ(second.TryTake(), TFileLock::TResult::Taken) << c.Kind;
    }
}

TEST(FileLock, AMissingFileHasNoLockAndAPipeWithoutWriterIsNotWaitedFor)
{
    tptest::TempDir dir;
    TFileLock missing(dir.File(QStringLiteral("none.fdb")));
    EXPECT_EQ(missing.TryTake(), TFileLock::TResult::Missing);
    EXPECT_EQ(missing.ErrorString(), QStringLiteral("No such file or directory"));
    EXPECT_FALSE(LockedByAnother(dir.File(QStringLiteral("none.fdb"))));

    const QString pipe = dir.File(QStringLiteral("pipe.fdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TFileLock piped(pipe);
    EXPECT_EQ(piped.TryTake(), TFileLock::TResult::Taken);
    EXPECT_TRUE(LockedByAnother(pipe));
}

// A program started while the lock is held, one that outlives its holder too,
// does not keep the lock.
TEST(FileLock, AProgramStartedMeanwhileDoesNotHoldIt)
{
    tptest::TempDir dir;
    auto lock = std::make_unique<TFileLock>(dir.Path());
    ASSERT_EQ(lock->TryTake(), TFileLock::TResult::Taken);
    // The child starts while the lock is held and outlives its release, so the check below shows
    // it holds nothing that keeps the lock.
    tptest::RunningProgram child({QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_GT(child.ProcessId(), 0);
    lock.reset();
    EXPECT_FALSE(LockedByAnother(dir.Path()));
}
