/*
 * Tests TIBSQL statements against an embedded test database. The tests cover parsing and binding
 * named parameters, fetching until Eof, affected row counts, statement types, column descriptions,
 * engine and client errors, cursors across transaction ends, tracing to TIBSQLMonitor and
 * cancelling a running statement. The IBSQLTest fixture fills table T with three rows, starts the
 * helper's transaction and points q at its connection, so each TEST_F begins inside an active
 * transaction. The cancel tests run on each database CancelDatabases returns: the embedded file,
 * plus one on the loopback server when that is configured. WAIT_FIRST keeps the server busy for a
 * chosen time, so another thread has a call to cancel.
 */
#include "support/EmbeddedDatabase.h"
#include "support/Server.h"
#include "support/SilentServer.h"
#include "support/TcpProxy.h"

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBSQLMonitor.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The procedure WAIT_FIRST(MS): busy on the server for MS milliseconds by the
// clock, then the row ID 1.
const QString WaitFirst = QStringLiteral(
    "create procedure WAIT_FIRST (MS integer) returns (ID integer) as "
    "declare started timestamp; begin started = cast('NOW' as timestamp); "
    "while (datediff(millisecond from started to cast('NOW' as timestamp)) < MS) do "
    "started = started; ID = 1; suspend; end");

// The SYSDBA login lines, with the password the test support provides.
QStringList Sysdba()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()};
}

// The databases of the cancel tests, each with WAIT_FIRST and closed: the file
// of `embedded`, which the embedded engine opens, and, where the loopback
// server runs, one on it.
std::vector<std::pair<const char *, QString>> CancelDatabases(tptest::EmbeddedDatabase &embedded)
{
    // Created through the helper's connection before it is closed, so the tests can open the file
    // on connections of their own.
    embedded.Exec(WaitFirst);
    embedded.Db().Close();
    std::vector<std::pair<const char *, QString>> databases{{"embedded", embedded.Path()}};
    // Without a configured server, only the embedded entry is returned.
    if (tptest::ServerAddress().isEmpty())
        return databases;
    TIBDatabase db;
    db.SetDatabaseName(tptest::ServerAddress() + QLatin1Char(':') + embedded.Dir().File(QStringLiteral("server.fdb")));
    db.SetParams(Sysdba());
    db.CreateDatabase();
    db.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    TIBSQL create;
    create.SetDatabase(&db);
    create.SetTransaction(&tr);
    create.SetParamCheck(false);
    create.SetSQL(WaitFirst);
    create.ExecQuery();
    tr.Commit();
    // DatabaseName() is the full host:path string, which the cancel tests open as it is.
    databases.emplace_back("server", db.DatabaseName());
    return databases;
}

class IBSQLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AMOUNT numeric(15,4) is checked in ColumnDescriptions, and row 3 leaves it null.
        db.Exec(QStringLiteral("create table T (ID integer not null primary key, NAME varchar(40), AMOUNT numeric(15,4))"));
        db.Exec(QStringLiteral("insert into T values (1, 'alma', 1.5)"));
        db.Exec(QStringLiteral("insert into T values (2, 'körte', 2.25)"));
        db.Exec(QStringLiteral("insert into T values (3, 'szilva', null)"));
        // Each TEST_F starts with this transaction active; a test that needs a new snapshot
        // commits it and starts it again.
        db.Tr().StartTransaction();
        q.SetDatabase(&db.Db());
    }

    tptest::EmbeddedDatabase db;
    TIBSQL q;
};

