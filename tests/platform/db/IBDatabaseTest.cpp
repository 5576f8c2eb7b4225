/*
 * Exercises how TIBDatabase connects to throwaway embedded databases. Tests cover checking
 * parameter lines, the character set line deciding the text on the wire, a subclass's DoConnect
 * step, the AfterConnect callback, attachment ids, and the operation and SQL that connection
 * errors report. Most tests let tptest::EmbeddedDatabase make the file, then close or reuse its
 * connection and open another TIBDatabase on the same path and login. One test needs a loopback
 * server address and skips when none is set. The last test compares forced-writes settings of
 * databases made by test helpers and by program helpers.
 */
#include "support/EmbeddedDatabase.h"

#include "tallyport/platform/db/IBError.h"
#include "support/Server.h"
#include "support/SuiteDatabases.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Text with accented letters outside ASCII, used to check that characters survive a connection's
// character set in both directions.
const QString Hungarian = QStringLiteral("Árvíztűrő tükörfúrógép");

// A connection class above this layer extends the connect step and then attaches.
class ExtendedDatabase : public TIBDatabase {
public:
    // Counts DoConnect calls, so a test can tell a real attach from an Open on a connection that
    // is already open.
    int connects = 0;

protected:
    // Removing the line and then appending it keeps exactly one lc_ctype=UTF8 line however many
    // times the connection opens, and dialect 3 replaces whatever the caller set.
    void DoConnect() override
    {
        ++connects;
        Params().removeAll(QStringLiteral("lc_ctype=UTF8"));
        Params() << QStringLiteral("lc_ctype=UTF8");
        SetSQLDialect(3);
        // Called last so the attach uses the adjusted lines and dialect, which the test checks
        // through SQLDialect and CharacterSet.
        TIBDatabase::DoConnect();
    }
};

TEST(IBDatabaseTest, ConnectStepOfASubclassRunsOnEveryOpen)
{
    tptest::EmbeddedDatabase made;
    // The helper's connection is closed so the file is opened only through the subclass.
    made.Db().Close();
    ExtendedDatabase db;
    db.SetDatabaseName(made.Path());
    db.SetParams(made.Login());
    // Dialect 1 set before Open comes back as 3, which shows DoConnect runs after the caller's
    // settings.
    db.SetSQLDialect(1);
    db.Open();
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(db.SQLDialect(), 3);
    EXPECT_EQ(db.CharacterSet(), QStringLiteral("UTF8"));
    // A second Open on a connected database does not reconnect, so connects stays 1.
    db.Open();
    EXPECT_EQ(db.connects, 1);
    db.Close();
    EXPECT_FALSE(db.Connected());
    // SetConnected(true) also goes through DoConnect, which raises the count to 2.
    db.SetConnected(true);
    EXPECT_EQ(db.connects, 2);
}

TEST(IBDatabaseTest, CharacterSetLineDecidesTheTextOnTheWire)
{
    tptest::EmbeddedDatabase utf8;
    utf8.Exec(QStringLiteral("create table T (ID integer, S varchar(30))"));
    utf8.Exec(QStringLiteral("insert into T values (1, '%1')").arg(Hungarian));
    EXPECT_EQ(utf8.Value(QStringLiteral("select S from T")).AsString(), Hungarian);
    // char_length counts characters, so it matches the QString size only if each accented letter
    // was stored as one character.
    EXPECT_EQ(utf8.Value(QStringLiteral("select char_length(S) from T")).AsInteger(), Hungarian.size());

    // The same rows through a WIN1250 connection: the engine converts, the layer speaks CP1250.
    TIBDatabase cp;
    cp.SetDatabaseName(utf8.Path());
    // The upper-case parameter name is accepted, as USER_NAME is in the parameter test below.
    cp.SetParams(utf8.Login() << QStringLiteral("LC_CTYPE=WIN1250"));
    TIBTransaction tr;
    cp.SetDefaultTransaction(&tr);
    cp.Open();
    tr.StartTransaction();
    TIBSQL q;
    q.SetDatabase(&cp);
    q.SetSQL(QStringLiteral("select S from T where S = :S"));
    // The value is compared in the WHERE clause, so the text must convert correctly into the
    // engine for the row to be found and out of it for the check below.
    q.ParamByName(QStringLiteral("S")).SetValue(Hungarian);
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Fields(0).AsString(), Hungarian);
}

