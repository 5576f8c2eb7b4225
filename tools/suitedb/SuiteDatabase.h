#pragma once

#include <QString>
#include <QStringList>

namespace tp {
class TIBDatabase;
}

namespace suitedb {

// The suite's two schema generations: "712" (has HOTXSZA) and "902".
struct Options {
    QString Version = QStringLiteral("902");
    bool Fok = true;  // the catering module's tables (FOKVSZ, ...)
    bool Rows = true; // the sample rows that exercise the export rules
    // Off: a commit does not wait for the disk (throwaway databases of the tests).
    bool ForcedWrites = true;
};

// The fixture files that build a database with these options, in order.
QStringList FixtureFiles(const Options &options);

// Creates the database file (user SYSDBA, UTF8) and leaves it closed; with
// `forcedWrites` off the engine does not wait for the disk at each commit.
void CreateDatabase(const QString &path, bool forcedWrites = true);
// Switches the database's forced writes on or off (it must not be in use).
void SetForcedWrites(const QString &path, bool on);
// Opens a connection as SYSDBA with a UTF8 connection character set.
void Connect(tp::TIBDatabase &db, const QString &path);
// Runs a script whose statements end with "!!", each committed as it runs.
void RunScript(tp::TIBDatabase &db, const QString &script);
void RunScriptFile(tp::TIBDatabase &db, const QString &fileName);

// Creates a suite database at `path` from the files in `fixtureDir`.
void Build(const QString &path, const QString &fixtureDir, const Options &options);

// The fixture files of the suite host's demo database, in order: the common
// tables with their rows, the framework's settings, session and login tables
// with the sample users, and the demo's rights, parameters and translations.
QStringList SuiteDemoFixtureFiles();
// The documents attached to the demo's records, as paths relative to the
// attachment folder: group, record id, file name.
QStringList SuiteDemoAttachments();
// Creates the suite host's demo database at `path` from the fixtures in
// `fixtureDir`, and the attached documents in the folder HOT_Docs beside it
// (where the attachments of system HOT live when no folder is set).
void BuildSuiteDemo(const QString &path, const QString &fixtureDir, bool forcedWrites = true);

} // namespace suitedb
