#include "tallyport/platform/sys/Shell.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/SignalDuringWrite.h"
#include "support/SignalState.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tp;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t ModeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QString ProgramMessage(const QString &path)
{
    return QStringLiteral("A \"%1\" fájl program, ezért nem nyitható meg.").arg(path);
}

QString MisnamedMessage(const QString &path)
{
    return QStringLiteral("A \"%1\" fájl tartalma nem az, amire a neve utal, ezért nem nyitható meg.").arg(path);
}

// Contents of each kind, as their programs write them.
const QByteArray Pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
const QByteArray Png("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR", 16);
const QByteArray Jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
const QByteArray Zip("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
const QByteArray Ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10);
const QByteArray Elf(QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(57, '\0'));
const QByteArray Text("Tisztelt Vendégünk!\n");
// A broken download: bytes of no kind at all.
const QByteArray Garbage("\x13\x9A\xFE\x01\x77\x00\xC3\x88\x10\x42\xEE\x05\x99\x00\x00\x7F", 16);

// An OpenDocument text file: a zip archive whose first member says its type.
QByteArray OpenDocumentText()
{
    return QByteArray("PK\x03\x04\x14\x00", 6) + QByteArray(20, '\0') + QByteArray("\x08\x00\x00\x00", 4)
           + "mimetypeapplication/vnd.oasis.opendocument.text";
}

// The desktop replaced by a record of what it was handed and of the bytes
// of the handed file, read when it was handed; it answers with Answer.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetShellHandler([this](const TShellRequest &request) {
            Requests << request;
            if (BeforeReading)
                BeforeReading();
            if (request.Action == TShellAction::Open && request.Address.isLocalFile())
                Handed << ReadAll(request.Address.toLocalFile());
            return Answer;
        });
    }
    void TearDown() override { SetShellHandler({}); }

    QStringList Opened() const
    {
        QStringList opened;
        for (const TShellRequest &request : Requests)
            if (request.Action == TShellAction::Open)
                opened << request.Address.toString();
        return opened;
    }

    tptest::TempDir Dir;
    QList<TShellRequest> Requests;
    QList<QByteArray> Handed;
    // What happens as the opener gets the file, before it reads it.
    std::function<void()> BeforeReading;
    TShellResult Answer;
};