TEST(NamedParams, ParsingSkipsLiteralsCommentsAndQuotedNames)
{
    struct Case {
        const char *sql;
        const char *expected;
        QStringList names;
    };
    // Each case gives the input, the text with ? markers expected for the engine, and the
    // parameter names in order. Unquoted names come back upper case, so :id and :Name give ID and
    // NAME.
    const Case cases[] = {
        {"select * from T where ID = :id and NAME = :Name", "select * from T where ID = ? and NAME = ?", {"ID", "NAME"}},
        {"select ':x' from T where A = :A", "select ':x' from T where A = ?", {"A"}},
        {"select 'it''s :x' from T where A = :A", "select 'it''s :x' from T where A = ?", {"A"}},
        {"select 1 /* :x */ from T -- :y\nwhere A = :A", "select 1 /* :x */ from T -- :y\nwhere A = ?", {"A"}},
        {"select \":x\" from T where A = :A or B = :A", "select \":x\" from T where A = ? or B = ?", {"A", "A"}},
        {"select cast(A as time) from T where A = :A_1$", "select cast(A as time) from T where A = ?", {"A_1$"}},
        {"select 'open :x", "select 'open :x", {}},
    };
    // The doubled quote in 'it''s :x' does not end the literal, the unterminated 'open :x hides
    // the rest, and A_1$ shows digits, _ and $ inside a name.
    for (const Case &c : cases) {
        const TIBParsedSQL parsed = ParseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

TEST_F(IBSQLTest, RepeatedNameIsOneParameterBoundEverywhere)
{
    // The :ID in quotes and the :X in the comment are not parameters, so one name covers both real
    // places.
    q.SetSQL(QStringLiteral("select count(*) from T where ID = :ID or ID + 1 = :ID or NAME = ':ID' /* :X */"));
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_EQ(q.Params(0).Name(), QStringLiteral("ID"));
    // Lookup ignores case, so "id" finds ID.
    q.ParamByName(QStringLiteral("id")).SetValue(2);
    q.ExecQuery();
    // ID = 2 and ID + 1 = 2 (ID 1): both places got the value.
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
    // X appears only inside the comment, so asking for it throws.
    EXPECT_THROW(q.ParamByName(QStringLiteral("X")), EIBClientError);
}

TEST_F(IBSQLTest, SelectFetchesRowsUntilEof)
{
    q.SetSQL(QStringLiteral("select ID, NAME from T order by ID"));
    q.ExecQuery();
    QStringList names;
    while (!q.Eof()) {
        // "name" matches the column NAME whatever the case.
        names << q.FieldByName(QStringLiteral("name")).AsString();
        q.Next();
    }
    EXPECT_EQ(names, (QStringList{"alma", "körte", "szilva"}));
    // After Eof, Next returns false; after Close there is no cursor and Next throws.
    EXPECT_FALSE(q.Next());
    q.Close();
    EXPECT_THROW(q.Next(), EIBClientError);
    // An unknown name gives -1 from FieldIndex, while FieldByName throws, and so does index 2 with
    // only two columns.
    EXPECT_EQ(q.FieldIndex(QStringLiteral("NOPE")), -1);
    EXPECT_THROW(q.FieldByName(QStringLiteral("NOPE")), EIBClientError);
    EXPECT_THROW(q.Fields(2), EIBClientError);
}

TEST_F(IBSQLTest, EmptySelectIsEofAtOnce)
{
    q.SetSQL(QStringLiteral("select ID from T where ID < 0"));
    q.ExecQuery();
    EXPECT_TRUE(q.Eof());
}

TEST_F(IBSQLTest, AffectedRowsOfUpdateDeleteInsert)
{
    // ID >= 2 matches rows 2 and 3; run again with 10, it matches none.
    q.SetSQL(QStringLiteral("update T set NAME = NAME || '!' where ID >= :ID"));
    q.ParamByName(QStringLiteral("ID")).SetValue(2);
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 2);
    q.ParamByName(QStringLiteral("ID")).SetValue(10);
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 0);

    q.SetSQL(QStringLiteral("delete from T where ID <> 2"));
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 2);

    q.SetSQL(QStringLiteral("insert into T (ID) values (7)"));
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 1);

    // With returning, the update yields a row, and RowsAffected still counts the updated row.
    q.SetSQL(QStringLiteral("update T set ID = 8 where ID = 7 returning ID"));
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 1);
    EXPECT_EQ(q.Fields(0).AsInteger(), 8);
}

