/*
 * Builds demo and test databases by running SQL fixture scripts, in a fixed order, into a new
 * database through the tp database classes; small helpers run single queries and check which
 * tables exist. MakeComplete builds under a ".making" name and renames the result over the target
 * only after taking the target's file lock, so the target is replaced only by a finished build.
 * RunMaker holds a lock on the target's folder while make runs, which MakeComplete's checks rely
 * on, and turns the outcome into an exit code. The exporter and suite demo functions decide
 * whether an existing demo is kept or made again.
 */
#include "tools/suitedb/SuiteDatabase.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBScript.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/db/IBXSQLVAR.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileLock.h"
#include "tallyport/platform/sys/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace suitedb {

// Schema files come before rows, common before versioned, and each _fok file after its version's
// own. With Version 902, Fok on and Rows off, the list is schema_common.sql, schema_902.sql and
// schema_902_fok.sql.
QStringList FixtureFiles(const Options &options)
{
    const QString v = options.Version;
    QStringList files{QStringLiteral("schema_common.sql"), QStringLiteral("schema_%1.sql").arg(v)};
    if (options.Fok)
        files << QStringLiteral("schema_%1_fok.sql").arg(v);
    if (options.Rows) {
        files << QStringLiteral("rows_common.sql") << QStringLiteral("rows_%1.sql").arg(v);
        if (options.Fok)
            files << QStringLiteral("rows_%1_fok.sql").arg(v);
    }
    return files;
}

// Creates the file with the engine's defaults. Turning forced writes off takes a second
// attachment, made by SetForcedWrites.
void CreateDatabase(const QString &path, bool forcedWrites)
{
    tp::TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
    db.CreateDatabase();
    if (!forcedWrites)
        SetForcedWrites(path, false);
}

void SetForcedWrites(const QString &path, bool on)
{
    // An attachment that names the setting changes it in the database's header.
    tp::TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey")
                << QStringLiteral("force_write=%1").arg(on ? 1 : 0);
    db.Open();
    db.Close();
}

// Replaces any earlier parameters rather than adding to them. The UTF8 connection character set
// matches the UTF-8 decoding of the script files.
void Connect(tp::TIBDatabase &db, const QString &path)
{
    db.SetDatabaseName(path);
    db.Params() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey"),
                              QStringLiteral("lc_ctype=UTF8")};
    db.Open();
}

void RunScript(tp::TIBDatabase &db, const QString &script)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tp::TIBScript runner;
    runner.SetDatabase(&db);
    runner.SetTransaction(&tr);
    // Statements in the fixture scripts end with !! rather than a semicolon.
    runner.SetTerminator(QStringLiteral("!!"));
    runner.SetScript(script);
    runner.ExecuteScript();
    // A script may end its own transaction, so only one still open is committed.
    if (tr.InTransaction())
        tr.Commit();
}

void RunScriptFile(tp::TIBDatabase &db, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw tp::Exception(QStringLiteral("Cannot read %1").arg(fileName));
    // Errors get the script's file name in front so a failing statement points at its file. Other
    // exception types pass through unchanged.
    try {
        RunScript(db, QString::fromUtf8(file.readAll()));
    } catch (const tp::Exception &e) {
        throw tp::Exception(QStringLiteral("%1: %2").arg(QFileInfo(fileName).fileName(), e.Message()));
    }
}

// Runs one statement in its own transaction. read, if given, sees the result before the commit,
// which is reached only if nothing threw.
void Run(tp::TIBDatabase &db, const QString &sql, const std::function<void(tp::TIBSQL &)> &read)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetParamCheck(false);
    q.SetSQL(sql);
    q.ExecQuery();
    if (read)
        read(q);
    tr.Commit();
}

// Value of the first column of the first row; a query with no rows returns a default Variant.
tp::Variant SelectValue(tp::TIBDatabase &db, const QString &sql)
{
    tp::Variant value;
    Run(db, sql, [&value](tp::TIBSQL &q) {
        if (!q.Eof())
            value = q.Fields(0).AsVariant();
    });
    return value;
}