TEST_F(ShellTest, TheOpenerGetsAPrivateReadOnlyCopyOfTheBytesThatWereChecked)
{
    // Runnable by its mode bits: a document all the same.
    const QString letter = Dir.Write(QStringLiteral("levél 1.txt"), Text, true);
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    ASSERT_EQ(Requests.size(), 1);
    EXPECT_EQ(Requests[0].Action, TShellAction::Open);
    const QString copy = Requests[0].Address.toLocalFile();
    EXPECT_NE(copy, letter);
    EXPECT_EQ(QFileInfo(copy).fileName(), "levél 1.txt") << "the opener and the viewer go by the name";
    EXPECT_EQ(Handed[0], Text);
    EXPECT_EQ(ModeOf(copy), 0400u) << "read-only, and never runnable";
    const QString folder = QFileInfo(copy).path();
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(QFileInfo(folder).path()), 0700u);
    EXPECT_TRUE(ReadAll(letter) == Text) << "the document itself is left as it is";

    // A relative name is the file of the working folder.
    const QString working = QDir::currentPath();
    QDir::setCurrent(Dir.Path());
    const TShellResult relative = OpenDocument(QStringLiteral("levél 1.txt"));
    QDir::setCurrent(working);
    EXPECT_TRUE(relative.Succeeded()) << relative.Error.toStdString();
    EXPECT_EQ(Handed.last(), Text);

    // A new copy that the desktop could not take is not kept.
    const QString other = Dir.Write(QStringLiteral("levél 2.txt"), Text);
    Answer = {QStringLiteral("nincs hozzá alkalmazás")};
    EXPECT_EQ(OpenDocument(other).Error,
              QStringLiteral("A \"%1\" nem nyitható meg: nincs hozzá alkalmazás").arg(other));
    EXPECT_FALSE(QFileInfo::exists(Requests.last().Address.toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Requests.last().Address.toLocalFile()).path()));
    // One handed over before may be open in a viewer.
    EXPECT_FALSE(OpenDocument(letter).Succeeded());
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// The folders of the copies of a run: the copy's folder is in the run's.
QStringList CopiesOfRun(const QString &copy)
{
    return QDir(QFileInfo(QFileInfo(copy).path()).path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// A document opened again unchanged (its file, size and last change) is
// handed over in the copy made before, while that copy is as it was made;
// anything else gets a copy of its own.
TEST_F(ShellTest, AnUnchangedDocumentIsHandedInTheCopyMadeBefore)
{
    const QString letter = Dir.Write(QStringLiteral("levél.txt"), Text);
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    const QString copy = Requests.last().Address.toLocalFile();
    const QStringList copies = CopiesOfRun(copy);
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    EXPECT_EQ(Requests.last().Address.toLocalFile(), copy);
    EXPECT_EQ(CopiesOfRun(copy), copies) << "no second copy";

    // The document changed: a new copy; the old one stays for its viewer.
    const QByteArray changed = "Kedves Vendégünk!\n";
    Dir.Write(QStringLiteral("levél.txt"), changed);
    const QFileInfo written(letter);
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written.lastModified().addSecs(5), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    const QString second = Requests.last().Address.toLocalFile();
    EXPECT_NE(second, copy);
    EXPECT_EQ(Handed.last(), changed);
    EXPECT_TRUE(ReadAll(copy) == Text);

    // Another file put in its place with the same size and date.
    const QString spare = Dir.Write(QStringLiteral("másik.txt"), changed);
    {
        QFile file(spare);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(letter).lastModified(), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(), QFile::encodeName(letter).constData()), 0);
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    const QString third = Requests.last().Address.toLocalFile();
    EXPECT_NE(third, second);

    // A viewer wrote the copy: the next opening does not hand it over.
    ASSERT_EQ(::chmod(QFile::encodeName(third).constData(), 0600), 0);
    {
        QFile file(third);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("átírva");
    }
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    EXPECT_NE(Requests.last().Address.toLocalFile(), third);
    EXPECT_EQ(Handed.last(), changed);

    // A document of the same name in another folder is another document.
    const QString namesake = Dir.Write(QStringLiteral("másik mappa/levél.txt"), changed);
    ASSERT_TRUE(OpenDocument(namesake).Succeeded());
    const QString fourth = Requests.last().Address.toLocalFile();
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    EXPECT_NE(Requests.last().Address.toLocalFile(), fourth);
}

struct stat StatusOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// A document rewritten in place, its size kept and its modification time
// put back, as tools that keep times do: only the change of its entry tells
// it, which no one can set back.
TEST_F(ShellTest, ADocumentRewrittenInPlaceWithItsDateSetBackIsCopiedAgain)
{
    const QString letter = Dir.Write(QStringLiteral("levél.txt"), Text);
    const struct stat copied = StatusOf(letter);
    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    const QString copy = Requests.last().Address.toLocalFile();

    QByteArray changed = Text;
    changed[0] = 'K';
    const QByteArray name = QFile::encodeName(letter);
    const timespec dates[2] = {copied.st_atim, copied.st_mtim};
    // Written again until the clock, which dates the entry's change in
    // ticks, has moved on from the one of the copy.
    struct stat rewritten {};
    do {
        const int handle = ::open(name.constData(), O_WRONLY);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(::pwrite(handle, changed.constData(), changed.size(), 0), changed.size());
        ASSERT_EQ(::futimens(handle, dates), 0);
        ::close(handle);
        rewritten = StatusOf(letter);
    } while (rewritten.st_ctim.tv_sec == copied.st_ctim.tv_sec && rewritten.st_ctim.tv_nsec == copied.st_ctim.tv_nsec);
    ASSERT_EQ(rewritten.st_ino, copied.st_ino);
    ASSERT_EQ(rewritten.st_size, copied.st_size);
    ASSERT_EQ(rewritten.st_mtim.tv_sec, copied.st_mtim.tv_sec);
    ASSERT_EQ(rewritten.st_mtim.tv_nsec, copied.st_mtim.tv_nsec);

    ASSERT_TRUE(OpenDocument(letter).Succeeded());
    EXPECT_NE(Requests.last().Address.toLocalFile(), copy);
    EXPECT_EQ(Handed.last(), changed) << "the earlier copy was handed over";
    EXPECT_EQ(ReadAll(copy), Text) << "the earlier copy stays for its viewer";
}

// What the temporary folder holds of the copies of opened documents: the
// folders of runs and every entry below them, by their paths there.
QStringList Copies(const QString &temporary)
{
    QStringList entries;
    for (const QString &run : QDir(temporary).entryList({QStringLiteral("tp-megnyitott-*")}, QDir::AllEntries)) {
        entries << run;
        QDirIterator found(temporary + u'/' + run, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            entries << QDir(temporary).relativeFilePath(found.next());
    }
    entries.sort();
    return entries;
}

// Opens the document (the argument) while the program is sent a termination
// signal as soon as its copy has begun; reports how the opening ended, what
// reached the opener, how many bytes the copy had written when it stopped,
// and in how many milliseconds after the signal the opening ended.
TP_CHILD_ENTRY(OpenSignalledDuringTheCopy)
{
    int handed = 0;
    SetShellHandler([&handed](const TShellRequest &) {
        ++handed;
        return TShellResult{};
    });
    tptest::SignalDuringWrite signal(QDir::tempPath());
    QString ended;
    try {
        const TShellResult result = OpenDocument(arguments.value(0));
        ended = result.Succeeded() ? QStringLiteral("opened") : result.Error;
    } catch (const EAbort &) {
        ended = QStringLiteral("given up");
    }
    const auto end = std::chrono::steady_clock::now();
    if (!signal.Sent())
        return 2;
    std::printf("%s\nhanded %d\nwritten %lld\nms %lld\ndone\n", qUtf8Printable(ended), handed,
                static_cast<long long>(signal.Written()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - signal.When()).count()));
    std::fflush(stdout);
    return 0;
}

// A big document is being copied when the program is told to end: the copy
// stops at once, goes with its folders, and nothing reaches the opener
// (before, the copy ran to its end, seconds on a slow disk, and the
// document was handed over all the same).
TEST(Shell, ATerminationSignalDuringTheCopyStopsItAndOpensNothing)
{
    tptest::TempDir dir;
    const int megabytes = 512;
    const QString big = dir.WriteBig(QStringLiteral("nagy.pdf"), Pdf, megabytes);
    const QString temporary = dir.File(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("OpenSignalledDuringTheCopy"), {big}),
                                 {QStringLiteral("TMPDIR=") + temporary});
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    const QList<QByteArray> lines = child.Output().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "given up");
    EXPECT_EQ(lines[1], "handed 0");
    ASSERT_TRUE(lines[2].startsWith("written "));
    EXPECT_LT(lines[2].mid(8).toLongLong(), qint64(megabytes) << 20) << "the copy ran to its end";
    ASSERT_TRUE(lines[3].startsWith("ms "));
    EXPECT_LT(lines[3].mid(3).toLongLong(), 2000) << "the copy went on";
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_EQ(Copies(temporary), QStringList()) << "the copy, its folder and the run's folder go";
}

