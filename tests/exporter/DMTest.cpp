/*
 * Exercises the exporter's data module: deriving the alias from the program path and command line,
 * finding the database path in the ini file, the messages of a failed connection, running scripts
 * and single statements, transactions, start-up initialisation, and the static helpers for dates,
 * colours, resources and searching. ProgramPlace and ExporterDates change process-wide settings
 * only for the scope they live in, so each case starts from defaults once they are destroyed.
 * ConnectedDM builds a fresh suite database in a temporary folder and opens the module's
 * connection to it, so the database tests cannot see each other's tables or rows.
 */
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBScript.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "support/MessageBoxRecorder.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tp;

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on with the
    // file unwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The program as if installed in a folder of the test, with its own command line.
class ProgramPlace {
public:
    // The program is placed at folder + "/tallyport", so the folder is the path that alias and ini
    // lookups see.
    explicit ProgramPlace(const QString &folder, const QStringList &args = {})
    {
        SetProgramPath(folder + QStringLiteral("/tallyport"));
        SetCommandLine(args);
    }
    // Undoing everything here, including the alias file variable one test sets, keeps the next
    // case or test from inheriting this one's place.
    ~ProgramPlace()
    {
        SetProgramPath(QString());
        ResetCommandLine();
        qunsetenv("TP_ALIAS_FILE");
    }
};

// The exporter's date format, as the main window sets it when first shown.
class ExporterDates {
public:
    // These settings are global; the destructor restores the start-up ones so date tests leave
    // other tests unaffected.
    ExporterDates()
    {
        FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
        FormatSettings().LongDateFormat = QStringLiteral("yyyy.mm.dd.");
        FormatSettings().DateSeparator = QLatin1Char('.');
    }
    ~ExporterDates() { RestoreStartupFormatSettings(); }
};

// The fixed text of a failed connection with the engine's reason below it.
void ExpectConnectionFailure(const QString &shown, const QString &reason)
{
    // The message is this fixed text and two CRLF line ends, then the engine's reason; the reason
    // is searched for only after the fixed part.
    const QString fixed = QStringLiteral("A program nem tudott kapcsolódni az adatbázishoz!\r\n\r\n");
    EXPECT_TRUE(shown.startsWith(fixed)) << shown.toStdString();
    EXPECT_TRUE(shown.mid(fixed.size()).contains(reason)) << shown.toStdString();
}

// Members are built in declaration order, so dir exists before path is taken from it, and dm is
// destroyed before dir removes the database file.
struct ConnectedDM {
    tptest::TempDir dir;
    QString path = dir.File(QStringLiteral("suite.fdb"));
    TDM dm;

    explicit ConnectedDM(const suitedb::Options &options)
    {
        // The database is built completely before the connection is opened; the login lines are
        // added to any parameters the module already has.
        tptest::BuildSuite(path, options);
        dm.NativeDB->SetDatabaseName(path);
        dm.NativeDB->Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
        dm.NativeDB->Open();
    }
};

} // namespace

TEST(DMAlias, FollowsProgramPathAndCommandLine)
{
    // Later ALIAS arguments win over earlier ones, the key's letter case does not matter, and the
    // value is upper-cased; an empty value gives an empty alias. A program path containing "demo"
    // in any letter case gives DEMO even against the command line.
    struct Case { const char *folder; QStringList args; const char *alias; } cases[] = {
        {"/opt/hotel", {}, "HOTDAT"},
        {"/opt/hotel", {"alias=test", "x", "ALIAS=prod"}, "PROD"},
        {"/opt/hotel", {"ALIAS=hotdat"}, "HOTDAT"},
        {"/opt/hotel", {"Alias="}, ""},
        {"/opt/Demo/bin", {"ALIAS=prod"}, "DEMO"},
        {"/opt/hotel/dEmO", {}, "DEMO"},
    };
    for (const Case &c : cases) {
        // Each case gets its own place, destroyed at the end of the iteration.
        ProgramPlace place(QString::fromLatin1(c.folder), c.args);
        EXPECT_EQ(GetAliasName(), QString::fromLatin1(c.alias)) << c.folder;
    }
}

