#pragma once

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tp {
class TIBDatabase;
class TIBSQL;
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

// Runs one statement in a transaction of its own, committed at once; `read`
// sees its rows before the commit.
void Run(tp::TIBDatabase &db, const QString &sql, const std::function<void(tp::TIBSQL &)> &read = {});
// The first column of the first row of `sql`, read in a transaction of its
// own; Empty when there is no row.
tp::Variant SelectValue(tp::TIBDatabase &db, const QString &sql);

// Creates a suite database at `path` from the files in `fixtureDir`.
void Build(const QString &path, const QString &fixtureDir, const Options &options);

// The name a database at `path` is made under until it is complete: in the
// same folder, so that the rename that completes it replaces `path` at once.
QString MakingName(const QString &path);
// The demo is left to another program, and nothing is made: another maker is
// at work in its folder (or scripts/demo, while its demo runs there), or
// a program has the database, or the file made under its other name, open.
// The message is one line.
class EDemoInUse : public tp::Exception {
public:
    using tp::Exception::Exception;
};
// Makes the database at `path` by `build`, which is given the file to make:
// under MakingName(path), renamed to `path` (replacing the one there) when
// `build` has ended and closed it. A run stopped halfway leaves no `path`
// behind; the file it did leave is removed by the next run, and by a `build`
// that fails. A database or a file of the other name that a program has open
// is left to it (EDemoInUse), before the build and at the rename. Meant for a
// maker that holds its folder (RunMaker).
void MakeComplete(const QString &path, const std::function<void(const QString &)> &build);
// A maker's exit codes: made (or kept), failed, called wrongly, left to
// another program (EDemoInUse).
enum MakerExit { MakerDone = 0, MakerFailed = 1, MakerUsage = 2, MakerLeftToAnother = 3 };
// A maker's run: `make` makes the demo at `path`, and what goes beside it,
// while the maker holds the lock of the folder (TFileLock), which every
// maker takes and scripts/demo holds while its demo runs there. One that
// finds it held does not wait: it makes nothing and says so. Prints each
// error on standard error after the name `program`, and returns the exit
// code.
int RunMaker(const char *program, const QString &path, const std::function<void()> &make);
// Why the database at `path` is not a demo database that can be used: it
// cannot be opened, or one of `tables` is missing. Empty when it opens and
// holds them all.
QString DemoDefect(const QString &path, const QStringList &tables);
// A maker's check mode: prints the DemoDefect on a line of its own and
// returns the maker's exit code, MakerDone when there is none and
// MakerFailed otherwise; a database it could not open because a program has
// it open is no defect of the file: it says so, and returns
// MakerLeftToAnother. It takes no lock, so it runs under the caller's.
int ReportDemoDefect(const QString &path, const QStringList &tables);

// The exporter's demo database at `path`, from the sources in `sourceDir`:
// the "902" schema with all three modules, the exporter's own table and
// catering helper procedure, and the demo's places with the invoices of the
// month before the day it is made.
void BuildExporterDemo(const QString &path, const QString &sourceDir, bool forcedWrites = true);
// The first and the last day of the month before `today`'s: the period the
// exporter proposes.
struct Period {
    QDate First;
    QDate Last;
};
Period PreviousMonth(const QDate &today);
// How many invoices of the three modules the suite database at `path` holds
// that were issued in `period`.
int InvoicesIn(const QString &path, const Period &period);
// Tables of every part of the exporter's demo database.
QStringList ExporterDemoTables();
enum class DemoMade { Kept, Made, MadeAgain };
// Makes the exporter's demo database at `path` when there is none, and again
// when the one there holds no invoice of the period the exporter proposes on
// `today`; one that cannot be read is left alone and the error raised, one
// that a program has open too (EDemoInUse). It is made complete
// (MakeComplete).
DemoMade MakeExporterDemo(const QString &path, const QString &sourceDir, const QDate &today);

// The taxpayer that an ÁNYK file of form PTGSZLAH (a template or an export)
// names: the name under "adozo"; empty when it names none or is no XML.
QString Taxpayer(const QByteArray &xml);
// The demo's template, an ÁNYK export of form PTGSZLAH that names the demo
// database's company as taxpayer, at `path` (the exporter's `Sablon.xml`),
// from the sources in `sourceDir`: written when there is none, and again when
// the one there names another taxpayer (an older demo's); one that names the
// company is kept as the user left it.
DemoMade MakeExporterDemoTemplate(const QString &path, const QString &sourceDir);

// The fixture files of the suite host's demo database, in order: the common
// tables with their rows, the framework's settings, session and login tables
// with the sample users, and the demo's rights, parameters and translations.
QStringList SuiteDemoFixtureFiles();
// The documents attached to the demo's records, as paths relative to the
// attachment folder: group, record id, file name.
QStringList SuiteDemoAttachments();
// Tables of every part of the suite host's demo database.
QStringList SuiteDemoTables();
// Creates the suite host's demo database at `path` from the fixtures in
// `fixtureDir`, and the attached documents in the folder HOT_Docs beside it
// (where the attachments of system HOT live when no folder is set).
void BuildSuiteDemo(const QString &path, const QString &fixtureDir, bool forcedWrites = true);

} // namespace suitedb