// Copies two documents, one of them opened before (its copy reused), then
// the program is told to end before they are handed over; then one more is
// asked for. Reports each end and what the temporary folder holds.
TP_CHILD_ENTRY(SignalledBeforeTheHandOver)
{
    const QString letter = arguments.value(0);
    const QString notes = arguments.value(1);
    int handed = 0;
    SetShellHandler([&handed](const TShellRequest &) {
        ++handed;
        return TShellResult{};
    });
    if (!OpenDocument(notes).Succeeded())
        return 2;
    const TDocumentCopy made = CopyDocument(letter);
    const TDocumentCopy reused = CopyDocument(notes);
    if (!made.Made || reused.Made)
        return 3;
    ::kill(::getpid(), SIGTERM);
    // The library's own thread takes the signal.
    const QDeadlineTimer deadline(10000);
    while (!TerminationRequested() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto open = [](const QString &name, const TDocumentCopy &copy) {
        QString ended;
        try {
            ended = OpenDocumentCopy(name, copy).Succeeded() ? QStringLiteral("opened") : QStringLiteral("failed");
        } catch (const EAbort &) {
            ended = QStringLiteral("given up");
        }
        return ended + (QFileInfo::exists(copy.Path) ? QStringLiteral(", kept") : QStringLiteral(", gone"));
    };
    std::printf("new copy %s\n", qUtf8Printable(open(letter, made)));
    std::printf("reused copy %s\n", qUtf8Printable(open(notes, reused)));
    try {
        CopyDocument(letter);
        std::printf("copied after the signal\n");
    } catch (const EAbort &) {
        std::printf("no copy after the signal\n");
    }
    std::printf("handed %d\nleft %d\ndone\n", handed, static_cast<int>(Copies(QDir::tempPath()).size()));
    std::fflush(stdout);
    return 0;
}

// A termination signal between the copy and the hand-over: nothing is
// handed over; a new copy goes, one handed over before stays for its viewer.
TEST(Shell, ATerminationSignalBeforeTheHandOverOpensNothing)
{
    tptest::TempDir dir;
    const QString letter = dir.Write(QStringLiteral("levél.pdf"), Pdf);
    const QString notes = dir.Write(QStringLiteral("jegyzet.txt"), Text);
    const QString temporary = dir.File(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("SignalledBeforeTheHandOver"), {letter, notes}),
        {QStringLiteral("TMPDIR=") + temporary});
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(child.Output(), "new copy given up, gone\n"
                              "reused copy given up, kept\n"
                              "no copy after the signal\n"
                              "handed 1\n"
                              "left 3\n"
                              "done\n");
    EXPECT_EQ(child.Ended(), 0);
    // The run's folder, the reused copy's folder and the copy.
    const QStringList left = Copies(temporary);
    ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[2].endsWith(QStringLiteral("/jegyzet.txt"))) << left.join(u' ').toStdString();
}