// Creates the database, then runs the fixture files from fixtureDir in FixtureFiles' order over
// one connection.
void Build(const QString &path, const QString &fixtureDir, const Options &options)
{
    CreateDatabase(path, options.ForcedWrites);
    tp::TIBDatabase db;
    Connect(db, path);
    for (const QString &name : FixtureFiles(options))
        RunScriptFile(db, QDir(fixtureDir).filePath(name));
}

// The build in progress sits beside the target: demo.db is made as demo.db.making.
QString MakingName(const QString &path)
{
    return path + QStringLiteral(".making");
}

namespace {

[[noreturn]] void InUse(const QString &path)
{
    // RunMaker reports EDemoInUse as left to another program rather than as a failure.
    throw EDemoInUse(
        QStringLiteral("%1 is open in another program, a demo that runs perhaps; left it as it is").arg(path));
}

// A database that a program has open (the embedded engine locks the file it
// opens) is left to it.
void LeaveWhileInUse(const QString &path)
{
    if (tp::LockedByAnother(path))
        InUse(path);
}

} // namespace

// Steps: give up if the target is open elsewhere, clear a stale .making file, build into it, lock
// the target, then rename the build over it. If build or any later step throws, the guard deletes
// the partial build. Dismiss after the rename keeps the file, since it is now the target.
void MakeComplete(const QString &path, const std::function<void(const QString &)> &build)
{
    LeaveWhileInUse(path);
    const QString making = MakingName(path);
    // With the folder held, no other maker has it: an engine that has it open
    // belongs to another program, one that looks at it or an older maker's.
    if (tp::LockedByAnother(making))
        throw EDemoInUse(QStringLiteral("%1 is open in another program; left it and made nothing").arg(making));
    // Otherwise it was left by a maker that was stopped: the engine would not
    // create over it.
    if (::unlink(tp::FileNameBytes(making).constData()) != 0 && errno != ENOENT)
        throw tp::Exception(QStringLiteral("Cannot remove %1: %2").arg(making, tp::SystemError()));
    tp::TScopeGuard removeMaking([&making] { QFile::remove(making); });
    build(making);
    // Held while it is replaced, so that no program opens the database between
    // the look and the rename; one that has it open keeps it.
    tp::TFileLock replaced(path);
    // Busy means another program has the database open; InUse throws, so there is no fall-through.
    // Missing means there is no database yet, and the rename creates it.
    switch (replaced.TryTake()) {
    case tp::TFileLock::TResult::Busy:
        InUse(path);
    case tp::TFileLock::TResult::Failed:
        throw tp::Exception(QStringLiteral("Cannot replace %1: %2").arg(path, replaced.ErrorString()));
    case tp::TFileLock::TResult::Taken:
    case tp::TFileLock::TResult::Missing:
        break;
    }
    // On POSIX, rename replaces an existing target in one step. replaced is still held here and is
    // released when the function returns.
    if (std::rename(tp::FileNameBytes(making).constData(), tp::FileNameBytes(path).constData()) != 0)
        throw tp::Exception(QStringLiteral("Cannot rename %1 to %2: %3").arg(making, path, tp::SystemError()));
    removeMaking.Dismiss();
}

int RunMaker(const char *program, const QString &path, const std::function<void()> &make)
{
    try {
        const QString folder = QFileInfo(path).absolutePath();
        tp::TFileLock makers(folder);
        // The lock lives until RunMaker returns, so it covers all of make.
        switch (makers.TryTake()) {
        case tp::TFileLock::TResult::Taken:
            break;
        case tp::TFileLock::TResult::Busy:
            // scripts/lib/demodb.sh knows this line by its text.
            throw EDemoInUse(
                QStringLiteral("another maker, or scripts/demo, is at work in %1; made nothing")
                    .arg(folder));
        case tp::TFileLock::TResult::Missing:
        // Missing and Failed both end the make as a failure, giving the lock's error text.
        case tp::TFileLock::TResult::Failed:
            throw tp::Exception(QStringLiteral("Cannot lock the folder %1: %2").arg(folder, makers.ErrorString()));
        }
        make();
    } catch (const EDemoInUse &e) {
        std::fprintf(stderr, "%s: %s.\n", program, e.what());
        return MakerLeftToAnother;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return MakerFailed;
    }
    return MakerDone;
}

