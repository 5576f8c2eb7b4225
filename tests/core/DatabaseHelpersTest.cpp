/*
 * Tests the database helper routines against the framework test database from
 * tptest::FrameworkDatabase, in which ITEMS starts with the rows ID 1 and ID 2. The reading
 * routines use read-only transactions and the writing routines use read-write ones. The routines
 * that take a caller's transaction end it only if they started it themselves. Other tests cover
 * how SQL text is formatted, generator steps, the per-connection user row, and how the database
 * alias and path are found from the program path, the command line and the ini file. A separate
 * test, run only when a private Firebird server is available, checks recovery after the server
 * stops. The Session, the program path, the command line and the global translator are shared
 * process state, so the tests reset them when they finish.
 */
#include "FrameworkDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "support/MessageBoxRecorder.h"
#include "support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tp;
using tptest::ErrorOf;

namespace {

// Inserts a row, then fails: the engine undoes the insert only with the transaction.
const QString FailingBlock = QStringLiteral(
    "execute block as declare x integer; begin insert into ITEMS values (9, 'fail', null); x = 1 / 0; end");

// ID 2 gives the default just as ID 3 does, though ID 3 has no row. With "order by ID desc" the
// first column of the first row is ID 2, so the result is "2". NUMERIC 3.5 comes back as "3.5".
TEST(DatabaseHelpers, SelectValueGivesTheFirstColumnTrimmedOrTheDefault)
{
    tptest::FrameworkDatabase fdb;
    struct Case { const char *sql; const char *expected; } cases[] = {
        {"select NOTE from ITEMS where ID = 1", "A"},
        {"select NOTE from ITEMS where ID = 2", "def"},
        {"select NOTE from ITEMS where ID = 3", "def"},
        {"select ID, NEV from ITEMS order by ID desc", "2"},
        {"select cast(3.5 as numeric(9,2)) from RDB$DATABASE", "3.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SelectValue(QString::fromLatin1(c.sql), QStringLiteral("def")), QString::fromLatin1(c.expected))
            << c.sql;
}

TEST(DatabaseHelpers, WithoutTheFrameworkConnectionEveryRoutineRaises)
{
    // ResetSession removes the framework connection. Each routine then raises before it fills
    // anything, and the list is not left in an update.
    ResetSession();
    TStringList list;
    EXPECT_THROW(SelectValue(QStringLiteral("select 1 from RDB$DATABASE"), QString()), EIBClientError);
    EXPECT_THROW(SelectList(QStringLiteral("select 1 from RDB$DATABASE"), list), EIBClientError);
    EXPECT_THROW(ExecuteSql(QStringLiteral("delete from ITEMS")), EIBClientError);
    EXPECT_THROW(RegisterUserConnection(), EIBClientError);
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(DatabaseHelpers, ReadsRunReadOnlyAndExecutesReadWrite)
{
    tptest::FrameworkDatabase fdb;
    const QString update = QStringLiteral("update ITEMS set NEV = 'z' where ID = 1 returning NEV");
    // The read-only transaction refuses the update even though it returns a column, so NEV stays
    // "x" until ExecuteSql changes it.
    EXPECT_THROW(SelectValue(update, QString()), EIBError);
    EXPECT_EQ(fdb.Value(QStringLiteral("select NEV from ITEMS where ID = 1")), "x");
    EXPECT_EQ(ExecuteSql(QStringLiteral("update ITEMS set NEV = 'z' where ID = 1")), 1);
    EXPECT_EQ(fdb.Value(QStringLiteral("select NEV from ITEMS where ID = 1")), "z");
}

TEST(DatabaseHelpers, TheCursorComesBackAfterSuccessAndFailure)
{
    tptest::FrameworkDatabase fdb;
    // The helpers put back the cursor that was set before the call, both after a normal return and
    // after a raise.
    Screen().SetCursor(crHourGlass);
    SelectValue(QStringLiteral("select NEV from ITEMS"), QString());
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    EXPECT_THROW(ExecuteSql(QStringLiteral("update NOSUCH set A = 1")), EIBError);
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    Screen().SetCursor(crDefault);
}

TEST(DatabaseHelpers, OwnTransactionsAreTheFrameworksAndEndWithTheStatement)
{
    tptest::FrameworkDatabase fdb;
    // The read-only parameter set differs from the read-write one only by "read". The transaction
    // is created on the framework database and is not started.
    std::unique_ptr<TIBTransaction> tr(CreateTransaction(true));
    EXPECT_EQ(tr->Params(), QStringList({"read_committed", "rec_version", "nowait", "read"}));
    EXPECT_EQ(tr->DefaultDatabase(), &fdb.Db());
    EXPECT_FALSE(tr->Active());
    tr.reset(CreateTransaction(false));
    EXPECT_EQ(tr->Params(), QStringList({"read_committed", "rec_version", "nowait"}));

    TIBSQL statement;
    statement.SetDatabase(&fdb.Db());
    statement.SetSQL(QStringLiteral("insert into ITEMS values (5, 'own', null)"));
    StartOwnTransaction(statement, false);
    QPointer<TIBTransaction> own = statement.Transaction();
    ASSERT_TRUE(own && own->Active());
    statement.ExecQuery();
    // The rollback also frees the transaction object, which the QPointer shows by becoming null.
    // The second StartOwnTransaction then gives the statement a new transaction, and the commit
    // keeps row 5.
    RollbackOwnTransaction(statement);
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS where ID = 5")), "0");
    StartOwnTransaction(statement, false);
    statement.ExecQuery();
    CommitOwnTransaction(statement);
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS where ID = 5")), "1");
}

TEST(DatabaseHelpers, SelectListAppendsOneOrTwoColumnsUntrimmed)
{
    tptest::FrameworkDatabase fdb;
    fdb.Exec(QStringLiteral("insert into ITEMS values (3, ' w ', 'n')"));
    // Two or more columns give "first<separator>second", and any further column is dropped. One
    // column is added as it is. No rows leaves only "old". The values keep their spaces, so row 3
    // gives " w ".
    struct Case { const char *sql; QChar separator; QStringList expected; } cases[] = {
        {"select ID, NEV from ITEMS order by ID", u'=', {"old", "1=x", "2=y", "3= w "}},
        {"select ID, NEV, NOTE from ITEMS order by ID", u':', {"old", "1:x", "2:y", "3: w "}},
        {"select NEV from ITEMS order by ID", u'=', {"old", "x", "y", " w "}},
        {"select NEV from ITEMS where ID = 0", u'=', {"old"}},
    };
    for (const Case &c : cases) {
        TStringList list;
        list.SetNameValueSeparator(c.separator);
        list.Add(QStringLiteral("old"));
        SelectList(QString::fromLatin1(c.sql), list);
        QStringList lines;
        for (int i = 0; i < list.Count(); ++i)
            lines << list.Strings(i);
        EXPECT_EQ(lines, c.expected) << c.sql;
        EXPECT_EQ(list.UpdateCount(), 0) << c.sql;
    }
    TStringList list;
    // The %d with 2 selects ID 2, so the list holds just "y". A failing query raises and still
    // leaves UpdateCount at 0.
    SelectListFmt(QStringLiteral("select NEV from ITEMS where ID = %d"), {2}, list);
    EXPECT_EQ(list.Text(), "y\r\n");
    EXPECT_THROW(SelectList(QStringLiteral("select nothing from ITEMS"), list), EIBError);
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(DatabaseHelpers, SelectFirstRowAsListGivesNamedTrimmedValuesOrNothing)
{
    tptest::FrameworkDatabase fdb;
    TStringList list;
    list.Add(QStringLiteral("old"));
    // Only the first row is added, as one NAME=value line per column, using the column alias. The
    // query with no rows adds nothing, so the count stays at "old" plus three lines.
    SelectFirstRowAsList(QStringLiteral("select ID, NOTE, NEV as NAME from ITEMS order by ID"), list);
    EXPECT_EQ(list.Text(), "old\r\nID=1\r\nNOTE=A\r\nNAME=x\r\n");
    SelectFirstRowAsList(QStringLiteral("select ID from ITEMS where ID = 0"), list);
    EXPECT_EQ(list.Count(), 4);

    TIBTransaction tr;
    tr.SetDefaultDatabase(&fdb.Db());
    tr.StartTransaction();
    TStringList other;
    // A transaction that the caller started stays active afterwards. ID 2's NOTE gives an empty
    // value.
    SelectFirstRowAsListInTransaction(QStringLiteral("select NOTE from ITEMS where ID = 2"), other, &tr);
    EXPECT_EQ(other.Text(), "NOTE=\r\n");
    EXPECT_TRUE(tr.Active());
}

TEST(DatabaseHelpers, CallersTransactionIsEndedOnlyWhenStartedHere)
{
    tptest::FrameworkDatabase fdb;
    struct Case { bool active; bool fails; bool activeAfter; const char *rowsAfterRollback; } cases[] = {
        // Inactive: started and committed here, the insert stays.
        {false, false, false, "1"},
        // Active: left open, so the caller's rollback undoes the insert.
        {true, false, true, "0"},
        // Inactive and failing: rolled back here.
        {false, true, false, "0"},
        // Active and failing: left open with the caller's own work.
        {true, true, true, "0"},
    };
    for (const Case &c : cases) {
        // Clears the row 7 that the previous case may have committed, so each case counts only its
        // own rows.
        fdb.Exec(QStringLiteral("delete from ITEMS where ID >= 5"));
        TIBTransaction tr;
        tr.SetDefaultDatabase(&fdb.Db());
        if (c.active) {
            tr.StartTransaction();
            ExecuteSqlInTransaction(QStringLiteral("insert into ITEMS values (6, 'caller', null)"), &tr);
        }
        if (c.fails) {
            EXPECT_THROW(ExecuteSqlInTransaction(FailingBlock, &tr), EIBError);
        } else {
            // QuotedStr doubles the apostrophe, giving 'it''s', so the insert reports 1 row.
            EXPECT_EQ(ExecuteSqlFmtInTransaction(QStringLiteral("insert into ITEMS values (%d, %s, null)"),
                                                 {7, QuotedStr(QStringLiteral("it's"))}, &tr),
                      1);
        }
        EXPECT_EQ(tr.Active(), c.activeAfter) << c.active << c.fails;
        if (c.active && c.fails) {
            const QString sql = QStringLiteral("select count(*) from ITEMS where ID = 6");
            // After the failed block, the caller's row 6 is still visible inside the caller's
            // transaction.
            EXPECT_EQ(SelectValueInTransaction(sql, &tr, QString()), "1");
        }
        // The caller's rollback runs before the count, so only the first case, which was committed
        // inside the helper, leaves a row (ID 7).
        if (tr.Active())
            tr.Rollback();
        EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS where ID >= 5")),
                  QString::fromLatin1(c.rowsAfterRollback))
            << c.active << c.fails;
    }
    // Row 9 from the failing block survives in no case.
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS where ID = 9")), "0");
}

TEST(DatabaseHelpers, ExecuteSqlCountsRowsAndRollsBackFailures)
{
    tptest::FrameworkDatabase fdb;
    // The update touches both rows and the delete of ID 2 touches one. The failing block's insert
    // is undone, so only ID 1 is left.
    EXPECT_EQ(ExecuteSql(QStringLiteral("update ITEMS set NOTE = 'n'")), 2);
    EXPECT_EQ(ExecuteSqlFmt(QStringLiteral("delete from ITEMS where ID = %d"), {2}), 1);
    EXPECT_EQ(ExecuteSql(QStringLiteral("delete from ITEMS where ID = 99")), 0);
    EXPECT_THROW(ExecuteSql(FailingBlock), EIBError);
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS")), "1");
}

TEST(DatabaseHelpers, AFailedCommitRollsTheOwnTransactionBack)
{
    tptest::FrameworkDatabase fdb;
    // The commit trigger raises whenever ID 13 exists, so the insert itself succeeds and only its
    // commit fails.
    fdb.Exec(QStringLiteral("create exception NO_COMMIT 'no commit'"));
    fdb.Exec(QStringLiteral("create trigger ITEMS_COMMIT on transaction commit as begin "
                            "if (exists(select 1 from ITEMS where ID = 13)) then exception NO_COMMIT; end"));
    EXPECT_THROW(ExecuteSql(QStringLiteral("insert into ITEMS values (13, 'c', null)")), EIBError);
    // Only the transaction of this look is left on the connection.
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from MON$TRANSACTIONS "
                                       "where MON$ATTACHMENT_ID = current_connection")),
              "1");
    // The rollback after the failed commit removes row 13, leaving the two starting rows.
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS")), "2");
}

TEST(DatabaseHelpers, FormatSqlUsesAPointWhateverTheRunTimeSettingsSay)
{
    // Starts from the start-up settings and restores them at the end, so the comma and the space
    // set here do not reach other tests.
    RestoreStartupFormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    struct Case { const char *format; Variant arg; const char *expected; } cases[] = {
        {"%.2f", 3.14159, "3.14"},
        {"%f", 1234567.5, "1234567.50"},
        {"x = %d", 12, "x = 12"},
        {"%s", QStringLiteral("1,5"), "1,5"},
    };
    // FormatSql always writes a decimal point and no thousands separator, so 1234567.5 gives
    // "1234567.50". A string passes through %s unchanged, even "1,5".
    for (const Case &c : cases)
        EXPECT_EQ(FormatSql(QString::fromLatin1(c.format), {c.arg}), QString::fromLatin1(c.expected)) << c.format;
    // Text given for %d raises EConvertError, and the run-time separators are left as they were
    // set.
    EXPECT_THROW(FormatSql(QStringLiteral("%d"), {QStringLiteral("text")}), EConvertError);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(FormatSettings().ThousandSeparator, u' ');
    RestoreStartupFormatSettings();
}

TEST(DatabaseHelpers, NextGeneratorValueStepsTheGenerator)
{
    tptest::FrameworkDatabase fdb;
    // The generator starts at 0. A step of 1 gives 1, a step of 5 gives 6, and a step of 0 reads 6
    // without changing it.
    EXPECT_EQ(NextGeneratorValue(QStringLiteral("HOTPRM_PRMNUM_G"), 1), 1);
    EXPECT_EQ(NextGeneratorValue(QStringLiteral("HOTPRM_PRMNUM_G"), 5), 6);
    EXPECT_EQ(NextGeneratorValue(QStringLiteral("HOTPRM_PRMNUM_G"), 0), 6);
    EXPECT_THROW(NextGeneratorValue(QStringLiteral("NO_SUCH_G"), 1), EIBError);
    // 5000000000 + 1 is outside the 32-bit integer range (largest 2147483647), so the value cannot
    // be converted and the error names it.
    fdb.Exec(QStringLiteral("set generator HOTPRM_PRMNUM_G to 5000000000"));
    EXPECT_EQ(ErrorOf([] { NextGeneratorValue(QStringLiteral("HOTPRM_PRMNUM_G"), 1); }),
              "'5000000001' is not a valid integer value");
}

TEST(DatabaseHelpers, RegisterUserConnectionKeepsOneRowPerConnection)
{
    tptest::FrameworkDatabase fdb;
    // The second call for the same connection replaces the row instead of adding one, so the table
    // holds the last user, 13.
    Session().UserId = 12;
    Session().SystemCode = QStringLiteral("HOT");
    RegisterUserConnection();
    Session().UserId = 13;
    RegisterUserConnection();
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from HOTUSR")), "1");
    EXPECT_EQ(fdb.Value(QStringLiteral("select ALKKOD || '/' || ALREND from HOTUSR where CURCON = (select "
                                       "CURRENT_CONNECTION from RDB$DATABASE)")),
              "13/HOT");
}

TEST(DatabaseHelpers, RegisterUserConnectionKeepsTheOldRowWhenTheInsertFails)
{
    tptest::FrameworkDatabase fdb;
    Session().UserId = 12;
    Session().SystemCode = QStringLiteral("HOT");
    RegisterUserConnection();
    // ALREND holds five characters.
    Session().SystemCode = QStringLiteral("TOOLONG");
    EXPECT_THROW(RegisterUserConnection(), EIBError);
    EXPECT_EQ(fdb.Value(QStringLiteral("select ALKKOD || '/' || ALREND from HOTUSR")), "12/HOT");
}

class DatabaseAlias : public ::testing::Test {
protected:
    // GetDatabaseAlias and GetDatabasePath read the program path and the command line. Both are
    // process-wide, so each test resets them.
    void TearDown() override
    {
        SetProgramPath(QString());
        ResetCommandLine();
    }
};

TEST_F(DatabaseAlias, DemoPathWinsOverTheCommandLine)
{
    // A "Demo" folder wins over any argument. The ALIAS key ignores letter case and its value is
    // upper-cased. The last ALIAS argument wins. "ALIAS" without "=" counts as no argument, giving
    // "HOTDAT", while "ALIAS=" gives an empty alias.
    struct Case { const char *program; QStringList arguments; const char *alias; } cases[] = {
        {"/opt/hotel/Demo/prog.exe", {"ALIAS=TEST"}, "DEMO"},
        {"/opt/hotel/prog.exe", {"alias=test"}, "TEST"},
        {"/opt/hotel/prog.exe", {}, "HOTDAT"},
        {"/opt/hotel/prog.exe", {"ALIAS=ONE", "x", "Alias=two"}, "TWO"},
        {"/opt/hotel/prog.exe", {"ALIAS"}, "HOTDAT"},
        {"/opt/hotel/prog.exe", {"ALIAS="}, ""},
    };
    for (const Case &c : cases) {
        SetProgramPath(QString::fromLatin1(c.program));
        SetCommandLine(c.arguments);
        EXPECT_EQ(GetDatabaseAlias(), QString::fromLatin1(c.alias)) << c.program << c.arguments.join(' ').toStdString();
    }
}

TEST_F(DatabaseAlias, PathComesFromTheKeyOfTheAlias)
{
    tptest::TempDir dir;
    QFile ini(dir.File(QStringLiteral("MORVANE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The default alias HOTDAT reads PATH, and any other alias reads PATH followed by the alias
    // name. An empty alias therefore also reads PATH, and OTHER, which has no key, gives "".
    ini.write("[DBPATH]\r\nPATH=srv:/db/hotel.fdb\r\nPATHTEST=srv:/db/test.fdb\r\nPATHDEMO=/db/demo.fdb\r\n");
    ini.close();
    tptest::TempDir demoParent;
    QDir(demoParent.Path()).mkdir(QStringLiteral("Demo"));
    // The copy in Demo is named in lower case, so the ini file is found whatever the letter case
    // of its name.
    QFile::copy(ini.fileName(), demoParent.File(QStringLiteral("Demo/morvane.ini")));
    struct Case { QString program; QStringList arguments; const char *path; } cases[] = {
        {demoParent.File(QStringLiteral("Demo/prog.exe")), {"ALIAS=TEST"}, "/db/demo.fdb"},
        {dir.File(QStringLiteral("prog.exe")), {"alias=test"}, "srv:/db/test.fdb"},
        {dir.File(QStringLiteral("prog.exe")), {}, "srv:/db/hotel.fdb"},
        {dir.File(QStringLiteral("prog.exe")), {"ALIAS=HOTDAT"}, "srv:/db/hotel.fdb"},
        {dir.File(QStringLiteral("prog.exe")), {"ALIAS=OTHER"}, ""},
        {dir.File(QStringLiteral("prog.exe")), {"ALIAS="}, "srv:/db/hotel.fdb"},
    };
    tptest::MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        SetProgramPath(c.program);
        SetCommandLine(c.arguments);
        EXPECT_EQ(GetDatabasePath(), QString::fromLatin1(c.path)) << c.arguments.join(' ').toStdString();
    }
    // A missing key only gives an empty path and shows no message.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(DatabaseAlias, MissingIniIsReportedInTheProgramsLanguage)
{
    struct Case {
        const char *what;
        bool translateOn;
        const char *loadedLine;
        const char *text;
    } cases[] = {
        {"built-in text", false, nullptr, "Nem található a morvane.ini fájl!"},
        {"translated", true, "RC_X22_HROBJ_NOINI=morvane.ini not found", "morvane.ini not found"},
        {"translation on, no translation", true, nullptr, "Nem található a morvane.ini fájl!"},
    };
    // This folder holds no ini file, so every case gives "-1" and shows one error box with an OK
    // button.
    tptest::TempDir dir;
    SetProgramPath(dir.File(QStringLiteral("prog.exe")));
    for (const Case &c : cases) {
        // The translator is reset in each case so that the list loaded in one case does not reach
        // the next.
        ResetGlobalTranslator();
        TStringList loaded;
        if (c.loadedLine)
            loaded.Add(QString::fromUtf8(c.loadedLine));
        // The translation is used only when TranslateOn is set and the loaded list holds the key
        // with the RC_ prefix. Otherwise the built-in text is shown.
        GlobalTransl()->SetList(loaded);
        Session().TranslateOn = c.translateOn;
        tptest::MessageBoxRecorder boxes;
        EXPECT_EQ(GetDatabasePath(), "-1") << c.what;
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_EQ(boxes.Shown().at(0).Text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(boxes.Shown().at(0).Icon, TMessageIcon::Error);
        EXPECT_EQ(boxes.Shown().at(0).Buttons, TMessageButtons::OK);
    }
    ResetGlobalTranslator();
    ResetSession();
}

TEST(DatabaseHelpers, AfterTheServerWasAwayTheNextActionGoesOnOnANewConnection)
{
    // Runs only when the TP_FB_SERVER environment setting names the test servers.
    if (!tptest::PrivateServer::Available())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
    tptest::PrivateServer server;
    tptest::TempDir dir;
    TIBDatabase db;
    db.SetDatabaseName(server.DatabaseName(dir.File(QStringLiteral("framework.fdb"))));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + server.Password()});
    db.CreateDatabase();
    // lc_ctype is added after the database is created and before it is opened.
    db.Params() << QStringLiteral("lc_ctype=UTF8");
    db.Open();
    NativeDatabase() = &db;
    // NativeDatabase points at the local db, so the guard resets the session before db goes out of
    // scope.
    const TScopeGuard reset([] { ResetSession(); });
    ExecuteSql(QStringLiteral("create table ITEMS (ID integer, NEV varchar(20))"));
    ExecuteSql(QStringLiteral("insert into ITEMS values (1, 'x')"));
    // With the server stopped, each helper call fails.
    server.Stop();
    // Every action names the loss in the user's words, the engine's below.
    for (const auto &action : std::vector<std::function<void()>>{
             [] { SelectValue(QStringLiteral("select NEV from ITEMS"), QString()); },
             [] { ExecuteSql(QStringLiteral("update ITEMS set NEV = 'y'")); },
         }) {
        const QString message = ErrorOf(action);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Megszakadt a kapcsolat az adatbázissal.\n"))) << message.toStdString();
    }
    // After the restart, the next helpers work again with no call from the test to reconnect: one
    // row is updated and read back as "z".
    server.Start();
    EXPECT_EQ(ExecuteSql(QStringLiteral("update ITEMS set NEV = 'z'")), 1);
    EXPECT_EQ(SelectValue(QStringLiteral("select NEV from ITEMS"), QString()), "z");
}

} // namespace
