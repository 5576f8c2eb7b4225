#include "tallyport/core/BuiltInTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The keys that the library's sources look up, each with the first file that
// names it. Upper-cased, as keys compare without letter case.
struct TKeyScan {
    QMap<QString, QString> Keys;
    int Files = 0;
};

void Note(TKeyScan &scan, const QString &key, const QString &file)
{
    if (!scan.Keys.contains(key.toUpper()))
        scan.Keys.insert(key.toUpper(), file);
}

// Keys passed as a literal to a routine that looks a key up. In the core and
// the platform only the routines for texts of no window count: the core's
// other translator calls ask for the suite's own words (month names, Boolean
// words), which have only translations.
void ScanCalls(TKeyScan &scan, const QString &source, const QString &file, bool wholeLibrary)
{
    static const QRegularExpression library(
        QStringLiteral(R"re(\b(?:TranslateByKey|KeyText|GetRes|GlobalText|Text)\s*\(\s*)re"
                       R"re((?:(?:QStringLiteral|QLatin1String|QString::fromLatin1)\s*\(\s*)?"([^"]+)")re"));
    static const QRegularExpression core(
        QStringLiteral(R"re(\b(?:TranslateByKey|KeyText)\s*\(\s*(?:QStringLiteral\s*\(\s*)?"([^"]+)")re"));
    for (const QRegularExpressionMatch &match : (wholeLibrary ? library : core).globalMatch(source))
        Note(scan, match.captured(1), file);
}

// Keys that a window hands to its own list of defaults.
void ScanWindowDefaults(TKeyScan &scan, const QString &source, const QString &file)
{
    static const QRegularExpression call(QStringLiteral(R"re(\bAddBuiltInTexts\s*\(([^;]*)\))re"));
    static const QRegularExpression literal(QStringLiteral(R"re("([^"]+)")re"));
    for (const QRegularExpressionMatch &match : call.globalMatch(source))
        for (const QRegularExpressionMatch &key : literal.globalMatch(match.captured(1)))
            Note(scan, key.captured(1), file);
}

// Keys written in the library's key scheme wherever they stand (in tables
// of keys, in constants): a unit number and a word, or one of the prefixes of
// the start screen, the login and the documents.
void ScanKeyShapes(TKeyScan &scan, const QString &source, const QString &file)
{
    static const QRegularExpression shape(QStringLiteral(
        R"re("((?:[XxYy][0-9]+[A-Za-z]?|STHRObj|STForce|MVSIDE|PW|HRobj)_[A-Za-z0-9_]+)")re"));
    for (const QRegularExpressionMatch &match : shape.globalMatch(source))
        Note(scan, match.captured(1), file);
}

TKeyScan ScanLibrary()
{
    TKeyScan scan;
    const QDir root(QStringLiteral(TP_SOURCE_DIR));
    for (const char *folder : {"controls", "framework", "core", "platform"}) {
        const bool wholeLibrary =
            QLatin1String(folder) != QLatin1String("core") && QLatin1String(folder) != QLatin1String("platform");
        QDirIterator files(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QLatin1String("core/BuiltInTexts.cpp")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = QString::fromUtf8(file.readAll());
            const QString name = root.relativeFilePath(path);
            ++scan.Files;
            ScanCalls(scan, source, name, wholeLibrary);
            ScanWindowDefaults(scan, source, name);
            if (wholeLibrary)
                ScanKeyShapes(scan, source, name);
        }
    }
    return scan;
}

} // namespace

TEST(BuiltInTexts, EveryKeyTheLibraryLooksUpHasAText)
{
    const TKeyScan scan = ScanLibrary();
    ASSERT_GT(scan.Files, 100);
    // The scan sees the keys of every kind of look-up: the message dialog's
    // table, a window's own defaults, a helper of the version check, the
    // controls below the framework, the core, the platform below it.
    for (const char *known : {"X22_CAPT_1", "X22_BTNC_12", "DO_NOT_ASK_AGAIN", "X10_HELP", "X10_FELH", "NewW",
                              "X93_TEVN", "X23_NAPT", "Y30_MA", "Y30_HOV", "Y20_OLD", "VERSION", "STHRObj_4c",
                              "THISISWRONGVERSION", "MVSIDE_TOR", "MVSIDE_AUTOSTART", "PW_CONFIRM_ERROR",
                              "NINCS_JOG_A_MUVELETHEZ", "DELETE", "INVALID_PASSWORD", "HRobj_DocOpenDialog_Title",
                              "HRobj_ExcelExportAnswerYes", "x22_HRobj_NoIni", "x22_HRobj_Path",
                              "SDeleteRecordQuestion"})
        EXPECT_TRUE(scan.Keys.contains(QString::fromLatin1(known).toUpper())) << known;

    for (auto it = scan.Keys.cbegin(); it != scan.Keys.cend(); ++it)
        EXPECT_FALSE(BuiltInText(it.key()).isEmpty())
            << it.key().toStdString() << " (" << it.value().toStdString() << ") has no built-in text";
}

TEST(BuiltInTexts, EveryTextBelongsToAKeyTheLibraryLooksUp)
{
    const TKeyScan scan = ScanLibrary();
    for (const auto &[key, text] : BuiltInTexts())
        EXPECT_TRUE(scan.Keys.contains(key.toUpper())) << key.toStdString() << " is looked up nowhere";
}

TEST(BuiltInTexts, KeysIgnoreLetterCase)
{
    EXPECT_EQ(BuiltInText(QStringLiteral("x10_felh")), "Felhasználó:");
    EXPECT_EQ(BuiltInText(QStringLiteral("Nincs_ilyen")), "");
}

TEST(BuiltInTexts, AWindowTakesItsOwnDefaultsFromTheTable)
{
    TStringList defaults;
    AddBuiltInTexts(defaults, {"DELETE", "HRobj_IsDelete"});
    EXPECT_EQ(defaults.Text(), "DELETE=Biztos a törlésben?\r\nHRobj_IsDelete=Biztosan törli a \"%s\" dokumentumot?\r\n");
}