TEST(DMIni, ReadsTheKeyOfTheAlias)
{
    tptest::TempDir dir;
    // The file is found whatever its letter case; the path keeps its own case.
    WriteFile(dir.File("MORVANE.INI"), "[dbpath]\r\npath=/db/hotdat.fdb\r\nPathProd=/db/Prod.fdb\r\n");
    // The plain alias HOTDAT reads the key PATH; any other alias reads PATH plus its name, and an
    // alias without a key gives an empty path.
    struct Case { QStringList args; const char *path; } cases[] = {
        {{}, "/db/hotdat.fdb"},
        {{"ALIAS=prod"}, "/db/Prod.fdb"},
        {{"ALIAS=hotdat"}, "/db/hotdat.fdb"},
        {{"ALIAS=other"}, ""},
    };
    tptest::MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        ProgramPlace place(dir.Path(), c.args);
        EXPECT_EQ(GetIniDbPath(), QString::fromLatin1(c.path));
    }
    // A missing key is not reported by a message box here; only Connect reports it.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DMIni, DemoFolderReadsPathDemo)
{
    tptest::TempDir dir;
    const QString demo = dir.File("my-demo");
    ASSERT_TRUE(QDir().mkpath(demo));
    // Section and key names are matched whatever their letter case, as the upper-case [DBPATH] and
    // PATHDEMO show.
    WriteFile(demo + "/morvane.ini", "[DBPATH]\r\nPATH=/db/a.fdb\r\nPATHDEMO=/db/Demo.fdb\r\n");
    ProgramPlace place(demo, {"ALIAS=prod"});
    EXPECT_EQ(GetIniDbPath(), "/db/Demo.fdb");
}

TEST(DMConnect, MissingIniShowsBothMessagesAndFails)
{
    tptest::TempDir dir;
    ProgramPlace place(dir.Path());
    tptest::MessageBoxRecorder boxes;
    TDM dm;
    // Without an ini file Connect still tries to open a database, so both the ini message and the
    // connection message appear, in that order.
    EXPECT_FALSE(dm.Connect());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Texts()[0], "Hiányzó ini file!");
    ExpectConnectionFailure(boxes.Texts()[1], "\"-1\"");
    EXPECT_FALSE(dm.NativeDB->Connected());
}

TEST(DMConnect, ADatabaseHeldByAnotherProgramShowsTheEngineReason)
{
    tptest::TempDir dir;
    const QString db = dir.File("Hotel.fdb");
    tptest::CreateSuiteDatabase(db);
    WriteFile(dir.File("morvane.ini"), "[DBPATH]\r\nPATH=" + db.toUtf8() + "\r\n");
    // Another program's embedded engine keeps the database open.
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    // The child opens the database through its own embedded engine, which then refuses a second
    // engine instance.
    other.start(QStringLiteral("isql-fb"), {"-q", "-user", "SYSDBA", db});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select 'held' from rdb$database;\n");
    QByteArray out;
    // Output is read until the query's answer arrives, which proves the database is open before
    // Connect is tried; waitForReadyRead returns false after ten silent seconds and ends the loop.
    while (!out.contains("held") && other.waitForReadyRead(10000))
        out += other.readAll();
    ASSERT_TRUE(out.contains("held")) << out.toStdString();

    ProgramPlace place(dir.Path());
    tptest::MessageBoxRecorder boxes;
    TDM dm;
    EXPECT_FALSE(dm.Connect());
    ASSERT_EQ(boxes.Count(), 1);
    ExpectConnectionFailure(boxes.Texts()[0], "Database already opened with engine instance");
    // Closing the child's input ends its session so the child process can finish.
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished());
}

// A hung server: it accepts the connection and never answers. The connection
// waits one second here (the default is 30).
TEST(DMConnect, AServerThatNeverAnswersGetsTheConnectionMessageAfterTheConnectTimeout)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    tptest::TempDir dir;
    // The database path is the server's address, a colon and the file path, so the engine connects
    // over the network to the silent server.
    WriteFile(dir.File("morvane.ini"), "[DBPATH]\r\nPATH=" + silent.Address().toUtf8() + ":/db/Hotel.fdb\r\n");
    ProgramPlace place(dir.Path());
    tptest::MessageBoxRecorder boxes;
    TDM dm;
    // Added before Connect, the timeout stays among the connection's parameters next to the login
    // lines.
    dm.NativeDB->Params() << QStringLiteral("connect_timeout=1");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dm.Connect());
    // At least about the one-second timeout, and far below the default of 30 seconds.
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(boxes.Count(), 1);
    ExpectConnectionFailure(boxes.Texts()[0], "connection rejected by remote interface");
    EXPECT_FALSE(dm.NativeDB->Connected());
}

