#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/sys/FileLock.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

ino_t Inode(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_ino;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A maker holds its folder while it makes; one that finds the folder held
// (by another maker, or by scripts/demo for its demo) makes nothing and says
// so in one line.
TEST(DemoMaker, OneThatFindsItsFolderHeldMakesNothingAndSaysSo)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    const QString busy = QStringLiteral("tp-makedemo: another maker, or scripts/demo, is at work in %1; made nothing.\n")
                             .arg(dir.Path());
    enum class Folder { Free, Held, Missing };
    const struct {
        const char *Name;
        Folder Where;
        std::function<void()> Make;
        int Exit;
        bool Made;
        QString Said;
    } cases[] = {
        {"made", Folder::Free, [] {}, suitedb::MakerDone, true, QString()},
        {"folder held", Folder::Held, [] {}, suitedb::MakerLeftToAnother, false, busy},
        {"folder missing", Folder::Missing, [] {}, suitedb::MakerFailed, false,
         QStringLiteral("tp-makedemo: Cannot lock the folder %1/none: No such file or directory\n").arg(dir.Path())},
        {"database in use", Folder::Free, [] { throw suitedb::EDemoInUse(QStringLiteral("demo.fdb is open")); },
         suitedb::MakerLeftToAnother, true, QStringLiteral("tp-makedemo: demo.fdb is open.\n")},
        {"failed", Folder::Free, [] { throw tp::Exception(QStringLiteral("Cannot read x")); }, suitedb::MakerFailed,
         true, QStringLiteral("tp-makedemo: Cannot read x\n")},
    };
    for (const auto &c : cases) {
        std::unique_ptr<tp::TFileLock> other;
        if (c.Where == Folder::Held) {
            other = std::make_unique<tp::TFileLock>(dir.Path());
            ASSERT_EQ(other->TryTake(), tp::TFileLock::TResult::Taken);
        }
        const QString target = c.Where == Folder::Missing ? dir.File(QStringLiteral("none/demo.fdb")) : path;
        bool made = false;
        bool heldWhileMade = false;
        testing::internal::CaptureStderr();
        const int exit = suitedb::RunMaker("tp-makedemo", target, [&] {
            made = true;
            heldWhileMade = tp::LockedByAnother(dir.Path());
            c.Make();
        });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Said.toStdString()) << c.Name;
        EXPECT_EQ(exit, c.Exit) << c.Name;
        EXPECT_EQ(made, c.Made) << c.Name;
        EXPECT_EQ(heldWhileMade, c.Made) << c.Name;
        other.reset();
        EXPECT_FALSE(tp::LockedByAnother(dir.Path())) << c.Name << ": the folder is still held";
    }
}

// A database that a program has open, before the make or from the middle of
// it, is left to it: the rename does not take its name.
TEST(DemoMaker, ADatabaseAProgramHasOpenIsNotReplaced)
{
    for (const bool openedMeanwhile : {false, true}) {
        tptest::TempDir dir;
        const QString path = dir.File(QStringLiteral("suite.fdb"));
        suitedb::CreateDatabase(path, false);
        const ino_t before = Inode(path);
        auto program = std::make_unique<tp::TIBDatabase>();
        if (!openedMeanwhile)
            suitedb::Connect(*program, path);
        bool built = false;
        EXPECT_THROW(suitedb::MakeComplete(path,
                                           [&](const QString &file) {
                                               suitedb::CreateDatabase(file, false);
                                               built = true;
                                               if (openedMeanwhile)
                                                   suitedb::Connect(*program, path);
                                           }),
                     suitedb::EDemoInUse)
            << openedMeanwhile;
        EXPECT_EQ(built, openedMeanwhile);
        EXPECT_EQ(Inode(path), before) << openedMeanwhile;
        EXPECT_EQ(Entries(dir.Path()), QStringList{"suite.fdb"}) << openedMeanwhile;
        EXPECT_EQ(suitedb::SelectValue(*program, QStringLiteral("select 1 from RDB$DATABASE")).AsInteger(), 1);

        // Once the program has let it go, it is replaced.
        program.reset();
        suitedb::MakeComplete(path, [](const QString &file) { suitedb::CreateDatabase(file, false); });
        EXPECT_NE(Inode(path), before) << openedMeanwhile;
        EXPECT_EQ(Entries(dir.Path()), QStringList{"suite.fdb"}) << openedMeanwhile;
    }
}
