#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <array>

class QObject;

namespace tp {

class TFormParams;

// A file type a list export offers: its text, its extension and the type
// code the exporting caller works with.
struct TExportFileType {
    const char *Text;
    const char *Extension;
    int ExcelType;
};

// The file types in the order they are offered.
const std::array<TExportFileType, 8> &ExportFileTypes();

// The file name with `extension` put in place of its own (added when it has none).
QString ChangeFileExt(const QString &fileName, const QString &extension);
// The file name with `extension` appended, unless it already ends in that
// extension (any letter case); an empty name stays empty.
QString WithFileExt(const QString &fileName, const QString &extension);

// One option of the export dialog: its letter and the control that holds it.
using TExportOption = QPair<QString, QObject *>;

// The export dialog's stored choices: the options per user, one line
// letter=value per option joined with "|" (values as the parameter handler
// writes them), and the folder per workstation, cut into pieces.
class TExportOptionsStore {
public:
    // Where a folder piece goes and what it holds.
    using TPiece = QPair<QString, QString>;

    // Under `key` (the window class name without its first letter).
    explicit TExportOptionsStore(const QString &key);

    QString OptionsText(const QList<TExportOption> &options, TFormParams &params) const;
    // The folder in pieces of PieceLength characters under the path key, then
    // the key with "_1", "_2" and so on; each value is "T" when another piece
    // follows, "F" for the last one, and the piece.
    QList<TPiece> PathPieces(const QString &folder) const;
    // Stores the options for the logged-in user and, with `storePath`, the
    // folder for this workstation (type "P"); without it the path key is
    // emptied. Needs the framework's lookup data module.
    void Store(const QString &options, const QString &folder, bool storePath) const;

    QString OptionsKey() const { return FKey; }
    QString PathKey() const { return FKey + QStringLiteral("_PATH"); }

    static constexpr int PieceLength = 120;

private:
    QString FKey;
};

} // namespace tp