TEST(DMConnect, ConnectsThroughTheIniPath)
{
    tptest::TempDir dir;
    const QString db = dir.File("Hotel.fdb");
    tptest::CreateSuiteDatabase(db);
    WriteFile(dir.File("morvane.ini"), "[DBPATH]\r\nPATH=" + db.toUtf8() + "\r\n");
    ProgramPlace place(dir.Path());
    tptest::MessageBoxRecorder boxes;
    TDM dm;
    ASSERT_TRUE(dm.Connect());
    EXPECT_EQ(boxes.Count(), 0);
    // The ini path is used verbatim as the database name.
    EXPECT_EQ(dm.NativeDB->DatabaseName(), db);
    // The login lines of the credential store, then the hidden parameter of the connection class.
    EXPECT_EQ(dm.NativeDB->Params(),
              (QStringList{"user_name=SYSDBA", "password=masterkey", "lc_ctype=UTF8"}));
    EXPECT_EQ(dm.NativeDB->SQLDialect(), 3);
}

TEST(DMConnect, IniWithoutTheKeyFallsBackToTheAliasDirectory)
{
    tptest::TempDir dir;
    const QString db = dir.File("aliased.fdb");
    tptest::CreateSuiteDatabase(db);
    WriteFile(dir.File("morvane.ini"), "[OTHER]\r\nX=1\r\n");
    // The ini has no database section, so the database is looked up in the alias file under the
    // alias's section and its SERVER NAME key.
    WriteFile(dir.File("aliases.conf"), "[HOTDAT]\r\nSERVER NAME=" + db.toUtf8() + "\r\n");
    ProgramPlace place(dir.Path());
    // Set after the place is made; the place's destructor removes it again.
    qputenv("TP_ALIAS_FILE", dir.File("aliases.conf").toUtf8());
    tptest::MessageBoxRecorder boxes;
    TDM dm;
    EXPECT_TRUE(dm.Connect());
    EXPECT_EQ(dm.NativeDB->DatabaseName(), db);

    // An alias the directory does not know becomes the database name itself.
    TDM unknown;
    // Changing the command line between connections changes the alias the next Connect uses.
    SetCommandLine({"ALIAS=nosuch"});
    EXPECT_FALSE(unknown.Connect());
    EXPECT_EQ(unknown.NativeDB->DatabaseName(), "NOSUCH");
    // The first Connect succeeded without a message, so the one box is the unknown alias's
    // failure; the ini exists, so no ini message appears.
    ASSERT_EQ(boxes.Count(), 1);
    ExpectConnectionFailure(boxes.Texts()[0], "\"NOSUCH\"");
}

