#include "tallyport/platform/sys/FolderFiles.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/FileNames.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tp;

namespace {

// Makes the file of a name of any bytes in the folder.
void WriteRaw(const QString &folder, const QByteArray &name, const QByteArray &content)
{
    const int handle = ::open((QFile::encodeName(folder) + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(handle, 0) << name.toHex().toStdString();
    ASSERT_EQ(::write(handle, content.constData(), static_cast<size_t>(content.size())), content.size());
    ::close(handle);
}

bool ExistsRaw(const QString &folder, const QByteArray &name)
{
    struct stat status {};
    return ::lstat((QFile::encodeName(folder) + '/' + name).constData(), &status) == 0;
}

// Sets the file's modification time `days` back.
void Age(const QString &path, int days)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - days * 24 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList Names(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << ShownFileName(path.mid(path.lastIndexOf(u'/') + 1));
    return names;
}

TEST(FolderFiles, EveryFileIsListedWhateverBytesItsNameHolds)
{
    tptest::TempDir dir;
    const QString folder = dir.Path();
    WriteRaw(folder, "sz\xE1mla.pdf", "latin-2");
    WriteRaw(folder, "levél.txt", "utf-8");
    WriteRaw(folder, ".rejtett", "hidden");
    ASSERT_TRUE(QFile::link(folder + "/levél.txt", folder + "/hivatkozás.txt"));
    // No documents: a folder, a pipe, a link to nothing.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("mappa")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/cső").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + "/nincs", folder + "/törött"));

    const QStringList files = ListFolderFiles(folder);
    EXPECT_EQ(Names(files), QStringList({".rejtett", "hivatkozás.txt", "levél.txt", QStringLiteral("sz\uFFFDmla.pdf")}));
    EXPECT_EQ(ListFolderFiles(folder + u'/'), files) << "with or without the delimiter";
    const QString latin = files.last();
    EXPECT_EQ(FileNameBytes(latin), QFile::encodeName(folder) + "/sz\xE1mla.pdf");

    // Its dates are read, and it is removed by its own bytes.
    const TFileDates dates = FileDates(latin);
    EXPECT_TRUE(dates.Created.isValid());
    EXPECT_TRUE(dates.Modified.isValid());
    EXPECT_LE(qAbs(dates.Modified.secsTo(QDateTime::currentDateTime())), 60);
    RemoveFile(latin);
    EXPECT_FALSE(ExistsRaw(folder, "sz\xE1mla.pdf"));
    EXPECT_FALSE(FileDates(latin).Modified.isValid()) << "gone";
    RemoveFile(latin);

    // A link is removed itself.
    RemoveFile(folder + "/hivatkozás.txt");
    EXPECT_TRUE(QFile::exists(folder + "/levél.txt"));
    EXPECT_EQ(Names(ListFolderFiles(folder)), QStringList({".rejtett", "levél.txt"}));
    EXPECT_TRUE(ListFolderFiles(folder + "/nincs ilyen").isEmpty());
}

TEST(FolderFiles, ARemovalThatFailsGivesTheSystemsReason)
{
    tptest::TempDir dir;
    const QString folder = dir.File(QStringLiteral("mappa"));
    ASSERT_TRUE(QDir().mkpath(folder + "/belső"));
    try {
        RemoveFile(folder + "/belső");
        ADD_FAILURE() << "a folder was removed as a file";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("A \"%1/belső\" nem törölhető: Is a directory").arg(folder));
    }
}

// Temporary files of copies are no documents; one that no copy will finish
// goes. Copies of earlier versions named theirs without their process, and
// a copy on another machine cannot be asked: a day without a write tells
// that they are dead.
// The copies whose process cannot be checked here (named before names told
// it, or of another machine) go once their entries have not changed for a
// day: not by their modification dates, which a copy sets to its source's.
TEST(FolderFiles, TemporaryFilesOfCopiesAreNotListedAndOldOnesGo)
{
    tptest::TempDir dir;
    const QString folder = dir.Path();
    WriteRaw(folder, "számla.pdf", "pdf");
    const QByteArray earlier = ".tp-0123456789abcdef.tmp";
    const QByteArray otherMachine = ".tp-00ff-4242-0123456789abcdef.tmp";
    for (const QByteArray &name : {earlier, otherMachine}) {
        WriteRaw(folder, name, "part");
        Age(folder + '/' + QString::fromLatin1(name), 2);
    }
    // Only the copies' own names: a document may begin so.
    WriteRaw(folder, ".tp-jegyzet.tmp", "note");

    EXPECT_EQ(Names(ListFolderFiles(folder)), QStringList({".tp-jegyzet.tmp", "számla.pdf"}));
    EXPECT_TRUE(ExistsRaw(folder, earlier));
    EXPECT_TRUE(ExistsRaw(folder, otherMachine));

    const QDateTime later = QDateTime::currentDateTime().addSecs(25 * 60 * 60);
    SetClock([later] { return later; });
    TScopeGuard restoreClock([] { SetClock({}); });
    EXPECT_EQ(Names(ListFolderFiles(folder)), QStringList({".tp-jegyzet.tmp", "számla.pdf"}));
    EXPECT_FALSE(ExistsRaw(folder, earlier));
    EXPECT_FALSE(ExistsRaw(folder, otherMachine));
}

} // namespace
