#include "tallyport/platform/sys/FileCopy.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/FolderFiles.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tp;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat StatusOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// What the copy raised; empty when it raised nothing.
QString CopyError(const QString &source, const QString &target)
{
    try {
        CopyFileReplacing(source, target);
        return QString();
    } catch (const Exception &error) {
        return error.Message();
    }
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(FileCopy, ANewFileTakesThePermissionsANewFileGets)
{
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("forrás.pdf"), "pdf");
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner));
    const mode_t was = ::umask(027);
    TScopeGuard restore([was] { ::umask(was); });
    EXPECT_EQ(CopyError(source, dir.File(QStringLiteral("új.pdf"))), QString());
    EXPECT_EQ(StatusOf(dir.File(QStringLiteral("új.pdf"))).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("új.pdf"))), "pdf");
}

// As the system's copy, which writes into the old file, keeps them; but
// never the set-user and set-group bits, with a new content.
TEST(FileCopy, AReplacedFileKeepsItsModeOwnerAndGroup)
{
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("forrás.pdf"), "new");
    struct Case {
        mode_t Mode;
        mode_t Kept;
    };
    for (const Case c : {Case{0600, 0600}, Case{0640, 0640}, Case{0664, 0664}, Case{0604, 0604}, Case{06755, 0755}}) {
        const QString target = dir.Write(QStringLiteral("dokumentum.pdf"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.Mode), 0);
        const struct stat before = StatusOf(target);
        EXPECT_EQ(CopyError(source, target), QString()) << std::oct << c.Mode;
        const struct stat after = StatusOf(target);
        EXPECT_EQ(after.st_mode & 07777, c.Kept) << std::oct << c.Mode;
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino) << "a new file took its place";
        EXPECT_EQ(ReadAll(target), "new");
    }
}

TEST(FileCopy, AReplacedFileOfAnotherUserStaysTheirs)
{
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("forrás.pdf"), "new");
    const QString shared = dir.Write(QStringLiteral("közös.pdf"), "old");
    if (::chown(QFile::encodeName(shared).constData(), 4242, 4343) != 0)
        GTEST_SKIP() << "this user cannot give a file to another";
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0660), 0);
    EXPECT_EQ(CopyError(source, shared), QString());
    const struct stat after = StatusOf(shared);
    EXPECT_EQ(after.st_uid, 4242u);
    EXPECT_EQ(after.st_gid, 4343u);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(ReadAll(shared), "new");
}