TEST(DMScript, SplitsAtTheTerminator)
{
    struct Case { const char *script; QStringList tables; bool fails; } cases[] = {
        // "!!" ends statements; a procedure body's ";" does not.
        {"create table T1 (A integer)!!\r\n"
         "create procedure P1 returns (R integer) as begin R = 1; suspend; end!!\r\n"
         "create table T2 (A integer)!!\r\n",
         {"T1", "T2"}, false},
        // Text after the last terminator is not run.
        {"create table T1 (A integer)!!\r\ncreate table T2 (A integer)", {"T1"}, false},
        // Without any terminator the whole text is one statement.
        {"create table T3 (A integer)", {"T3"}, false},
        // An error ends the run; what ran stays done.
        {"create table T1 (A integer)!!\r\ncreate table T1 (A integer)!!\r\ncreate table T2 (A integer)!!\r\n",
         {"T1"}, true},
    };
    for (const Case &c : cases) {
        // A new database for each case, so tables left by one case do not exist in the next.
        ConnectedDM fx(suitedb::Options{"902", false, false});
        bool failed = false;
        try {
            fx.dm.ScriptExecute(fx.dm.IBScript, QString::fromLatin1(c.script));
        } catch (const EIBError &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails) << c.script;
        // Every table is checked, so one that should be missing is expected to count "0".
        for (const char *t : {"T1", "T2", "T3"}) {
            const bool expected = c.tables.contains(QString::fromLatin1(t));
            // The count comes back as text; the second argument is returned only when there is no
            // value.
            const QString count = fx.dm.IBQueryGetValue(
                QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'").arg(t), "");
            EXPECT_EQ(count, expected ? "1" : "0") << c.script << " " << t;
        }
    }
}

TEST(DMHelpers, ValueAndExecRollBackOnError)
{
    ConnectedDM fx(suitedb::Options{"902", false, true});
    // A NULL value and a query without rows both give the default; text values come back with
    // their spaces trimmed.
    EXPECT_EQ(fx.dm.IBQueryGetValue("select cast(null as integer) from rdb$database", "dflt"), "dflt");
    EXPECT_EQ(fx.dm.IBQueryGetValue("select '  x  ' from rdb$database", ""), "x");
    EXPECT_EQ(fx.dm.IBQueryGetValue("select 1 from rdb$database where 1 = 0", "none"), "none");
    // The return value of IBQueryExec is compared with the number of rows the update touches.
    EXPECT_EQ(fx.dm.IBQueryExec("update hotsys set erteke = erteke where alrend = 'HOT'"),
              fx.dm.IBQueryGetValue("select count(*) from hotsys where alrend = 'HOT'", "").toInt());
    EXPECT_THROW(fx.dm.IBQueryGetValue("select nosuch from rdb$database", ""), EIBError);
    // A failed statement leaves nothing behind: its transaction was rolled back.
    EXPECT_THROW(fx.dm.IBQueryExec("insert into hotsys(alrend, syskod) values ('HOT', 'FA_NEV')"), EIBError);
    // After the failed insert the existing row still has its value and the connection still
    // answers queries.
    EXPECT_EQ(fx.dm.GetFaNev(), "Napfény Wellness Szálloda Kft.");
}

TEST(DMHelpers, OwnTransactionsOnTheDataModulesConnection)
{
    ConnectedDM fx(suitedb::Options{"902", false, true});
    for (const bool readOnly : {true, false}) {
        // Each transaction is owned by the module as its Qt parent and is deleted here explicitly;
        // read-only adds a "read" parameter to the three shared ones.
        QPointer<TIBTransaction> made = fx.dm.GetNewTransaction(readOnly);
        EXPECT_EQ(made->DefaultDatabase(), fx.dm.NativeDB);
        EXPECT_EQ(made->parent(), &fx.dm);
        EXPECT_FALSE(made->Active());
        QStringList params{"read_committed", "rec_version", "nowait"};
        if (readOnly)
            params << "read";
        EXPECT_EQ(made->Params(), params);
        delete made;
    }

    // A statement's own transaction ends with it: undone by the rollback, kept by the commit.
    const QString count = QStringLiteral("select count(*) from hotsys where alrend = 'TST'");
    TIBSQL statement;
    statement.SetDatabase(fx.dm.NativeDB);
    statement.SetSQL(QStringLiteral("insert into hotsys(alrend, syskod) values ('TST', 'OWN')"));
    for (const bool commit : {false, true}) {
        // The statement gets a transaction of its own on the module's connection, already started.
        fx.dm.StartTransaction(&statement, false);
        QPointer<TIBTransaction> own = statement.Transaction();
        ASSERT_TRUE(own && own->Active());
        EXPECT_EQ(own->DefaultDatabase(), fx.dm.NativeDB);
        statement.ExecQuery();
        if (commit)
            TDM::CommitTransaction(&statement);
        else
            TDM::RollbackTransaction(&statement);
        // Ending the transaction also deletes it, so the guarded pointer becomes null.
        EXPECT_TRUE(own.isNull());
        // The first pass rolls back, so the count is 0; the second commits, so it is 1.
        EXPECT_EQ(fx.dm.IBQueryGetValue(count, ""), commit ? "1" : "0");
    }
    // Nothing to end without a transaction.
    TIBSQL bare;
    // On a statement that has no transaction both calls return without effect or exception.
    TDM::CommitTransaction(&bare);
    TDM::RollbackTransaction(&bare);
}

TEST(DMInit, VersionModulesHotpahAndFokHelper)
{
    struct Case { const char *version; bool fok; } cases[] = {{"712", true}, {"902", true}, {"902", false}};
    for (const Case &c : cases) {
        ConnectedDM fx(suitedb::Options{c.version, c.fok, true});
        fx.dm.Init();
        // Init reads the version from the database; FRO and SPA are always among the modules, and
        // FOK only when the suite was built with it.
        EXPECT_EQ(fx.dm.Fver(), c.version);
        EXPECT_TRUE(fx.dm.FModules.Contains(TModule::lFRO));
        EXPECT_TRUE(fx.dm.FModules.Contains(TModule::lSPA));
        EXPECT_EQ(fx.dm.FModules.Contains(TModule::lFOK), c.fok);
        EXPECT_EQ(fx.dm.IBQueryGetValue("select count(*) from rdb$relations where rdb$relation_name = 'HOTPAH'", ""), "1");
        EXPECT_EQ(fx.dm.IBQueryGetValue(
                      "select count(*) from rdb$procedures where rdb$procedure_name = 'NAV_SZLAEXP_FOKBTOK'", ""),
                  c.fok ? "1" : "0");
        // The trigger numbers new places.
        fx.dm.IBQueryExec("insert into hotpah(alrend, konver, pahnev, pahira, pahvar, pahutc, pahktr) "
                          "values ('FRO', 'I', 'Recepció', '8230', 'Balatonfüred', 'Fő', 'utca')");
        // Rows are inserted without autinc; the trigger fills it in, starting from 1.
        EXPECT_EQ(fx.dm.IBQueryGetValue("select min(autinc) from hotpah", ""), "1");
        // A second start keeps the table and its rows; the helper script's failing
        // second run (the column it adds exists) is swallowed.
        TDM again;
        again.NativeDB->SetDatabaseName(fx.path);
        again.NativeDB->Params() << "user_name=SYSDBA" << "password=masterkey";
        // The first connection is closed before the second one opens the same file.
        fx.dm.NativeDB->Close();
        again.NativeDB->Open();
        EXPECT_NO_THROW(again.Init());
        // The second Init keeps the row inserted after the first one.
        EXPECT_EQ(again.IBQueryGetValue("select count(*) from hotpah", ""), "1");
    }
}

TEST(DMInit, SysParInitDerivesTheFokFormat)
{
    // The FOK format is made from the HOT one: names become %NAME%, parentheses and "|" are
    // dropped, and quoted text stays without its quotes, as "(BTOKOD)-KELTEV/SORSZA" becomes
    // "%BTOKOD%-%KELTEV%/%SORSZA%". A blank FOK value is replaced; a non-blank one is kept.
    struct Case { const char *hot; const char *existingFok; const char *expected; } cases[] = {
        {"(BTOKOD)-KELTEV/SORSZA", nullptr, "%BTOKOD%-%KELTEV%/%SORSZA%"},
        {"'btokod'|KELTEV|BTOAZO", nullptr, "btokod%KELTEV%%BTOAZO%"},
        {"BTOKOD/SORSZA", "  ", "%BTOKOD%/%SORSZA%"},
        {"BTOKOD/SORSZA", "KEEP-%SORSZA%", "KEEP-%SORSZA%"},
    };
    for (const Case &c : cases) {
        ConnectedDM fx(suitedb::Options{"902", false, true});
        fx.dm.IBQueryExec(QStringLiteral("update hotsys set erteke = '%1' where alrend = 'HOT' and syskod = 'RE_SZAMLAFORMA'")
                              .arg(QString::fromLatin1(c.hot).replace("'", "''")));
        if (c.existingFok)
            fx.dm.IBQueryExec(QStringLiteral("insert into hotsys(alrend, syskod, erteke) values ('FOK', 'RE_SZAMLAFORMA', '%1')")
                                  .arg(QString::fromLatin1(c.existingFok)));
        fx.dm.SysParInit();
        EXPECT_EQ(fx.dm.IBQueryGetValue("select erteke from hotsys where alrend = 'FOK' and syskod = 'RE_SZAMLAFORMA'", ""),
                  QString::fromLatin1(c.expected)) << c.hot;
    }
}

TEST(DMDates, MVToDateInTheExporterFormat)
{
    // MVToDate reads text in the yyyy.mm.dd. format this sets.
    ExporterDates dates;
    struct Case { const char *text; int y, m, d; } cases[] = {
        {"2024.02.29.", 2024, 2, 29}, {"2024.02.29", 2024, 2, 29}, {" 2024.02.29. ", 2024, 2, 29},
        {"2024.02.30.", 0, 0, 0}, {"2024.1.5.", 0, 0, 0}, {"2024.02.__.", 0, 0, 0},
        {"____.__.__.", 0, 0, 0}, {"", 0, 0, 0}, {"2024-02-29", 0, 0, 0}, {"024.02.29.", 0, 0, 0},
    };
    for (const Case &c : cases) {
        const TDateTime d = TDM::MVToDate(QString::fromLatin1(c.text));
        if (c.y == 0) {
            EXPECT_EQ(d.Value(), -1) << c.text;
            EXPECT_FALSE(TDM::IsValidDate(QString::fromLatin1(c.text).trimmed())) << c.text;
        } else {
            EXPECT_EQ(d, EncodeDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(DMHelpers, LightAndBoolToString)
{
    // Each colour channel is multiplied by the factor, truncated and capped at 255: 0x80 is 128,
    // 128 * 1.1 = 140.8 gives 140 (0x8C); 0xF0 is 240, 240 * 1.1 = 264 is capped to 0xFF; 0xDF is
    // 223, 223 * 0.95 = 211.85 gives 211 (0xD3).
    EXPECT_EQ(TDM::Light(0x808080, 1.1), 0x8C8C8C);
    EXPECT_EQ(TDM::Light(0xF0F0F0, 1.1), 0xFFFFFF);
    EXPECT_EQ(TDM::Light(0xC3D6DF, 0.95), 0xB9CBD3);
    // The system colour clWindow gives 0, and a factor of 0 throws.
    EXPECT_EQ(TDM::Light(clWindow, 1.1), 0);
    EXPECT_THROW(TDM::Light(0x808080, 0), Exception);
    EXPECT_EQ(TDM::BoolToString(true), "I");
    EXPECT_EQ(TDM::BoolToString(false), "N");
}

TEST(DMResources, ScriptsAreProgramResources)
{
    EXPECT_TRUE(TDM::GetRES("RC_HOTPAH").contains("HOTPAH"));
    // Resource names are matched whatever their letter case; an unknown name gives an empty text.
    EXPECT_TRUE(TDM::GetRES("rc_sql_fro_902").contains("NAV_SZLAEXP_SZLA_FRO_902"));
    EXPECT_EQ(TDM::GetRES("RC_NOSUCH"), "");
}

TEST(DMSearch, SearchStrFindsByTextNumberAndSubstring)
{
    ConnectedDM fx(suitedb::Options{"902", false, true});
    fx.dm.Init();
    // The trigger numbers these rows 1, 2 and 3 in insert order, so key "1" is the reception.
    for (const char *row : {"('FRO', 'I', 'Recepció', '8230', 'Balatonfüred', 'Fő', 'utca')",
                            "('SPA', 'I', 'Wellness bár', '8237', 'Tihany', 'Kossuth', 'utca')",
                            "('FOK', 'N', 'Étterem', '8230', 'Balatonfüred', 'Petőfi', 'sor')"})
        fx.dm.IBQueryExec(QStringLiteral("insert into hotpah(alrend, konver, pahnev, pahira, pahvar, pahutc, pahktr) values ")
                          + QString::fromUtf8(row));
    // Opened after the inserts, so the query holds all three rows.
    fx.dm.QPah->Open();
    TField *name = fx.dm.QPah->FieldByName("PAHNEV");
    TField *key = fx.dm.QPah->FieldByName("AUTINC");
    // A plain pattern must equal the whole value, even with insensitive set. A "?" pattern
    // searches for the text inside values, and one that returns false can still move the position,
    // as "?étter" moves it to "Étterem".
    struct Case { TField *field; const char *pattern; bool insensitive; bool result; const char *current; } cases[] = {
        {name, "Wellness bár", false, true, "Wellness bár"},
        {name, "wellness", true, false, "Wellness bár"},
        {name, "?BÁR", false, false, "Wellness bár"},
        {name, "?étter", false, false, "Étterem"},
        // Nothing contains it: the position stays where it was.
        {name, "?nincs ilyen", false, false, "Étterem"},
        {key, "1", false, true, "Recepció"},
        {key, "x", false, false, "Recepció"},
        {name, "?Recepció", false, true, "Recepció"},
    };
    // The cases share one open query, so each starts from the record the previous search left, and
    // the name field shows where the search moved.
    for (const Case &c : cases) {
        EXPECT_EQ(TDM::SearchStr(QString::fromUtf8(c.pattern), c.field, c.insensitive), c.result) << c.pattern;
        EXPECT_EQ(name->AsString(), QString::fromUtf8(c.current)) << c.pattern;
    }
}
