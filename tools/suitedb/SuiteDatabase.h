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
};

// The fixture files that build a database with these options, in order.
QStringList FixtureFiles(const Options &options);

// Creates the database file (user SYSDBA, UTF8) and leaves it closed.
void CreateDatabase(const QString &path);
// Opens a connection as SYSDBA with a UTF8 connection character set.
void Connect(tp::TIBDatabase &db, const QString &path);
// Runs a script whose statements end with "!!", each committed as it runs.
void RunScript(tp::TIBDatabase &db, const QString &script);
void RunScriptFile(tp::TIBDatabase &db, const QString &fileName);

// Creates a suite database at `path` from the files in `fixtureDir`.
void Build(const QString &path, const QString &fixtureDir, const Options &options);

} // namespace suitedb