TEST(IBDatabaseTest, ParameterLinesAreChecked)
{
    tptest::EmbeddedDatabase made;
    TIBDatabase db;
    db.SetDatabaseName(made.Path());
    // An unknown name makes Open throw a client error, and the connection stays closed.
    db.SetParams(made.Login() << QStringLiteral("bogus=1"));
    try {
        db.Open();
        FAIL() << "no error";
    } catch (const EIBClientError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DPB Constant (bogus) is unknown"));
    }
    EXPECT_FALSE(db.Connected());
    // Names may be upper case, may carry the isc_dpb_ prefix and may have spaces around the name
    // and the value, and all of these forms are accepted.
    db.SetParams({QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral(" isc_dpb_password = masterkey "),
                  QStringLiteral("sql_role_name=RDB$ADMIN"), QStringLiteral("num_buffers=100")});
    db.Open();
    EXPECT_TRUE(db.Connected());
}

TEST(IBDatabaseTest, OpenAndNameErrors)
{
    TIBDatabase db;
    // With no database name, Open fails with a client error rather than an engine code.
    EXPECT_THROW(db.Open(), EIBClientError);
    tptest::TempDir dir;
    db.SetDatabaseName(dir.File(QStringLiteral("missing.fdb")));
    db.SetParams({QStringLiteral("user_name=SYSDBA")});
    try {
        db.Open();
        FAIL() << "no error";
    } catch (const EIBError &e) {
        EXPECT_EQ(e.IBErrorCode(), 335544344) << e.what(); // I/O error for the file
    }
    EXPECT_FALSE(db.Connected());
}

TEST(IBDatabaseTest, ConnectionErrorsNameTheStep)
{
    tptest::TempDir dir;
    TIBDatabase missing;
    missing.SetDatabaseName(dir.File(QStringLiteral("missing.fdb")));
    missing.SetParams({QStringLiteral("user_name=SYSDBA")});
    tptest::EmbeddedDatabase existing;
    // The file already exists, so CreateDatabase on it fails at the create step.
    TIBDatabase twice;
    twice.SetDatabaseName(existing.Path());
    twice.SetParams(existing.Login());
    // Each case pairs a connection-level call that must fail with the operation name its error
    // should carry.
    const struct {
        std::function<void()> action;
        const char *operation;
    } cases[] = {
        {[&] { missing.Open(); }, "attach database"},
        {[&] { twice.CreateDatabase(); }, "create database"},
    };
    for (const auto &c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.operation << ": no error";
        } catch (const EIBError &e) {
            EXPECT_EQ(e.Operation(), QString::fromLatin1(c.operation)) << e.what();
            // A connection error has no statement behind it, so SQL() is empty.
            EXPECT_TRUE(e.SQL().isEmpty()) << c.operation;
            EXPECT_NE(e.IBErrorCode(), 0) << c.operation;
        }
    }
}

TEST(IBDatabaseTest, AfterConnectRunsOnceTheConnectionIsOpen)
{
    tptest::EmbeddedDatabase made;
    made.Db().Close();
    std::vector<bool> seen;
    // Records, for each call, whether the sender is this connection and whether it is already
    // connected at that moment.
    made.Db().AfterConnect = [&made, &seen](QObject *sender) {
        seen.push_back(sender == &made.Db() && made.Db().Connected());
    };
    made.Db().Open();
    // Opening an open connection fires nothing.
    made.Db().Open();
    EXPECT_EQ(seen, std::vector<bool>{true});
    made.Db().Close();
    made.Db().SetDatabaseName(made.Path() + QStringLiteral(".missing"));
    // A failed attach does not run AfterConnect, so seen keeps its single entry.
    EXPECT_THROW(made.Db().Open(), EIBError);
    EXPECT_EQ(seen.size(), 1u);
}