// With the temporary folder on a disk of its own of a few megabytes: opens
// a document too big for it, one that fits, and the big one again; reports
// each end and what the temporary folder holds after it.
TP_CHILD_ENTRY(OpenOnSmallDisk)
{
    SetShellHandler([](const TShellRequest &) { return TShellResult{}; });
    for (const QString &document : {arguments.value(0), arguments.value(1), arguments.value(0)}) {
        const TShellResult result = OpenDocument(document);
        QStringList files;
        for (const QString &entry : Copies(QDir::tempPath()))
            if (QFileInfo(QDir::tempPath() + u'/' + entry).isFile())
                files << QFileInfo(entry).fileName();
        std::printf("%s; folders %d, files: %s\n", result.Succeeded() ? "opened" : qUtf8Printable(result.Error),
                    static_cast<int>(Copies(QDir::tempPath()).size() - files.size()), qUtf8Printable(files.join(u' ')));
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// A copy that the disk cannot hold says why and leaves nothing: not its
// part of the copy, not its folder, and the run's folder only while it
// holds another copy.
TEST(Shell, ACopyThatFillsTheDiskSaysSoAndLeavesNothing)
{
    if (!tptest::SmallDiskPossible())
        GTEST_SKIP() << "no private mount of a small disk here";
    tptest::TempDir dir;
    // Bigger than the disk, which the small one's copy must fit on.
    constexpr int diskKilobytes = 4096;
    QByteArray big = Pdf;
    big.append(2 * diskKilobytes * 1024, 'x');
    const QString large = dir.Write(QStringLiteral("nagy.pdf"), big);
    const QString small = dir.Write(QStringLiteral("kicsi.pdf"), Pdf);
    const QString disk = dir.File(QStringLiteral("lemez"));
    ASSERT_TRUE(QDir().mkpath(disk));
    tptest::RunningProgram child(
        tptest::OnSmallDisk(disk, tptest::ChildCommand(QStringLiteral("OpenOnSmallDisk"), {large, small}),
                            diskKilobytes),
        {QStringLiteral("TMPDIR=") + disk});
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    const QString full = QStringLiteral("A \"%1\" nem nyitható meg: No space left on device").arg(large);
    EXPECT_EQ(child.Output().toStdString(), (full + QStringLiteral("; folders 0, files: \n"
                                                                    "opened; folders 2, files: kicsi.pdf\n")
                                             + full + QStringLiteral("; folders 2, files: kicsi.pdf\n"
                                                                     "done\n"))
                                                .toStdString());
    EXPECT_EQ(child.Ended(), 0);
}

// A sparse document's copy takes no room for its holes.
TEST_F(ShellTest, ASparseDocumentsCopyKeepsItsHoles)
{
    const QString document = Dir.File(QStringLiteral("nagy.pdf"));
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Pdf);
        ASSERT_TRUE(file.seek(qint64(64) << 20));
        file.write("%%EOF\n");
    }
    struct stat source {};
    ASSERT_EQ(::stat(QFile::encodeName(document).constData(), &source), 0);
    ASSERT_TRUE(OpenDocument(document).Succeeded());
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(Requests.last().Address.toLocalFile()).constData(), &copy), 0);
    EXPECT_EQ(copy.st_size, source.st_size);
    EXPECT_LE(copy.st_blocks, source.st_blocks + 16) << "the holes were written out";
}

// What becomes of a file: it opens, or it is refused as a program (a name
// of no document, or a program's content under any name), or as a content
// that is not the document its name says.
enum class Outcome { Opens, Program, Misnamed };

