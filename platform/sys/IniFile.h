#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tp {

// An ini file with the behaviour of the Windows profile functions: section and
// key names ignore letter case, values are trimmed of blanks, and the file
// itself is found in its folder whatever the letter case of its name (the
// program's files come from Windows installations). A missing file reads as
// empty.
//
// Encoding: a file that is valid UTF-8 (with or without a byte-order mark) is
// read as UTF-8, anything else as Windows code page 1250. Written files are
// UTF-8 without a byte-order mark, lines ending in CRLF; changes go to disk at
// once, and every read looks at the file afresh, as with the Windows functions.
class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    // The path the file was found at (or will be created at).
    QString FileName() const { return FFileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    // A value that is no whole number gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, int value);
    // "0" is False, any other number True; a value that is no number gives the default.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The key names of a section, in file order.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // The "key=value" lines of a section.
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    // Writes the file now (changes are written at once anyway).
    void UpdateFile();

    // The path of `fileName` as it exists in its folder, matched without
    // regard to letter case; `fileName` itself when no entry matches.
    static QString FindCaseInsensitive(const QString &fileName);

private:
    // A line of a section: a key with its value, or (empty key) a comment or
    // other line kept as it was.
    struct Entry {
        QString Key;
        QString Value;
        QString Raw;
    };
    // The lines before the first section header form a section without a name.
    struct Section {
        QString Name;
        std::vector<Entry> Entries;
    };

    std::vector<Section> Load() const;
    void Save(const std::vector<Section> &sections) const;

    QString FFileName;
};

} // namespace tp
