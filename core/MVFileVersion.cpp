#include "tallyport/core/MVFileVersion.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tp {

namespace {

QString ExeVersionCache;
// What is read at a time while looking for the record.
constexpr qint64 ReadPiece = 1 << 20;

// The record: "TPVERSION", format byte 1, four little-endian 16-bit numbers and
// the marker reversed. The marker is put together here at run time so that this
// code's own bytes never read as a record.
QByteArray Marker()
{
    return QByteArray("TPVER") + QByteArray("SION");
}

} // namespace

TMVFileVersion::TMVFileVersion() : TMVFileVersion(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()) {}

TMVFileVersion::TMVFileVersion(const QString &AFileName) : FFileName(AFileName)
{
    Read();
}

void TMVFileVersion::Read()
{
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray marker = Marker();
    QByteArray trailer = marker;
    std::reverse(trailer.begin(), trailer.end());
    const qsizetype recordSize = marker.size() + 1 + 8 + trailer.size();
    // The file is read piece by piece up to its record, which the build puts
    // near the start; a record cut by the end of a piece is kept for the next.
    QByteArray bytes;
    while (!file.atEnd()) {
        bytes = bytes.right(recordSize - 1) + file.read(ReadPiece);
        for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
            if (at + recordSize > bytes.size())
                break;
            const char *record = bytes.constData() + at + marker.size();
            if (record[0] != 1 || QByteArray::fromRawData(record + 9, trailer.size()) != trailer)
                continue;
            const auto number = [record](int index) {
                return static_cast<unsigned char>(record[1 + 2 * index])
                       | static_cast<unsigned char>(record[2 + 2 * index]) << 8;
            };
            FMajor = number(0);
            FMinor = number(1);
            FRelease = number(2);
            FBuild = number(3);
            FVersion = QStringLiteral("%1.%2.%3.%4").arg(FMajor).arg(FMinor).arg(FRelease).arg(FBuild);
            FShortVersion = QStringLiteral("%1.%2").arg(FMajor).arg(FMinor);
            return;
        }
    }
}

QString TMVFileVersion::GetVersion()
{
    return TMVFileVersion().Version();
}

QString TMVFileVersion::GetShortVersion()
{
    return TMVFileVersion().ShortVersion();
}

QString GetExeVersion()
{
    if (ExeVersionCache.isEmpty())
        ExeVersionCache = TMVFileVersion::GetVersion();
    return ExeVersionCache;
}

void ResetExeVersion()
{
    ExeVersionCache.clear();
}

} // namespace tp