TEST_F(ShellTest, OnlyADocumentWhoseNameAndContentAgreeOpens)
{
    struct Case {
        const char *Name;
        QByteArray Content;
        Outcome Is;
    };
    using enum Outcome;
    const Case cases[] = {
        {"számla.pdf", Pdf, Opens},
        {"fotó.JPG", Jpeg, Opens},
        {"kép.png", Png, Opens},
        {"rossz nevű.jpg", Png, Opens},
        {"ábra.gif", QByteArray("GIF89a\x01\x00", 8), Opens},
        {"ábra.bmp", QByteArray("BM\x3E\x00\x00\x00\x00\x00", 8), Opens},
        {"szkennelt.tif", QByteArray("II*\x00\x08\x00\x00\x00", 8), Opens},
        {"kép.webp", QByteArray("RIFF\x24\x00\x00\x00WEBPVP8 ", 16), Opens},
        {"levél.txt", Text, Opens},
        {"régi.txt", QByteArray("\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\n"), Opens},
        {"utf16.txt", QByteArray("\xFF\xFET\x00i\x00", 6), Opens},
        {"üres.txt", QByteArray(), Opens},
        {"üres.pdf", QByteArray(), Opens},
        {"lista.csv", "név;összeg\nKovács;1200\n", Opens},
        {"lista.tsv", "név\tösszeg\n", Opens},
        {"mentett számla.txt", "<?xml version=\"1.0\"?>\n<szamla/>", Opens},
        {"súgó.htm", "<html><body>Súgó</body></html>", Opens},
        {"oldal.html", "Csak szöveg.\n", Opens},
        {"számla.xml", "<?xml version=\"1.0\"?>\n<szamla/>", Opens},
        {"levél.eml", "Return-Path: <a@b.hu>\nReceived: from x\nSubject: y\n\nSzöveg\n", Opens},
        {"levél.rtf", "{\\rtf1\\ansi Tisztelt}", Opens},
        {"szerződés.docx", Zip, Opens},
        {"tábla.xlsx", Zip, Opens},
        {"előadás.pptx", Zip, Opens},
        {"szerződés.odt", OpenDocumentText(), Opens},
        {"régi.doc", Ole, Opens},
        {"régi.xls", Ole, Opens},
        {"régi.ppt", Ole, Opens},
        // Programs and scripts that desktops run by their names.
        {"alkalmazás.jar", Zip, Program},
        {"indítás.jnlp", "<?xml version=\"1.0\"?>\n<jnlp spec=\"1.0\"></jnlp>", Program},
        {"telepítő.msi", Ole, Program},
        {"törlés.bat", "@echo off\r\ndel /q c:\\x\r\n", Program},
        {"törlés.CMD", "@echo off\r\n", Program},
        {"indítás.vbs", "Set o = CreateObject(\"WScript.Shell\")\n", Program},
        {"parancs.ps1", "Remove-Item x\n", Program},
        {"hivatkozás.lnk", QByteArray("L\x00\x00\x00\x01\x14\x02\x00", 8), Program},
        {"telepítés.sh", "touch marker\n", Program},
        {"program.py", "import os\nos.system('x')\n", Program},
        {"SZAMLA.EXE", "MZ\x90\x00", Program},
        {"indito.desktop", "Ez csak szöveg.\n", Program},
        // Launchers, programs and scripts under a document's name.
        {"indító.txt", "[KDE Desktop Entry]\nExec=touch marker\n", Program},
        {"művelet.txt", "[Desktop Action new]\nExec=touch marker\n", Program},
        {"megjegyzés.txt", "# Indító\n\n[Desktop Entry]\nType=Application\nExec=touch marker\n", Program},
        {"bom.txt", "\xEF\xBB\xBF[Desktop Entry]\nExec=touch marker\n", Program},
        {"indító.pdf", "[Desktop Entry]\nType=Application\nExec=touch marker\n", Program},
        {"program.pdf", Elf, Program},
        {"számla.doc", "MZ\x90\x00", Program},
        {"script.txt", "#!/bin/sh\ntouch marker\n", Program},
        {"szkript számla.pdf", "#!/bin/sh\ntouch marker\n", Program},
        {"ábra.png", "#!/usr/bin/python3\nimport os\n", Program},
        {"levél.pdf", "#!/usr/bin/env node\nrequire('fs')\n", Program},
        {"kép.png.exe", Png, Program},
        // No document's name.
        {"jegyzet", Text, Program},
        {"adat.xyz", Text, Program},
        {"csomag.zip", Zip, Program},
        {"sérült.xyz", Garbage, Program},
        // A document's name over a content of no document of its kind: a
        // damaged file, a download cut short or an error page saved in its
        // place, a document of another kind renamed.
        {"sérült.pdf", Garbage, Misnamed},
        {"félbeszakadt.pdf", "%PD", Misnamed},
        {"nullák.pdf", QByteArray(4096, '\0'), Misnamed},
        {"letöltött.pdf", "<html><body>404 Not Found</body></html>", Misnamed},
        {"levélnek nevezett.pdf", Text, Misnamed},
        {"fotó.jpg", Pdf, Misnamed},
        {"sérült.png", Garbage, Misnamed},
        {"pdf szerződés.docx", Pdf, Misnamed},
        {"új.doc", Zip, Misnamed},
        {"sérült.xlsx", Garbage, Misnamed},
        {"sérült.xml", Garbage, Misnamed},
        {"pdf levél.eml", Pdf, Misnamed},
        {"tömörített számla.pdf", Zip, Misnamed},
    };
    int opened = 0;
    for (const Case &c : cases) {
        const QString path = Dir.Write(QString::fromUtf8(c.Name), c.Content, true);
        const TShellResult result = OpenDocument(path);
        if (c.Is == Program) {
            EXPECT_EQ(result.Error, ProgramMessage(path)) << c.Name;
            continue;
        }
        if (c.Is == Misnamed) {
            EXPECT_EQ(result.Error, MisnamedMessage(path)) << c.Name;
            continue;
        }
        EXPECT_TRUE(result.Succeeded()) << c.Name << ": " << result.Error.toStdString();
        if (Handed.size() == ++opened) {
            EXPECT_TRUE(Handed.last() == c.Content) << c.Name;
        }
    }
    EXPECT_EQ(Requests.size(), opened) << "nothing else reached the opener";
    // A refused file's copy went with its folder.
    ASSERT_FALSE(Requests.isEmpty());
    EXPECT_EQ(CopiesOfRun(Requests.last().Address.toLocalFile()).size(), opened);
}