// Returns an empty string when the database opens and has every listed table; otherwise a one-line
// reason, either the missing names or the error text collapsed by simplified(). Names must match
// exactly once trim has removed the trailing blanks.
QString DemoDefect(const QString &path, const QStringList &tables)
{
    try {
        tp::TIBDatabase db;
        Connect(db, path);
        QStringList missing = tables;
        Run(db, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS"), [&missing](tp::TIBSQL &q) {
            for (; !q.Eof(); q.Next())
                missing.removeAll(q.Fields(0).AsString());
        });
        return missing.isEmpty() ? QString() : QStringLiteral("tables missing: %1").arg(missing.join(QStringLiteral(", ")));
    } catch (const tp::Exception &e) {
        return e.Message().simplified();
    }
}

int ReportDemoDefect(const QString &path, const QStringList &tables)
{
    const QString defect = DemoDefect(path, tables);
    if (defect.isEmpty())
        return MakerDone;
    // The engine does not share a database file with another program's: a
    // demo that runs on it keeps it whole.
    if (tp::LockedByAnother(path)) {
        // Printed on stdout like the defect below. An open database is reported as left to another
        // program, not as broken.
        std::printf("%s is open in another program\n", qPrintable(path));
        return MakerLeftToAnother;
    }
    std::printf("%s\n", qPrintable(defect));
    return MakerFailed;
}

// Builds the base fixtures for version 902, then runs the exporter's own scripts and the demo rows
// in the listed order over a new connection.
void BuildExporterDemo(const QString &path, const QString &sourceDir, bool forcedWrites)
{
    const QDir source(sourceDir);
    Build(path, source.filePath(QStringLiteral("tests/fixtures")), Options{QStringLiteral("902"), true, false, forcedWrites});
    tp::TIBDatabase db;
    Connect(db, path);
    for (const char *file : {"exporter/resources/RC_HOTPAH.sql", "exporter/resources/RC_SQL_SEGED_FOK_902.sql",
                             "tests/fixtures/demo_902.sql"})
        RunScriptFile(db, source.filePath(QString::fromLatin1(file)));
}

QStringList ExporterDemoTables()
{
    return {QStringLiteral("HOTSYS"), QStringLiteral("FROSZA"), QStringLiteral("GYOSZA"), QStringLiteral("FOKVSZ"),
            QStringLiteral("HOTPAH")};
}

// Runs from the first of the month before to the day before this month's first, so the month's
// length comes out right. Any day in January gives the whole of the preceding December.
Period PreviousMonth(const QDate &today)
{
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

int InvoicesIn(const QString &path, const Period &period)
{
    tp::TIBDatabase db;
    Connect(db, path);
    // The closing bracket in between ends each subselect. between includes both days, and the
    // dates are in ISO form.
    const QString between = QStringLiteral(" between '%1' and '%2')")
                                .arg(period.First.toString(Qt::ISODate), period.Last.toString(Qt::ISODate));
    // Sum of the rows dated in the period in FROSZA, FOKVSZ and GYOSZA, read in one query from the
    // one-row RDB$DATABASE.
    return SelectValue(db, QStringLiteral("select (select count(*) from FROSZA where NAPDAT") + between
                               + QStringLiteral(" + (select count(*) from FOKVSZ where DATUMA") + between
                               + QStringLiteral(" + (select count(*) from GYOSZA where NAPDAT") + between
                               + QStringLiteral(" from RDB$DATABASE"))
        .AsInteger();
}

// Keeps an existing demo that has any invoice in the previous month; otherwise builds it through
// MakeComplete, again or for the first time. The in-use check comes first because InvoicesIn opens
// the database.
DemoMade MakeExporterDemo(const QString &path, const QString &sourceDir, const QDate &today)
{
    DemoMade made = DemoMade::Made;
    LeaveWhileInUse(path);
    if (QFileInfo::exists(path)) {
        if (InvoicesIn(path, PreviousMonth(today)) > 0)
            return DemoMade::Kept;
        made = DemoMade::MadeAgain;
    }
    MakeComplete(path, [&sourceDir](const QString &file) { BuildExporterDemo(file, sourceDir); });
    return made;
}

// Trimmed text of the first nev element directly inside an adozo element. path holds the names of
// the open elements. An empty string means there is no such element, also when the reader stops on
// malformed XML.
QString Taxpayer(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // readElementText consumes the element, but the function returns at once, so path is
            // not updated.
            if (reader.name() == QLatin1String("nev") && !path.isEmpty() && path.last() == QLatin1String("adozo"))
                return reader.readElementText().trimmed();
            path.append(reader.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            if (!path.isEmpty())
                path.removeLast();
            break;
        default:
            break;
        }
    }
    return QString();
}