// The number the server gives the connection, asked once per connect: a new
// connect has another, and two connections at once have two.
TEST(IBDatabaseTest, AttachmentIdIsTheNumberOfThePresentConnect)
{
    tptest::EmbeddedDatabase database;
    TIBDatabase &db = database.Db();
    // Asked through the helper's own connection, so the value is db's id.
    const auto current = [&database] {
        return database.Value(QStringLiteral("select current_connection from rdb$database")).AsInt64();
    };
    const qint64 first = db.AttachmentId();
    EXPECT_EQ(first, current());
    TIBDatabase second;
    second.SetDatabaseName(database.Path());
    second.SetParams(database.Login());
    second.Open();
    EXPECT_NE(second.AttachmentId(), first);
    db.Close();
    // When the connection is closed there is no id, and the call throws instead of returning the
    // old number.
    EXPECT_THROW(db.AttachmentId(), EIBClientError);
    db.Open();
    // Reopening gives a new id, so the value is not kept from one connect to the next.
    EXPECT_NE(db.AttachmentId(), first);
    EXPECT_EQ(db.AttachmentId(), current());
}

TEST(IBDatabaseTest, DatabaseNameCannotChangeWhileConnected)
{
    tptest::EmbeddedDatabase made;
    // Renaming is refused while connected. After Close the name is only stored and nothing
    // attaches, so the missing file causes no error.
    EXPECT_THROW(made.Db().SetDatabaseName(QStringLiteral("/tmp/other.fdb")), EIBClientError);
    made.Db().Close();
    made.Db().SetDatabaseName(QStringLiteral("/tmp/other.fdb"));
    EXPECT_EQ(made.Db().DatabaseName(), QStringLiteral("/tmp/other.fdb"));
}

TEST(IBDatabaseTest, ServerDatabaseByHostPortAndPath)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    tptest::TempDir dir;
    TIBDatabase db;
    // The host:path form sends the attach over the network to the server instead of to the
    // embedded engine.
    db.SetDatabaseName(server + QLatin1Char(':') + dir.File(QStringLiteral("server.fdb")));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
    db.CreateDatabase();
    // The line is added after CreateDatabase, so only the later Open uses UTF8.
    db.Params() << QStringLiteral("lc_ctype=UTF8");
    TIBTransaction tr;
    db.SetDefaultTransaction(&tr);
    db.Open();
    tr.StartTransaction();
    TIBSQL q;
    q.SetDatabase(&db);
    // mon$remote_protocol is read for this very attachment, and the cast parameter carries the
    // accented text to the server and back.
    q.SetSQL(QStringLiteral("select mon$remote_protocol, cast(:S as varchar(30)) from mon$attachments where mon$attachment_id = current_connection"));
    q.ParamByName(QStringLiteral("S")).SetValue(Hungarian);
    q.ExecQuery();
    // Trimmed in case the column comes back padded with spaces.
    EXPECT_EQ(q.Fields(0).AsString().trimmed(), QStringLiteral("TCPv4"));
    EXPECT_EQ(q.Fields(1).AsString(), Hungarian);
}

} // namespace

TEST(TestDatabases, OnlyTheTestsDatabasesLeaveTheirPagesToTheSystem)
{
    // Opens the file on a fresh connection and returns MON$FORCED_WRITES: 0 when page writes are
    // left to the system, 1 when they are forced.
    const auto forcedWrites = [](const QString &path) {
        tp::TIBDatabase db;
        db.SetDatabaseName(path);
        db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
        tp::TIBTransaction tr;
        tr.SetDefaultDatabase(&db);
        db.SetDefaultTransaction(&tr);
        db.Open();
        tr.StartTransaction();
        tp::TIBSQL q;
        q.SetDatabase(&db);
        q.SetSQL(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE"));
        q.ExecQuery();
        const int value = q.Fields(0).AsInteger();
        tr.Commit();
        return value;
    };
    tptest::EmbeddedDatabase embedded;
    embedded.Db().Close();
    EXPECT_EQ(forcedWrites(embedded.Path()), 0);
    const QString suite = embedded.Dir().File(QStringLiteral("suite.fdb"));
    // Databases made by CreateSuiteDatabase are expected to have forced writes off as well.
    tptest::CreateSuiteDatabase(suite);
    EXPECT_EQ(forcedWrites(suite), 0);
    // A database the programs or the demos make keeps the engine's default.
    const QString program = embedded.Dir().File(QStringLiteral("program.fdb"));
    suitedb::CreateDatabase(program);
    EXPECT_EQ(forcedWrites(program), 1);
}
