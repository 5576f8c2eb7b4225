/*
 * Runs the external protect tool on a plain id=text file and checks the binary string table it
 * writes. Protect writes the plain text into a temp folder and starts the tool with the table
 * command, the input file, the keys file and an output path. It then collects the tool's exit code
 * and standard error. ReadTable splits the output into records. Each entry is decrypted with
 * TMVRSACrypt and decoded from CP1250 to compare with the expected text. The fixture resets
 * TMVRSACrypt's global state before and after each test.
 */
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/platform/rtl/Cp1250.h"

#include "support/TempDir.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tp;

namespace {

struct ToolRun {
    int ExitCode;
    QString Errors;
};

ToolRun Protect(const tptest::TempDir &dir, const QByteArray &plain)
{
    QFile file(dir.File(QStringLiteral("plain.txt")));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plain);
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(TP_PROTECT_TOOL),
               {QStringLiteral("table"), file.fileName(), QStringLiteral(TP_CREDENTIALS_KEYS),
                dir.File(QStringLiteral("table.bin"))});
    // Waits with QProcess's default timeout, so a hung tool fails this check.
    EXPECT_TRUE(tool.waitForFinished());
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

// The records of a table file: little-endian 16-bit id, length byte, entry.
QMap<int, QByteArray> ReadTable(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray table = file.readAll();
    QMap<int, QByteArray> entries;
    // Stops once fewer than three header bytes remain; QByteArray::mid clips a short final entry
    // to the data present.
    for (qsizetype at = 0; at + 3 <= table.size();) {
        // Low byte first: bytes 0x2C 0x01 give id 300, and 0xFF 0xFF gives 65535.
        const int id = static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1]) << 8;
        const int length = static_cast<unsigned char>(table[at + 2]);
        // A length of 0 gives an empty entry, as for the text-less id 300 if the tool wrote no
        // tag.
        entries.insert(id, table.mid(at + 3, length));
        at += 3 + length;
    }
    return entries;
}

class ProtectTool : public ::testing::Test {
protected:
    void SetUp() override { TMVRSACrypt::ResetGlobal(); }
    void TearDown() override { TMVRSACrypt::ResetGlobal(); }
    tptest::TempDir Dir;
};

} // namespace

TEST_F(ProtectTool, TableEntriesDecodeToTheirTexts)
{
    // Covers a comment line, an empty line, the escapes \n, \r and \\, the highest id with an rsa:
    // prefix, an empty text, and a text that itself holds an equals sign.
    const ToolRun run = Protect(Dir, "# comment\r\n\n7=two\\nlines\\r\\\\\n65535=rsa:árvíztűrő\n300=\n1=x=y\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QMap<int, QByteArray> entries = ReadTable(Dir.File(QStringLiteral("table.bin")));
    // The comment and blank lines give no records; QMap returns the ids sorted.
    ASSERT_EQ(entries.keys(), QList<int>({1, 7, 300, 65535}));
    // Each entry begins with a three-byte tag: the rsa: text gets b01 and the others a01, and the
    // prefix is not part of the decoded text.
    const struct { int id; const char *tag; QString text; } expected[] = {
        {1, "a01", QStringLiteral("x=y")},
        {7, "a01", QStringLiteral("two\nlines\r\\")},
        {300, "a01", QString()},
        {65535, "b01", QStringLiteral("árvíztűrő")},
    };
    for (const auto &e : expected) {
        const QByteArray entry = entries.value(e.id);
        EXPECT_EQ(entry.left(3), QByteArray(e.tag)) << e.id;
        // The tag and the remaining bytes are decrypted together, and the result is read as CP1250
        // to get the accented letters back.
        EXPECT_EQ(FromCp1250(TMVRSACrypt::DoDecrypt(entry.left(3), entry.mid(3))), e.text) << e.id;
    }
}

TEST_F(ProtectTool, RefusesFaultyTablesAndWritesNothing)
{
    // Duplicate ids, a line without an equals sign, a non-numeric id and an id above 16 bits must
    // each end with exit code 1 and a message naming the problem.
    const struct { QByteArray plain; const char *error; } cases[] = {
        {"1=a\n1=b\n", "given twice"},
        {"1=ok\nno equals sign\n", "plain.txt:2: expected id=text"},
        {"x=text\n", "expected id=text"},
        {"65536=text\n", "expected id=text"},
        // Longer than a string-table entry can hold: it would be cut off.
        {"5=" + QByteArray(200, 'x') + "\n", "longer than 255"},
    };
    for (const auto &c : cases) {
        const ToolRun run = Protect(Dir, c.plain);
        // Exit code 1 marks a refused table.
        EXPECT_EQ(run.ExitCode, 1) << c.plain.constData();
        EXPECT_TRUE(run.Errors.contains(QString::fromLatin1(c.error))) << run.Errors.toStdString();
        // Nothing may be written on failure; the same output path is reused for every case, and no
        // case ever creates it.
        EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("table.bin")))) << c.plain.constData();
    }
}
