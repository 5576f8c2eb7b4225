/*
 * Lists the file types a list export offers, fits a file name to an extension, and stores the
 * export dialog's choices through the framework's lookup data module: the options per user as one
 * line of text, the folder per workstation cut into numbered pieces. Both file-name helpers rely
 * on the same extension search, in which only a dot in the last path part counts. Store needs a
 * logged-in session, because the options go under its UserId.
 */
#include "tallyport/framework/params/ExportOptions.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/params/FormParams.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <QStringList>

namespace tp {

namespace {

// Where the extension of the name's last part starts; -1 when it has none.
qsizetype ExtensionStart(const QString &fileName)
{
    // Only '/' separates path parts here: in "C:/a.b/report" the dot is at 4 and the slash at 6,
    // so the name has no extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? dot : -1;
}

} // namespace

const std::array<TExportFileType, 8> &ExportFileTypes()
{
    // Two pairs of entries share an extension and differ only by their code, so an extension alone
    // does not identify the type.
    static const std::array<TExportFileType, 8> types{{
        {"Microsoft Excel 2007/2010/2013 XML (*.xlsx)", ".xlsx", 9},
        {"Microsoft Excel 97/2000/XP/2003 (*.xls)", ".xls", 2},
        {"HTML-dokumentum (*.html)", ".html", 3},
        {"Rich Text (RTF) (*.rtf)", ".rtf", 4},
        {"Strukturált szöveg (CSV) (*.csv)", ".csv", 5},
        {"Unicode strukturált szöveg (CSV) (*.csv)", ".csv", 7},
        {"Szöveg (*.txt)", ".txt", 6},
        {"Unicode szöveg (*.txt)", ".txt", 8},
    }};
    return types;
}

QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    const qsizetype start = ExtensionStart(fileName);
    // "report.xls" with ".xlsx" gives "report.xlsx", and "report" gives "report.xlsx".
    return (start < 0 ? fileName : fileName.left(start)) + extension;
}

QString WithFileExt(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty())
        return fileName;
    const qsizetype start = ExtensionStart(fileName);
    // "Report.XLSX" with ".xlsx" stays as it is, while "report.xls" with ".xlsx" becomes
    // "report.xls.xlsx".
    if (start >= 0 && fileName.mid(start).compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + extension;
}

TExportOptionsStore::TExportOptionsStore(const QString &key) : FKey(key) {}

QString TExportOptionsStore::OptionsText(const QList<TExportOption> &options, TFormParams &params) const
{
    QStringList lines;
    QString value;
    for (const TExportOption &option : options) {
        // SaveComp fills the reused value for each control before its line is built.
        params.SaveComp(option.second, value);
        lines << option.first + QLatin1Char('=') + value;
    }
    return lines.join(QLatin1Char('|'));
}

QList<TExportOptionsStore::TPiece> TExportOptionsStore::PathPieces(const QString &folder) const
{
    QList<TPiece> pieces;
    qsizetype start = 0;
    // The do-while yields one piece even for an empty folder, a plain "F" under the path key. A
    // 250-character folder gives three keys: the path key with "T" and 120 characters, "_1" with
    // "T" and 120, and "_2" with "F" and the last 10.
    do {
        const bool more = start + PieceLength < folder.size();
        const QString key = pieces.isEmpty() ? PathKey() : PathKey() + QLatin1Char('_') + QString::number(pieces.size());
        pieces << TPiece(key, QLatin1String(more ? "T" : "F") + folder.mid(start, PieceLength));
        start += PieceLength;
    } while (start < folder.size());
    return pieces;
}

void TExportOptionsStore::Store(const QString &options, const QString &folder, bool storePath) const
{
    THot_M *hot = Hot_M();
    // Raised before anything is written, so no option is stored without the folder.
    if (!hot)
        throw Exception(QStringLiteral("A beállítások nem menthetők: nincs adatkapcsolat."));
    hot->SetUserValue(Session().UserId, FKey, options);
    if (!storePath) {
        hot->SetWorkstationValue(QStringLiteral("P"), PathKey(), QString());
        return;
    }
    for (const TPiece &piece : PathPieces(folder))
        hot->SetWorkstationValue(QStringLiteral("P"), piece.first, piece.second);
}

} // namespace tp
