#include "tallyport/core/MVFileVersion.h"

#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tp;

namespace {

// A version record as the build writes it; put together piece by piece so that
// this program's own bytes hold no second record.
QByteArray Record(int major, int minor, int release, int build, char format = 1)
{
    QByteArray record = QByteArray("TPVER") + QByteArray("SION") + format;
    for (int number : {major, minor, release, build}) {
        record += static_cast<char>(number & 0xFF);
        record += static_cast<char>(number >> 8);
    }
    QByteArray trailer = QByteArray("TPVER") + QByteArray("SION");
    std::reverse(trailer.begin(), trailer.end());
    return record + trailer;
}

QString WriteFile(const tptest::TempDir &dir, const QByteArray &bytes)
{
    const QString name = dir.File(QStringLiteral("program.bin"));
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return name;
}

} // namespace

TEST(MVFileVersion, FindsTheRecordAnywhereInTheFile)
{
    const QByteArray junk(5000, '\x7f');
    const QByteArray record = Record(2, 0, 0, 14);
    const QByteArray files[] = {
        record,
        junk + record,
        junk + record + junk,
        // A bare marker and a record with a broken end come first and are passed over.
        junk + QByteArray("TPVER") + "SION" + junk + record.left(record.size() - 1) + "X" + record + junk,
        junk + Record(2, 0, 0, 14, 2) + record,
    };
    tptest::TempDir dir;
    for (const QByteArray &bytes : files) {
        TMVFileVersion version(WriteFile(dir, bytes));
        EXPECT_EQ(version.Version(), QStringLiteral("2.0.0.14"));
        EXPECT_EQ(version.ShortVersion(), QStringLiteral("2.0"));
        EXPECT_EQ(version.Major(), 2);
        EXPECT_EQ(version.Minor(), 0);
        EXPECT_EQ(version.Release(), 0);
        EXPECT_EQ(version.Build(), 14);
    }
}

TEST(MVFileVersion, FindsTheRecordWhereverTheFileIsCutForReading)
{
    // The file is read in pieces of a mebibyte: records before, across and after the first cut.
    const QByteArray record = Record(3, 1, 4, 15);
    tptest::TempDir dir;
    for (const qsizetype at : {qsizetype(1 << 20) - record.size(), qsizetype(1 << 20) - 14, qsizetype(1 << 20) - 1,
                               qsizetype(1 << 20), qsizetype(3 << 20) + 7}) {
        QByteArray bytes(at, 'x');
        bytes += record + QByteArray(100, 'x');
        EXPECT_EQ(TMVFileVersion(WriteFile(dir, bytes)).Version(), QStringLiteral("3.1.4.15")) << at;
    }
}

TEST(MVFileVersion, NumbersUseBothBytes)
{
    tptest::TempDir dir;
    TMVFileVersion version(WriteFile(dir, Record(300, 65535, 1, 258)));
    EXPECT_EQ(version.Version(), QStringLiteral("300.65535.1.258"));
    EXPECT_EQ(version.ShortVersion(), QStringLiteral("300.65535"));
}

TEST(MVFileVersion, FileWithoutRecordGivesZerosAndEmptyTexts)
{
    tptest::TempDir dir;
    const QByteArray record = Record(2, 0, 0, 14);
    const QString names[] = {
        WriteFile(dir, QByteArray(100, 'x')),
        WriteFile(dir, QByteArray(100, 'x') + record.left(record.size() - 1)),
        dir.File(QStringLiteral("missing.exe")),
    };
    for (const QString &name : names) {
        TMVFileVersion version(name);
        EXPECT_EQ(version.FileName(), name);
        EXPECT_TRUE(version.Version().isEmpty());
        EXPECT_TRUE(version.ShortVersion().isEmpty());
        EXPECT_EQ(version.Major(), 0);
        EXPECT_EQ(version.Build(), 0);
    }
}

TEST(MVFileVersion, RunningProgramCarriesTheProjectVersion)
{
    const QString expected = QStringLiteral("%1.%2.%3.%4")
                                 .arg(TP_VERSION_MAJOR).arg(TP_VERSION_MINOR).arg(TP_VERSION_PATCH).arg(TP_VERSION_TWEAK);
    TMVFileVersion running;
    EXPECT_TRUE(QFile::exists(running.FileName()));
    EXPECT_EQ(running.Version(), expected);
    EXPECT_EQ(TMVFileVersion::GetVersion(), expected);
    EXPECT_EQ(TMVFileVersion::GetShortVersion(), QStringLiteral("%1.%2").arg(TP_VERSION_MAJOR).arg(TP_VERSION_MINOR));
    ResetExeVersion();
    EXPECT_EQ(GetExeVersion(), expected);
    EXPECT_EQ(GetExeVersion(), expected);
}