TEST(FileCopy, AReadOnlyFileIsNotReplaced)
{
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("forrás.pdf"), "new");
    for (const mode_t mode : {0444, 0400, 0555}) {
        const QString target = dir.Write(QStringLiteral("védett.pdf"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        EXPECT_EQ(CopyError(source, target), QStringLiteral("A \"%1\" csak olvasható, ezért nem írható felül.").arg(target));
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_EQ(StatusOf(target).st_mode & 07777, mode);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    }
    EXPECT_EQ(Entries(dir.Path()), QStringList({"forrás.pdf", "védett.pdf"})) << "nothing left beside it";
}

// Copies each source named (the arguments after the folder) into the folder
// and reports the answer of each.
TP_CHILD_ENTRY(CopyInto)
{
    const QString folder = arguments.value(0);
    for (const QString &source : arguments.mid(1)) {
        const QString target = folder + QStringLiteral("/copy");
        std::printf("%s\n", qUtf8Printable(CopyError(source, target)));
        std::fflush(stdout);
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// A pipe without a writer would hold the copy in open() for ever: the child
// answers at once, or not in a minute.
TEST(FileCopy, ASourceThatIsNoRegularFileIsRefusedAtOnce)
{
    tptest::TempDir dir;
    const QString pipe = dir.File(QStringLiteral("cső"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.File(QStringLiteral("mappa"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = dir.File(QStringLiteral("cél"));
    ASSERT_TRUE(QDir().mkpath(target));
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("CopyInto"), {target, pipe, folder, QStringLiteral("/dev/null")}));
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(QString::fromUtf8(child.Output()),
              QStringLiteral("A \"%1\" nem másolható: nem szabályos fájl\n"
                             "A \"%2\" nem másolható: nem szabályos fájl\n"
                             "A \"/dev/null\" nem másolható: nem szabályos fájl\n"
                             "done\n")
                  .arg(pipe, folder));
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_TRUE(Entries(target).isEmpty());
}

// On a disk of its own with room for 64 KB, the folder (the argument)
// holding a small old copy: replaces it with a bigger file, then makes a
// new one, and reports what each said and what the disk holds after.
TP_CHILD_ENTRY(CopyOnSmallDisk)
{
    const QString disk = arguments.value(0);
    const QString source = arguments.value(1);
    QFile old(disk + QStringLiteral("/régi.pdf"));
    if (!old.open(QIODevice::WriteOnly) || old.write("old") != 3)
        return 2;
    old.close();
    std::printf("%s\n", qUtf8Printable(CopyError(source, disk + QStringLiteral("/régi.pdf"))));
    std::printf("%s\n", qUtf8Printable(CopyError(source, disk + QStringLiteral("/új.pdf"))));
    std::printf("old: %s\n", ReadAll(disk + QStringLiteral("/régi.pdf")).constData());
    std::printf("left: %s\n", qUtf8Printable(Entries(disk).join(u' ')));
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

TEST(FileCopy, AFullDiskSaysSoAndKeepsTheOldFile)
{
    if (!tptest::SmallDiskPossible())
        GTEST_SKIP() << "no private mount of a small disk here";
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("nagy.pdf"), QByteArray(200 * 1024, 'x'));
    const QString disk = dir.File(QStringLiteral("lemez"));
    ASSERT_TRUE(QDir().mkpath(disk));
    tptest::RunningProgram child(
        tptest::OnSmallDisk(disk, tptest::ChildCommand(QStringLiteral("CopyOnSmallDisk"), {disk, source})));
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(QString::fromUtf8(child.Output()),
              QStringLiteral("A \"%1\" nem másolható: No space left on device\n"
                             "A \"%1\" nem másolható: No space left on device\n"
                             "old: old\n"
                             "left: régi.pdf\n"
                             "done\n")
                  .arg(source));
    EXPECT_EQ(child.Ended(), 0);
}

// As the user "nobody", replaces a file of another user in a folder that
// everybody may write: the copy's new file could not be given to the owner.
TP_CHILD_ENTRY(ReplaceAsNobody)
{
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        return 2;
    std::printf("%s\ndone\n", qUtf8Printable(CopyError(arguments.value(0), arguments.value(1))));
    std::fflush(stdout);
    return 0;
}

TEST(FileCopy, AFileWhoseOwnerCannotBeKeptIsNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a user that can run a child as another user";
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("forrás.pdf"), "new");
    const QString target = dir.Write(QStringLiteral("másé.pdf"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("ReplaceAsNobody"), {source, target}));
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(QString::fromUtf8(child.Output()),
              QStringLiteral("A \"%1\" nem írható felül: a tulajdonosa és a csoportja nem tartható meg "
                             "(Operation not permitted).\ndone\n")
                  .arg(target));
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(StatusOf(target).st_uid, 0u);
    EXPECT_EQ(Entries(dir.Path()), QStringList({"forrás.pdf", "másé.pdf"}));
}

void SetModified(const QString &path, std::time_t when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// The temporary files that copies leave, as a reading of the folder finds
// them: one of a process of this machine stays while the process runs,
// whatever date it carries (the copy gives it the source's before the
// rename); one whose process cannot be checked goes when its entry has not
// changed for a day, whatever its modification date.
TEST(FileCopy, AReadingOfTheFolderRemovesOnlyTheFilesOfCopiesThatAreOver)
{
    tptest::TempDir dir;
    const std::time_t yearsAgo = std::time(nullptr) - 3 * 365 * 24 * 60 * 60;
    struct Case {
        QString Name;
        bool GoesNow;
        bool GoesInTwoDays;
    };
    const Case cases[] = {
        {tptest::CopyTemporaryName(::getpid()), false, false},
        {tptest::CopyTemporaryName(tptest::EndedProcess(), QStringLiteral("00000000000000aa")), true, true},
        {QStringLiteral(".tp-0a1b2c-%1-00000000000000bb.tmp").arg(::getpid()), false, true},
        {QStringLiteral(".tp-00000000000000cc.tmp"), false, true},
    };
    for (const Case &c : cases) {
        dir.Write(c.Name, "part");
        SetModified(dir.File(c.Name), yearsAgo);
    }
    EXPECT_TRUE(ListFolderFiles(dir.Path()).isEmpty());
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(dir.File(c.Name)), !c.GoesNow) << c.Name.toStdString();

    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    SetClock([later] { return later; });
    TScopeGuard restoreClock([] { SetClock({}); });
    EXPECT_TRUE(ListFolderFiles(dir.Path()).isEmpty());
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(dir.File(c.Name)), !c.GoesInTwoDays) << c.Name.toStdString();
}

// Another window reads the folder over and over while copies of an old
// document finish (the old date is set, the file is put on the disk, then
// renamed): every copy arrives.
TEST(FileCopy, ACopyFinishingWhileTheFolderIsReadArrives)
{
    tptest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("régi.pdf"), QByteArray(4 << 20, 'x'));
    SetModified(source, std::time(nullptr) - 400 * 24 * 60 * 60);
    const QString folder = dir.File(QStringLiteral("mappa"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        while (!stop)
            ListFolderFiles(folder);
    });
    TScopeGuard stopReader([&] {
        stop = true;
        reader.join();
    });
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(CopyError(source, folder + QStringLiteral("/régi.pdf")), QString()) << "copy " << i;
    EXPECT_EQ(Entries(folder), QStringList({"régi.pdf"}));
}

// The holes of a sparse file take no room in its copy; the data and the
// size are the file's.
TEST(FileCopy, ASparseFilesCopyKeepsItsHoles)
{
    tptest::TempDir dir;
    const QString source = dir.File(QStringLiteral("ritka.pdf"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        ASSERT_TRUE(file.seek(qint64(40) << 20));
        file.write(QByteArray(100000, 'd'));
        // It ends in a hole.
        ASSERT_TRUE(file.resize(qint64(96) << 20));
    }
    const struct stat original = StatusOf(source);
    ASSERT_LT(original.st_blocks * 512, qint64(1) << 20) << "this file system keeps no holes";
    const QString target = dir.File(QStringLiteral("másolat.pdf"));
    EXPECT_EQ(CopyError(source, target), QString());
    const struct stat copy = StatusOf(target);
    EXPECT_EQ(copy.st_size, original.st_size);
    EXPECT_LE(copy.st_blocks, original.st_blocks + 16) << "the holes were written out";
    EXPECT_TRUE(ReadAll(target) == ReadAll(source));
}

} // namespace