TEST_F(ShellTest, ALinkAPipeOrAFolderIsNeverRead)
{
    const QString pdf = Dir.Write(QStringLiteral("számla.pdf"), Pdf);
    const QString link = Dir.File(QStringLiteral("hivatkozás.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    const QString pipe = Dir.File(QStringLiteral("cső.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = Dir.File(QStringLiteral("mappa.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &path : {link, pipe, folder})
        EXPECT_EQ(OpenDocument(path).Error, QStringLiteral("A \"%1\" nem nyitható meg: nem szabályos fájl").arg(path));
    EXPECT_TRUE(Requests.isEmpty());
}

TEST_F(ShellTest, AFileThatCannotBeReadGivesTheSystemsReason)
{
    const QString missing = Dir.File(QStringLiteral("nincs.pdf"));
    const TShellResult gone = OpenDocument(missing);
    EXPECT_TRUE(gone.Error.startsWith(QStringLiteral("A \"%1\" nem nyitható meg: ").arg(missing))) << gone.Error.toStdString();
    EXPECT_TRUE(gone.Error.contains(QStringLiteral("No such file"))) << gone.Error.toStdString();
    EXPECT_TRUE(Requests.isEmpty());
}

// A second user of the shared folder puts a program in the place of the
// checked document while the opener starts.
TEST_F(ShellTest, AFileSwappedAfterTheCheckNeverReachesTheOpener)
{
    const QString name = Dir.Write(QStringLiteral("levél.txt"), Text);
    const QString program = Dir.Write(QStringLiteral("program"), Elf, true);
    const QString spare = Dir.File(QStringLiteral("tartalék"));
    const auto putInPlace = [&name, &spare](const QString &file) {
        return ::link(QFile::encodeName(file).constData(), QFile::encodeName(spare).constData()) == 0
               && std::rename(QFile::encodeName(spare).constData(), QFile::encodeName(name).constData()) == 0;
    };
    BeforeReading = [&] { ASSERT_TRUE(putInPlace(program)); };
    ASSERT_TRUE(OpenDocument(name).Succeeded());
    ASSERT_EQ(Handed.size(), 1);
    EXPECT_TRUE(Handed[0] == Text) << "the opener got the program";
    EXPECT_TRUE(ReadAll(name) == Elf) << "the swap was made";

    // The swap at any moment, over and over: the opener gets the document
    // or nothing, never the program.
    BeforeReading = nullptr;
    const QString text = Dir.Write(QStringLiteral("szöveg"), Text);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            putInPlace(text);
            putInPlace(program);
        }
    });
    int refused = 0;
    int succeeded = 0;
    const QDeadlineTimer deadline(60000);
    while ((refused < 20 || succeeded < 20) && !deadline.hasExpired()) {
        const TShellResult result = OpenDocument(name);
        if (result.Succeeded())
            ++succeeded;
        else if (result.Error == ProgramMessage(name))
            ++refused;
        else
            ADD_FAILURE() << result.Error.toStdString();
    }
    stop = true;
    swapper.join();
    EXPECT_GE(refused, 20) << "the program was seen";
    EXPECT_GE(succeeded, 20) << "the document was seen";
    EXPECT_EQ(Handed.size(), 1 + succeeded);
    for (const QByteArray &handed : Handed)
        EXPECT_TRUE(handed == Text) << "the opener got the program";
}

// Under a MIME database that calls .bat, .cmd and .ps1 files plain text,
// as a desktop's own additions can: reports the name's type and the answer
// for each script written in the folder (the argument), then that the
// desktop's opener got nothing.
TP_CHILD_ENTRY(OpenScriptsCalledText)
{
    const QDir dir(arguments.value(0));
    int handed = 0;
    SetShellHandler([&handed](const TShellRequest &) {
        ++handed;
        return TShellResult{};
    });
    for (const QString &name : {QStringLiteral("a.bat"), QStringLiteral("a.cmd"), QStringLiteral("a.ps1")}) {
        const QString path = dir.filePath(name);
        const TShellResult result = OpenDocument(path);
        std::printf("%s %s %s\n", qPrintable(name),
                    qPrintable(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name()),
                    result.Error == ProgramMessage(path) ? "refused" : "opened");
    }
    std::printf("handed %d\n", handed);
    std::fflush(stdout);
    return 0;
}

TEST(Shell, ScriptsAreRefusedByNameWhereTheDatabaseCallsThemText)
{
    tptest::TempDir data;
    data.Write(QStringLiteral("mime/packages/dos.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"text/plain\">\n"
               "    <glob pattern=\"*.bat\"/><glob pattern=\"*.cmd\"/><glob pattern=\"*.ps1\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n");
    for (const QString &name : {QStringLiteral("a.bat"), QStringLiteral("a.cmd"), QStringLiteral("a.ps1")})
        data.Write(QStringLiteral("scripts/") + name, "@echo off\r\ndel /q c:\\x\r\n");
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("OpenScriptsCalledText"), {data.File(QStringLiteral("scripts"))}),
        {QStringLiteral("XDG_DATA_HOME=") + data.Path()});
    ASSERT_TRUE(child.Says("handed 0")) << child.Output().toStdString();
    EXPECT_EQ(child.Output(), "a.bat text/plain refused\n"
                              "a.cmd text/plain refused\n"
                              "a.ps1 text/plain refused\n"
                              "handed 0\n");
    EXPECT_EQ(child.Ended(), 0);
}