TEST_F(IBSQLTest, StatementTypes)
{
    // A snapshot sees only the objects committed before it began.
    db.Tr().Commit();
    // Created after the commit and before the new start, so the new snapshot sees P.
    db.Exec(QStringLiteral("create procedure P (A integer) returns (B integer) as begin B = A * 2; end"));
    db.Tr().StartTransaction();
    const std::pair<const char *, TIBSQLTypes> cases[] = {
        {"select * from T", TIBSQLTypes::SQLSelect},
        {"select * from T for update", TIBSQLTypes::SQLSelectForUpdate},
        {"insert into T (ID) values (9)", TIBSQLTypes::SQLInsert},
        {"update T set NAME = 'x'", TIBSQLTypes::SQLUpdate},
        {"delete from T", TIBSQLTypes::SQLDelete},
        {"create table U (A integer)", TIBSQLTypes::SQLDDL},
        {"execute procedure P 3", TIBSQLTypes::SQLExecProcedure},
    };
    for (const auto &[sql, type] : cases) {
        q.SetSQL(QString::fromUtf8(sql));
        q.Prepare();
        EXPECT_EQ(q.SQLType(), type) << sql;
    }
    q.SetSQL(QStringLiteral("execute procedure P :A"));
    q.ParamByName(QStringLiteral("A")).SetValue(21);
    q.ExecQuery();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("B")).AsInteger(), 42);
}

TEST_F(IBSQLTest, ColumnDescriptions)
{
    q.SetSQL(QStringLiteral("select ID, NAME as N, AMOUNT from T"));
    q.Prepare();
    ASSERT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.Fields(0).SQLType(), IBSQLType::Long);
    // Only ID is declared not null, so only it is non-nullable.
    EXPECT_FALSE(q.Fields(0).IsNullable());
    // Name() gives the alias N, and SQLName() the column behind it.
    EXPECT_EQ(q.Fields(1).Name(), QStringLiteral("N"));
    EXPECT_EQ(q.Fields(1).SQLName(), QStringLiteral("NAME"));
    EXPECT_EQ(q.Fields(1).RelationName(), QStringLiteral("T"));
    EXPECT_EQ(q.Fields(1).SQLType(), IBSQLType::Varying);
    EXPECT_TRUE(q.Fields(1).IsNullable());
    // numeric(15,4) is kept as a scaled Int64, so 1.5 is held as 15000 with scale -4.
    EXPECT_EQ(q.Fields(2).SQLType(), IBSQLType::Int64);
    EXPECT_EQ(q.Fields(2).SQLScale(), -4);
}

TEST_F(IBSQLTest, EngineErrorsCarryCodes)
{
    q.SetSQL(QStringLiteral("insert into T (ID) values (1)"));
    try {
        q.ExecQuery();
        FAIL() << "no error";
    } catch (const EIBError &e) {
        // Inserting ID 1 again breaks the primary key, and the message joins several engine lines
        // with newlines.
        EXPECT_EQ(e.SQLCode(), -803);
        EXPECT_EQ(e.IBErrorCode(), 335544665);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QLatin1Char('\n'))) << e.what();
    }
    q.SetSQL(QStringLiteral("select * from NO_SUCH_TABLE"));
    try {
        q.Prepare();
        FAIL() << "no error";
    } catch (const EIBError &e) {
        EXPECT_EQ(e.SQLCode(), -204);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.what();
    }
    // A failed prepare leaves the statement unprepared.
    EXPECT_FALSE(q.Prepared());
}

