/*
 * Tests of TIniFile against files written byte for byte, so each expectation pins both what is
 * read and the exact bytes written. They cover case-blind lookup of the file name, sections and
 * keys, and the trimming and unquoting of values. They also cover defaults for a missing file,
 * decoding of code page 1250, UTF-8 and UTF-8 with a byte order mark, and in-place rewriting with
 * CRLF line ends. Each test uses its own TempDir, so no test sees another's files.
 */
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/sys/IniFile.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Writes the bytes unconverted; the QFile closes at the end of the scope, so the content is on
// disk before any TIniFile reads it. A failed ASSERT returns only from this helper.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file gives an empty array, so a missing file fails the comparison instead of
// stopping the test.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(IniFileTest, FileSectionAndKeyNamesIgnoreLetterCase)
{
    tptest::TempDir dir;
    // The unquoted value carries a trailing space that reading drops, while the quotes of the
    // second value go and the spaces inside them stay.
    WriteBytes(dir.File("MORVANE.INI"), "[DBPath]\r\nPathDemo = srv:/data/demo.fdb \r\nPATH=\"  quoted  \"\r\n");

    // The lower-case name finds the upper-case file, and FileName reports the name the file really
    // has.
    TIniFile ini(dir.File("morvane.ini"));
    EXPECT_EQ(ini.FileName(), dir.File("MORVANE.INI"));
    EXPECT_EQ(ini.ReadString("DBPATH", "PATHDEMO", "x"), "srv:/data/demo.fdb");
    EXPECT_EQ(ini.ReadString("dbpath", "pathdemo", "x"), "srv:/data/demo.fdb");
    EXPECT_EQ(ini.ReadString("dbpath", "path", "x"), "  quoted  ");
    EXPECT_EQ(ini.ReadString("dbpath", "PATHPROD", "none"), "none");
    EXPECT_TRUE(ini.SectionExists("dbpath"));
    EXPECT_TRUE(ini.ValueExists("DBPATH", "pathDEMO"));
    EXPECT_FALSE(ini.ValueExists("DBPATH", "pathprod"));
    // Key names come back as written in the file and in file order, not in the case asked for.
    EXPECT_EQ(ini.ReadSection("dbpath"), QStringList({"PathDemo", "PATH"}));

    // Writing goes to the file that was found, not to a new one.
    ini.WriteString("DBPATH", "PATHPROD", "prod.fdb");
    EXPECT_FALSE(QFile::exists(dir.File("morvane.ini")));
    EXPECT_EQ(TIniFile(dir.File("MORVANE.INI")).ReadString("dbpath", "pathprod", ""), "prod.fdb");
}

TEST(IniFileTest, MissingFileReadsAsEmpty)
{
    tptest::TempDir dir;
    TIniFile ini(dir.File("nothing.ini"));
    EXPECT_EQ(ini.ReadString("DBPATH", "PATH", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("A", "B", 7), 7);
    EXPECT_TRUE(ini.ReadBool("A", "B", true));
    EXPECT_FALSE(ini.SectionExists("DBPATH"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_TRUE(ini.ReadSection("DBPATH").isEmpty());
    // Deleting, erasing and updating on a missing file must not create it.
    ini.DeleteKey("A", "B");
    ini.EraseSection("A");
    ini.UpdateFile();
    EXPECT_FALSE(QFile::exists(dir.File("nothing.ini")));
    // A folder that does not exist is no error for reading either.
    TIniFile inMissingFolder(dir.File("no/such/folder/x.ini"));
    EXPECT_EQ(inMissingFolder.ReadString("A", "B", "d"), "d");
}

TEST(IniFileTest, ReadsWindowsAnsiAndUtf8Files)
{
    tptest::TempDir dir;
    const QString text = QString::fromUtf8("Pénzátvételi hely – őrség");
    // The same text in three encodings must decode alike; "ő" and the dash are single bytes in
    // code page 1250.
    WriteBytes(dir.File("ansi.ini"), "[S]\r\nK=" + ToCp1250(text) + "\r\n");
    WriteBytes(dir.File("utf8.ini"), "[S]\nK=" + text.toUtf8() + "\n");
    WriteBytes(dir.File("bom.ini"), "\xEF\xBB\xBF[S]\r\nK=" + text.toUtf8() + "\r\n");
    for (const char *name : {"ansi.ini", "utf8.ini", "bom.ini"})
        EXPECT_EQ(TIniFile(dir.File(name)).ReadString("s", "k", ""), text) << name;
}

TEST(IniFileTest, WritesInPlaceWithCrLfAndKeepsOtherLines)
{
    tptest::TempDir dir;
    // The file uses LF, but after any write every line ends in CRLF. The comment and blank line
    // are kept, a new key goes after the last key of its section, a new section goes at the end,
    // and true is written as 1.
    WriteBytes(dir.File("a.ini"), "; comment\n[One]\nA=1\n\n[Two]\nB=2\n");
    TIniFile ini(dir.File("a.ini"));
    ini.WriteString("one", "a", "10");
    ini.WriteString("ONE", "C", "3");
    ini.WriteInteger("Three", "N", -5);
    ini.WriteBool("Three", "F", true);
    EXPECT_EQ(ReadBytes(dir.File("a.ini")),
              "; comment\r\n[One]\r\nA=10\r\nC=3\r\n\r\n[Two]\r\nB=2\r\n[Three]\r\nN=-5\r\nF=1\r\n");
    EXPECT_EQ(ini.ReadInteger("three", "n", 0), -5);
    EXPECT_TRUE(ini.ReadBool("three", "f", false));
    EXPECT_EQ(ini.ReadSections(), QStringList({"One", "Two", "Three"}));
    EXPECT_EQ(ini.ReadSectionValues("one"), QStringList({"A=10", "C=3"}));

    // Deleting a key removes only its line; erasing a section removes its header and keys, while
    // the blank line before it stays.
    ini.DeleteKey("ONE", "a");
    ini.EraseSection("two");
    EXPECT_EQ(ReadBytes(dir.File("a.ini")), "; comment\r\n[One]\r\nC=3\r\n\r\n[Three]\r\nN=-5\r\nF=1\r\n");

    // Changes made by someone else show at the next read.
    WriteBytes(dir.File("a.ini"), "[One]\r\nC=notanumber\r\n");
    // The file was replaced behind the object's back: the unparsable value falls back to the
    // default.
    EXPECT_EQ(ini.ReadInteger("one", "c", 4), 4);
    EXPECT_FALSE(ini.ReadBool("one", "c", false));
}

TEST(IniFileTest, WritingIntoAReadOnlyFolderRaises)
{
    // Nothing can be created below /proc, so the write must throw rather than fail silently.
    TIniFile ini("/proc/tallyport-no-such-dir/x.ini");
    EXPECT_THROW(ini.WriteString("A", "B", "C"), std::exception);
}