// Opens a document and ends as a program ends: reports the copy the opener got.
TP_CHILD_ENTRY(OpenAndEnd)
{
    QString copy;
    SetShellHandler([&copy](const TShellRequest &request) {
        copy = request.Address.toLocalFile();
        return TShellResult{};
    });
    if (!OpenDocument(arguments.value(0)).Succeeded() || !QFileInfo::exists(copy))
        return 1;
    std::printf("%s\ndone\n", qPrintable(copy));
    std::fflush(stdout);
    return 0;
}

// A program that opens a document and ends at once: the viewer it started
// may read the copy only then, so the copy stays.
TEST(Shell, TheCopiesOutliveTheProgram)
{
    tptest::TempDir dir;
    const QString letter = dir.Write(QStringLiteral("levél.txt"), Text);
    const QString temporary = dir.File(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("OpenAndEnd"), {letter}),
                                 {QStringLiteral("TMPDIR=") + temporary});
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(child.Ended(), 0);
    const QString copy = QString::fromUtf8(child.Output()).section(u'\n', 0, 0);
    ASSERT_TRUE(copy.startsWith(temporary + u'/')) << copy.toStdString();
    ASSERT_TRUE(copy.endsWith(QStringLiteral("/levél.txt"))) << copy.toStdString();
    EXPECT_TRUE(ReadAll(copy) == Text) << "the copy went with the program";
}

// A run that opens a document removes the copies of the runs that have
// ended and were not used for some hours, and only those.
TEST(Shell, ARunRemovesTheCopiesOfEndedRunsUnusedForHours)
{
    tptest::TempDir dir;
    const QString letter = dir.Write(QStringLiteral("levél.txt"), Text);
    const QString temporary = dir.File(QStringLiteral("tmp"));
    const QString ended = QString::number(tptest::EndedProcess());
    const QString running = QString::number(::getpid());
    const std::time_t hour = 60 * 60;
    struct Case {
        QString Folder;
        std::time_t Age;
        bool Goes;
    };
    const Case cases[] = {
        {QStringLiteral("tp-megnyitott-%1-aB3dE9").arg(ended), 7 * hour, true},
        {QStringLiteral("tp-megnyitott-%1-Xy7Zq2").arg(ended), 2 * hour, false},
        {QStringLiteral("tp-megnyitott-%1-Mn4Kp8").arg(running), 30 * 24 * hour, false},
        {QStringLiteral("tp-megnyitott-%1").arg(ended), 7 * hour, false},
        {QStringLiteral("más-%1-aB3dE9").arg(ended), 7 * hour, false},
    };
    for (const Case &c : cases) {
        const QString copy = dir.Write(QStringLiteral("tmp/%1/Qw12Er/régi.pdf").arg(c.Folder), Pdf);
        ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0400), 0);
        const QByteArray folder = QFile::encodeName(temporary + u'/' + c.Folder);
        const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - c.Age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), times, 0), 0);
    }
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("OpenAndEnd"), {letter}),
                                 {QStringLiteral("TMPDIR=") + temporary});
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(child.Ended(), 0);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(temporary + u'/' + c.Folder), !c.Goes) << c.Folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QString::fromUtf8(child.Output()).section(u'\n', 0, 0))) << "its own copy";
}

// A help page links the pages and pictures beside it: it is handed over by
// its own name, once it passed the same check.
TEST_F(ShellTest, AHelpPageIsHandedByItsOwnNameAfterTheSameCheck)
{
    const QString page = Dir.Write(QStringLiteral("Morvane/Dat/DatumDlg.htm"), "<html>Dátum</html>");
    EXPECT_TRUE(OpenHelpPage(page).Succeeded());
    EXPECT_EQ(Opened(), QStringList({QUrl::fromLocalFile(page).toString()}));

    const QString program = Dir.Write(QStringLiteral("Morvane/Dat/Program.htm"), Elf);
    const QString script = Dir.Write(QStringLiteral("Morvane/Dat/run.sh"), "echo\n");
    const QString damaged = Dir.Write(QStringLiteral("Morvane/Dat/Sérült.htm"), Garbage);
    const QString link = Dir.File(QStringLiteral("Morvane/Dat/Link.htm"));
    ASSERT_TRUE(QFile::link(page, link));
    EXPECT_EQ(OpenHelpPage(program).Error, ProgramMessage(program));
    EXPECT_EQ(OpenHelpPage(damaged).Error, MisnamedMessage(damaged));
    EXPECT_EQ(OpenHelpPage(script).Error, ProgramMessage(script));
    EXPECT_EQ(OpenHelpPage(link).Error, QStringLiteral("A \"%1\" nem nyitható meg: nem szabályos fájl").arg(link));
    EXPECT_EQ(Requests.size(), 1);
}