DemoMade MakeExporterDemoTemplate(const QString &path, const QString &sourceDir)
{
    const QString sourceName = QDir(sourceDir).filePath(QStringLiteral("tests/fixtures/demo_Sablon.xml"));
    QFile source(sourceName);
    if (!source.open(QIODevice::ReadOnly))
        throw tp::Exception(QStringLiteral("Cannot read %1: %2").arg(sourceName, source.errorString()));
    const QByteArray demo = source.readAll();
    DemoMade made = DemoMade::Made;
    // Decided by the Taxpayer values alone. Two files with no such element both give an empty
    // string and also count as matching.
    if (QFile present(path); present.exists()) {
        if (!present.open(QIODevice::ReadOnly))
            throw tp::Exception(QStringLiteral("Cannot read %1: %2").arg(path, present.errorString()));
        if (Taxpayer(present.readAll()) == Taxpayer(demo))
            return DemoMade::Kept;
        made = DemoMade::MadeAgain;
    }
    // QSaveFile replaces path only on commit, so a failed write leaves the present file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(demo) != demo.size() || !out.commit())
        throw tp::Exception(QStringLiteral("Cannot write %1: %2").arg(path, out.errorString()));
    return made;
}

QStringList SuiteDemoFixtureFiles()
{
    // BuildSuiteDemo runs them in this order.
    return {QStringLiteral("schema_common.sql"), QStringLiteral("rows_common.sql"),
            QStringLiteral("schema_settings.sql"), QStringLiteral("schema_framework.sql"),
            QStringLiteral("schema_login.sql"), QStringLiteral("rows_login.sql"), QStringLiteral("schema_startscreen.sql"),
            QStringLiteral("demo_suite.sql")};
}

QStringList SuiteDemoAttachments()
{
    // Paths under the HOT_Docs folder next to the database; BuildSuiteDemo writes a small text
    // file at each.
    return {QStringLiteral("ALK/1/bemutatkozas.txt"), QStringLiteral("ALK/1/szerzodes.txt"),
            QStringLiteral("ALK/2/jegyzet.txt")};
}

QStringList SuiteDemoTables()
{
    // Table names DemoDefect looks for in the suite demo.
    return {QStringLiteral("HOTSYS"), QStringLiteral("HOTTRL"), QStringLiteral("HOTUSR"), QStringLiteral("HOTSERRIGHT"),
            QStringLiteral("HOTSER")};
}

void BuildSuiteDemo(const QString &path, const QString &fixtureDir, bool forcedWrites)
{
    CreateDatabase(path, forcedWrites);
    {
        tp::TIBDatabase db;
        Connect(db, path);
        for (const QString &name : SuiteDemoFixtureFiles())
            RunScriptFile(db, QDir(fixtureDir).filePath(name));
    }
    const QDir documents(QFileInfo(path).absoluteDir().filePath(QStringLiteral("HOT_Docs")));
    for (const QString &name : SuiteDemoAttachments()) {
        const QString file = documents.filePath(name);
        // Creates ALK/1 and ALK/2 as needed. Existing files are overwritten, each with one UTF-8
        // line naming it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(QStringLiteral("Bemutató dokumentum: %1\n").arg(name).toUtf8()) < 0)
            throw tp::Exception(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
    }
}

} // namespace suitedb