TEST_F(IBSQLTest, ClientErrors)
{
    // Returns the client error's message, or "no error"; any other exception passes through.
    auto message = [](auto action) {
        try {
            action();
        } catch (const EIBClientError &e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    TIBSQL noDatabase;
    noDatabase.SetSQL(QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(message([&] { noDatabase.ExecQuery(); }), QStringLiteral("Database not assigned"));

    TIBDatabase other;
    other.SetDatabaseName(db.Path());
    other.SetParams(db.Login());
    other.Open();
    TIBSQL noTransaction;
    noTransaction.SetDatabase(&other);
    noTransaction.SetSQL(QStringLiteral("select 1 from RDB$DATABASE"));
    // The other connection has no default transaction, so the query has none to use.
    EXPECT_EQ(message([&] { noTransaction.ExecQuery(); }), QStringLiteral("Transaction not assigned"));

    // Text made only of whitespace counts as empty.
    q.SetSQL(QStringLiteral("  \n "));
    EXPECT_EQ(message([&] { q.ExecQuery(); }), QStringLiteral("Empty SQL Statement"));

    TIBTransaction idle;
    idle.SetDefaultDatabase(&db.Db());
    q.SetTransaction(&idle);
    q.SetSQL(QStringLiteral("select 1 from RDB$DATABASE"));
    // A transaction that is assigned but never started is refused.
    EXPECT_EQ(message([&] { q.ExecQuery(); }), QStringLiteral("Transaction is not active"));
}

TEST_F(IBSQLTest, TransactionEndClosesCursor)
{
    q.SetSQL(QStringLiteral("select ID from T"));
    q.ExecQuery();
    ASSERT_TRUE(q.Open());
    // The commit ends the snapshot and closes the cursor, so Open turns false and Eof true.
    db.Tr().Commit();
    EXPECT_FALSE(q.Open());
    EXPECT_TRUE(q.Eof());
    db.Tr().StartTransaction();
    // After the transaction restarts, ExecQuery begins again from row 1.
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

TEST_F(IBSQLTest, CommitRetainingKeepsCursorOpen)
{
    q.SetSQL(QStringLiteral("select ID from T order by ID"));
    q.ExecQuery();
    // CommitRetaining keeps both the transaction and the cursor, so Next goes on to row 2.
    db.Tr().CommitRetaining();
    EXPECT_TRUE(db.Tr().InTransaction());
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
}

TEST_F(IBSQLTest, CloseFreesStatementsAndEndsTransaction)
{
    q.SetSQL(QStringLiteral("insert into T (ID) values (4)"));
    q.ExecQuery();
    // Closing the connection unprepares q and ends the transaction that was active.
    db.Db().Close();
    EXPECT_FALSE(q.Prepared());
    EXPECT_FALSE(db.Tr().InTransaction());
    db.Db().Open();
    // The default action committed the insert.
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from T where ID = 4")).AsInteger(), 1);
}

TEST_F(IBSQLTest, MonitorReceivesPreparedAndExecutedStatements)
{
    QStringList events;
    TIBSQLMonitor monitor;
    monitor.SetOnSQL([&](const QString &text, TDateTime) { events << text; });
    monitor.SetEnabled(true);
    q.SetName(QStringLiteral("QTest"));
    q.SetSQL(QStringLiteral("select ID from T where ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetValue(1);
    q.ExecQuery();
    EXPECT_TRUE(events.isEmpty()) << "the connection traces nothing yet";

    // Tracing is switched on for the connection, and the handle is freed so the next ExecQuery
    // prepares again and reports both steps.
    db.Db().SetTraceFlags(TTraceFlag::tfQPrepare | TTraceFlag::tfQExecute);
    q.FreeHandle();
    q.ParamByName(QStringLiteral("ID")).SetValue(1);
    q.ExecQuery();
    ASSERT_EQ(events.size(), 2);
    // Each event starts with an application tag and ends with the statement's name, the step and
    // the text with its named parameters.
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("[Application")));
    EXPECT_TRUE(events[0].endsWith(QStringLiteral("QTest: [Prepare] select ID from T where ID = :ID"))) << events[0].toStdString();
    EXPECT_TRUE(events[1].endsWith(QStringLiteral("QTest: [Execute] select ID from T where ID = :ID"))) << events[1].toStdString();

    events.clear();
    // The monitor's own flags narrow what it gets: with only execute set, the re-prepare after
    // FreeHandle goes unreported.
    monitor.SetTraceFlags(TTraceFlag::tfQExecute);
    q.FreeHandle();
    q.ExecQuery();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].contains(QStringLiteral("[Execute]")));

    events.clear();
    monitor.SetEnabled(false);
    // A disabled monitor receives nothing.
    q.ExecQuery();
    EXPECT_TRUE(events.isEmpty());
}

} // namespace

TEST_F(IBSQLTest, EngineErrorsNameTheOperationAndTheStatement)
{
    struct Case {
        const char *sql;
        const char *operation;
        long sqlCode;
        // Runs the statement up to the step that fails.
        std::function<void(TIBSQL &)> run;
    };
    const Case cases[] = {
        // The caller's text with its named parameters, not the "?" text the engine got.
        {"select * from NO_SUCH_TABLE where ID = :ID", "prepare", -204, [](TIBSQL &s) { s.Prepare(); }},
        {"insert into T (ID) values (1)", "execute", -803, [](TIBSQL &s) { s.ExecQuery(); }},
        // The first row (ID 1) divides by -1; the second by zero, when it is fetched.
        {"select 1 / (ID - 2) from T order by ID", "fetch", -802,
         [](TIBSQL &s) {
             s.ExecQuery();
             s.Next();
         }},
    };
    for (const Case &c : cases) {
        q.SetSQL(QString::fromUtf8(c.sql));
        try {
            c.run(q);
            ADD_FAILURE() << c.sql << ": no error";
        } catch (const EIBError &e) {
            EXPECT_EQ(e.Operation(), QString::fromLatin1(c.operation)) << c.sql;
            EXPECT_EQ(e.SQL(), QString::fromUtf8(c.sql)) << c.sql;
            EXPECT_EQ(e.SQLCode(), c.sqlCode) << c.sql << ": " << e.what();
            // The message stays the engine's own: what the user is shown does not change.
            EXPECT_FALSE(e.Message().contains(QString::fromLatin1(c.operation))) << e.what();
            EXPECT_FALSE(e.Message().contains(QString::fromUtf8(c.sql))) << e.what();
        }
        // Closes any cursor the failed case left before the next case sets its SQL.
        q.Close();
    }
}

// A statement the server works on for 20 s before its first row, on another
// thread: a cancel ends it at once, with EIBCancelled, on a connection of the
// embedded engine and on one to a server. A cancel while no call runs, and
// ForgetCancel, leave the connection's next statement alone, and the next
// cancel works as the first.
TEST(IBSQLCancel, ACancelStopsTheCallAnotherThreadRunsAndNoLaterOne)
{
    tptest::EmbeddedDatabase embedded;
    for (const auto &[what, name] : CancelDatabases(embedded)) {
        TIBDatabase db;
        db.SetDatabaseName(name);
        db.SetParams(Sysdba());
        TIBTransaction tr;
        db.SetDefaultTransaction(&tr);
        TIBSQL q;
        q.SetDatabase(&db);
        db.Open();
        // Two rounds show that a cancel that was used and then forgotten still lets the next
        // cancel work.
        for (int round = 1; round <= 2; ++round) {
            tr.StartTransaction();
            q.SetSQL(QStringLiteral("select ID from WAIT_FIRST(20000)"));
            // Prepared on this thread, so the worker runs only the long execute.
            q.Prepare();
            QString error;
            QElapsedTimer clock;
            clock.start();
            std::thread worker([&] {
                try {
                    q.ExecQuery();
                } catch (const EIBCancelled &e) {
                    error = e.Message();
                }
            });
            // Gives the worker time to get inside the call before the cancel.
            QThread::msleep(300);
            db.CancelOperation();
            worker.join();
            // Far below the 20 s the procedure would take.
            EXPECT_LT(clock.elapsed(), 5000) << what << round;
            EXPECT_TRUE(error.contains(QLatin1String("cancelled"))) << what << round;
            // A cancel with nothing running, followed by ForgetCancel, must leave the next
            // statement alone.
            db.CancelOperation();
            db.ForgetCancel();
            q.SetSQL(QStringLiteral("select count(*) from RDB$DATABASE"));
            q.ExecQuery();
            EXPECT_EQ(q.Fields(0).AsInteger(), 1) << what << round;
            tr.Commit();
        }
    }
}

namespace {

// Runs `sql` on a thread of its own as a query's fetch does: executed, its
// first row fetched. The error's text, empty when it ran through.
std::thread Fetching(TIBSQL &q, const QString &sql, QString &error)
{
    // Prepared on the caller's thread; only the execute and close run on the new one. q and error
    // are captured by reference and must outlive the join.
    q.SetSQL(sql);
    q.Prepare();
    return std::thread([&q, &error] {
        try {
            q.ExecQuery();
            q.Close();
        } catch (const EIBError &e) {
            error = e.Message();
        }
    });
}

} // namespace

// A statement that sorts before its first row, at work on another thread,
// over a server and embedded: a cancel through another connection stops it at
// once (over a server one on the connection itself waits for its end), and
// leaves a statement of another connection alone. One while the connection is
// idle cancels nothing, then or later.
TEST(IBSQLCancel, ACancelThroughAnotherConnectionStopsASortedStatementAndNothingElse)
{
    tptest::EmbeddedDatabase embedded;
    for (const auto &[what, name] : CancelDatabases(embedded)) {
        TIBDatabase db;
        db.SetDatabaseName(name);
        db.SetParams(Sysdba());
        db.Open();
        TIBTransaction tr;
        tr.SetDefaultDatabase(&db);
        TIBSQL q;
        q.SetDatabase(&db);
        q.SetTransaction(&tr);
        TIBDatabase bystander;
        bystander.SetDatabaseName(name);
        bystander.SetParams(Sysdba());
        bystander.Open();
        TIBTransaction theirs;
        theirs.SetDefaultDatabase(&bystander);
        tr.StartTransaction();
        theirs.StartTransaction();
        TIBSQL their;
        their.SetDatabase(&bystander);
        their.SetTransaction(&theirs);
        // Read before the workers start; the cancel names this attachment by its number.
        const qint64 attachment = db.AttachmentId();
        QString error;
        QString theirError;
        QElapsedTimer clock;
        clock.start();
        std::thread worker = Fetching(q, QStringLiteral("select ID from WAIT_FIRST(20000) order by ID"), error);
        // The bystander's 1.5 s statement runs at the same time and must end without error.
        std::thread other = Fetching(their, QStringLiteral("select ID from WAIT_FIRST(1500) order by ID"), theirError);
        QThread::msleep(300);
        db.CancelFromAnotherConnection(attachment);
        worker.join();
        // Well under the 20 s the worker's statement would need.
        EXPECT_LT(clock.elapsed(), 3000) << what;
        EXPECT_TRUE(error.contains(QLatin1String("cancelled"))) << what << ": " << error.toStdString();
        other.join();
        EXPECT_EQ(theirError, QString()) << what;
        // Idle: nothing to cancel, and nothing waits for the next statement.
        db.CancelFromAnotherConnection(attachment);
        q.SetSQL(QStringLiteral("select ID from WAIT_FIRST(300)"));
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0).AsInteger(), 1) << what;
        q.Close();
        tr.Commit();
        theirs.Commit();
    }
}