TEST_F(ShellTest, LinksAreAddressesAsWritten)
{
    EXPECT_TRUE(OpenLink(QStringLiteral("www.example.hu")).Succeeded());
    EXPECT_TRUE(OpenLink(QStringLiteral(" mailto:info@example.hu ")).Succeeded());
    EXPECT_TRUE(OpenLink(QStringLiteral("https://example.hu/távsegítség")).Succeeded());
    EXPECT_EQ(Opened(), QStringList({"http://www.example.hu", "mailto:info@example.hu", "https://example.hu/távsegítség"}));

    // A file address is a document, with its checks.
    const QString script = Dir.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", true);
    EXPECT_EQ(OpenLink(QUrl::fromLocalFile(script).toString()).Error, ProgramMessage(script));
    const QString letter = Dir.Write(QStringLiteral("levél.txt"), Text);
    EXPECT_TRUE(OpenLink(QUrl::fromLocalFile(letter).toString()).Succeeded());
    EXPECT_TRUE(Handed.last() == Text);
    EXPECT_NE(Requests.last().Address, QUrl::fromLocalFile(letter)) << "a copy, as of any document";
    EXPECT_EQ(OpenLink(QString()).Error, QStringLiteral("A \"\" nem nyitható meg: nem érvényes cím"));
    EXPECT_EQ(Requests.size(), 4);

    Answer = {QStringLiteral("nincs böngésző")};
    EXPECT_EQ(OpenLink(QStringLiteral("www.example.hu")).Error,
              QStringLiteral("A \"www.example.hu\" nem nyitható meg: nincs böngésző"));
}

TEST_F(ShellTest, AProgramCallIsAskedForAsSuch)
{
    EXPECT_TRUE(StartProgram(QStringLiteral("/opt/tv/teamviewer"), QStringLiteral("--id \"a b\"")).Succeeded());
    ASSERT_EQ(Requests.size(), 1);
    EXPECT_EQ(Requests[0].Action, TShellAction::Start);
    EXPECT_EQ(Requests[0].Program, "/opt/tv/teamviewer");
    EXPECT_EQ(Requests[0].Parameters, "--id \"a b\"");
    Answer = {QStringLiteral("nem található")};
    EXPECT_EQ(StartProgram(QStringLiteral("/opt/tv/teamviewer"), QString()).Error,
              QStringLiteral("A \"/opt/tv/teamviewer\" program nem indítható el: nem található"));
}

TEST(Shell, TheSystemStartsAProgramWithItsParameters)
{
    tptest::TempDir dir;
    const QString marker = dir.File(QStringLiteral("elindult volt"));
    EXPECT_TRUE(StartProgram(QStringLiteral("touch"), QLatin1Char('"') + marker + QLatin1Char('"')).Succeeded());
    EXPECT_TRUE(QTest::qWaitFor([&marker] { return QFile::exists(marker); }));

    const TShellResult missing = StartProgram(QStringLiteral("/no/such/program"), QString());
    EXPECT_TRUE(missing.Error.startsWith(QStringLiteral("A \"/no/such/program\" program nem indítható el: ")))
        << missing.Error.toStdString();
    EXPECT_GT(missing.Error.size(), QStringLiteral("A \"/no/such/program\" program nem indítható el: ").size());
}

// The program starts with SIGTERM and SIGINT its own, though the program
// that starts it holds them back.
TEST(Shell, AStartedProgramHasTheTerminationSignalsAtTheirDefault)
{
    tptest::TempDir dir;
    const QString record = dir.File(QStringLiteral("status"));
    const QString written = dir.File(QStringLiteral("written"));
    // Only the shell's own commands: it writes its own state as it started with it.
    ASSERT_TRUE(StartProgram(QStringLiteral("bash"),
                             QStringLiteral("-c \"while read -r l; do echo $l; done < /proc/$$/status > '%1'; : > '%2'\"")
                                 .arg(record, written))
                    .Succeeded());
    ASSERT_TRUE(QTest::qWaitFor([&written] { return QFile::exists(written); }, 10000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray status = file.readAll();
    EXPECT_EQ(tptest::SignalMask(status, "SigBlk:") & tptest::TerminationBits(), 0u) << status.constData();
    EXPECT_EQ(tptest::SignalMask(status, "SigIgn:") & tptest::TerminationBits(), 0u) << status.constData();
}

// Offscreen there is no desktop: "open" says so rather than pretending it went.
TEST(Shell, WithoutADesktopNothingOpensAndTheUserIsTold)
{
    tptest::TempDir dir;
    const QString letter = dir.Write(QStringLiteral("a.txt"), "a");
    EXPECT_EQ(OpenDocument(letter).Error,
              QStringLiteral("A \"%1\" nem nyitható meg: nincs program, amely megnyitná").arg(letter));
}

} // namespace