// The cancel's own connection is given up after two seconds, or the
// connection's own shorter connect timeout, whatever its stage: a server that
// never answers does not hold a stop for the 30 seconds of the default, nor
// one that answers the connect and then hangs in the login for ever.
TEST(IBSQLCancel, TheCancelsConnectionGivesUpAServerThatNeverAnswersSoon)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    // Only when a loopback server is configured: a proxy to it stalls new connections, standing
    // for a server that accepts the connect and then hangs in the login.
    std::optional<tptest::TcpProxy> hanging;
    if (!tptest::ServerAddress().isEmpty()) {
        hanging.emplace(tptest::ServerAddress());
        hanging->StallNew();
    }
    const QStringList login{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()};
    // The first case shows a default login waits CancelConnectTimeout, a 1 s line is used as it
    // is, and a 60 s line is cut down to CancelConnectTimeout.
    const struct {
        QString server;
        QStringList lines;
        int seconds;
    } cases[] = {
        {silent.Address(), login, TIBDatabase::CancelConnectTimeout},
        {silent.Address(), login + QStringList{QStringLiteral("connect_timeout=1")}, 1},
        {silent.Address(), login + QStringList{QStringLiteral("connect_timeout=60")}, TIBDatabase::CancelConnectTimeout},
        {hanging ? hanging->Address() : QString(), login, TIBDatabase::CancelConnectTimeout},
    };
    for (const auto &c : cases) {
        // The proxy case is skipped when there is no server.
        if (c.server.isEmpty())
            continue;
        TIBDatabase db;
        db.SetDatabaseName(c.server + QStringLiteral(":/nowhere/x.fdb"));
        db.SetParams(c.lines);
        QElapsedTimer clock;
        clock.start();
        try {
            // The cancel's own connection fails before attachment 1 could ever be reached.
            db.CancelFromAnotherConnection(1);
            ADD_FAILURE() << c.seconds;
        } catch (const EIBConnectTimeout &e) {
            EXPECT_EQ(e.Seconds(), c.seconds);
        }
        // Allows 1.5 s beyond the expected timeout, for example 2500 ms for the 1 s case.
        EXPECT_LT(clock.elapsed(), c.seconds * 1000 + 1500) << c.server.toStdString() << ", " << c.seconds;
    }
}
