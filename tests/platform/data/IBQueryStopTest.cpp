#include "ItemsDatabase.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/ErrorOf.h"
#include "support/Server.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace tp;
using tptest::ErrorOf;

namespace {

const QString Stopped = QStringLiteral("The transaction ended before every row was fetched");

// Busy on the server for 20 s or more before the first row: the plain one
// works towards its first row while the client fetches it, the sorted one
// reads both rows while the client library waits for the answer to the
// execute it sent along with the first fetch.
const QString Plain = QStringLiteral("select ID from SLOW(2, 30000)");
const QString Sorted = QStringLiteral("select ID from SLOW(2, 10000) order by ID desc");

// A database made for the test: a file the embedded engine opens, or the same
// kind of file on the loopback server. It has SLOW and the table NOTES (N).
class StopDatabase {
public:
    explicit StopDatabase(const QString &server)
    {
        const QString file = Dir.File(QStringLiteral("stop.fdb"));
        Db.SetDatabaseName(server.isEmpty() ? file : server + QLatin1Char(':') + file);
        Db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
        Db.CreateDatabase();
        Db.Params() << QStringLiteral("lc_ctype=UTF8");
        Db.SetDefaultTransaction(&Tr);
        Tr.SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        Db.Open();
        suitedb::Run(Db, tptest::SlowProcedure());
        suitedb::Run(Db, QStringLiteral("create table NOTES (N integer)"));
    }

    // Adds the note `n` in `transaction`, uncommitted.
    void Note(TIBTransaction &transaction, int n)
    {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TIBSQL insert;
        insert.SetDatabase(&Db);
        insert.SetTransaction(&transaction);
        insert.SetSQL(QStringLiteral("insert into NOTES values (%1)").arg(n));
        insert.ExecQuery();
    }

    // The committed notes, in order.
    QString Notes()
    {
        return suitedb::SelectValue(Db, QStringLiteral("select list(N, ',') from (select N from NOTES order by N)"))
            .AsString();
    }

    tptest::TempDir Dir;
    TIBDatabase Db;
    TIBTransaction Tr;
};

QList<int> Ids(TIBQuery &q)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("ID"))->AsInteger();
    return ids;
}

// The query's statement is at work on the server (the plain or the sorted
// one) when the user gives up, the query's transaction is committed, its
// connection closed or the query destroyed: the wait ends within a moment, the
// statement stops on the server (the connection's next statement runs at once,
// where it would queue behind it), and nothing else of the connection is lost:
// neither the work done before in the query's own transaction, nor that of
// another transaction.
void CheckStops(StopDatabase &d, const QStringList &statements, qint64 within)
{
    TIBTransaction other;
    other.SetDefaultDatabase(&d.Db);
    auto q = std::make_unique<TIBQuery>();
    const struct {
        const char *what;
        std::function<void()> stop;
        QString error;
    } stops[] = {
        {"giving up", [] { throw EAbort(QStringLiteral("Konvertálás megszakítva!")); },
         QStringLiteral("Konvertálás megszakítva!")},
        {"commit", [&d] { d.Tr.Commit(); }, Stopped},
        {"closing the connection", [&d] { d.Db.Close(); }, Stopped},
        // OpenWaiting returns without touching it.
        {"destroying the query", [&q] { q.reset(); }, QString()},
    };
    int note = 0;
    for (const QString &sql : statements) {
        for (const auto &s : stops) {
            const std::string name = sql.toStdString() + ", " + s.what;
            if (!q)
                q = std::make_unique<TIBQuery>();
            q->SetDatabase(&d.Db);
            // Work of the query's own transaction, and of another one.
            const int own = ++note;
            const int others = 100 + own;
            d.Note(d.Tr, own);
            d.Note(other, others);
            q->SetSQL(sql);
            const QPointer<TIBQuery> fetching = q.get();
            QElapsedTimer running;
            QElapsedTimer stopping;
            const QString error = ErrorOf([&] {
                fetching->OpenWaiting([&] {
                    if (!running.isValid()) {
                        running.start();
                    } else if (running.elapsed() >= 300 && !stopping.isValid()) {
                        stopping.start();
                        s.stop();
                    }
                });
            });
            EXPECT_EQ(error, s.error) << name;
            EXPECT_LT(stopping.elapsed(), within) << name;
            EXPECT_TRUE(!fetching || !fetching->Active()) << name;
            if (!q)
                q = std::make_unique<TIBQuery>();
            q->SetDatabase(&d.Db);
            // The connection's next statement runs at once.
            QElapsedTimer next;
            next.start();
            q->SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
            q->OpenWaiting([] {});
            EXPECT_LT(next.elapsed(), 3000) << name;
            EXPECT_EQ(Ids(*q), (QList<int>{1, 2})) << name;
            q->Close();
            // Both transactions' work is there: kept by the commit and the
            // close, and still open to commit after the other stops.
            if (d.Tr.InTransaction())
                d.Tr.Commit();
            if (other.InTransaction())
                other.Commit();
            const QStringList notes = d.Notes().split(QLatin1Char(','));
            EXPECT_TRUE(notes.contains(QString::number(own))) << name << ": " << d.Notes().toStdString();
            EXPECT_TRUE(notes.contains(QString::number(others))) << name << ": " << d.Notes().toStdString();
        }
    }
}

} // namespace

TEST(IBQueryStop, AStopEndsTheWaitAtOnceAndKeepsTheWorkOfTheConnectionEmbedded)
{
    StopDatabase d{QString()};
    CheckStops(d, {Plain, Sorted}, 3000);
}

TEST(IBQueryStop, AStopEndsTheWaitAtOnceAndKeepsTheWorkOfTheConnectionOverAServer)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    StopDatabase d(tptest::ServerAddress());
    CheckStops(d, {Plain, Sorted}, 3000);
}

// A user who may not delete from MON$STATEMENTS cannot have the sorted
// statement cancelled through another connection: the stop waits for the
// statement's end, and then everything goes on as after any stop.
TEST(IBQueryStop, WithoutTheRightToCancelThroughAnotherConnectionAStopWaitsForTheStatementsEnd)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    StopDatabase d(tptest::ServerAddress());
    // A user of the test server's own, of this test only.
    const QString user = QStringLiteral("TPSTOP%1").arg(QCoreApplication::applicationPid());
    suitedb::Run(d.Db, QStringLiteral("create user %1 password 'plain1'").arg(user));
    const TScopeGuard dropped([&] {
        d.Db.Close();
        d.Db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
        d.Db.Open();
        suitedb::Run(d.Db, QStringLiteral("drop user %1").arg(user));
    });
    suitedb::Run(d.Db, QStringLiteral("grant execute on procedure SLOW to %1").arg(user));
    suitedb::Run(d.Db, QStringLiteral("grant all on NOTES to %1").arg(user));
    d.Db.Close();
    d.Db.SetParams({QStringLiteral("user_name=") + user, QStringLiteral("password=plain1"),
                    QStringLiteral("lc_ctype=UTF8")});
    d.Db.Open();
    CheckStops(d, {QStringLiteral("select ID from SLOW(2, 1000) order by ID desc")}, 10000);
}

// A program on the library gets a termination signal while its query's sorted
// statement is at work on a server: the query gives up as the export run does
// (its waiting handler raises), and the program is free to end within a
// moment, although its connection to cancel the statement through is made
// after the signal.
TP_CHILD_ENTRY(SortedFetchUntilTermination)
{
    TIBDatabase db;
    TIBTransaction tr;
    db.SetDatabaseName(arguments.value(0));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + arguments.value(1)});
    db.SetDefaultTransaction(&tr);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetSQL(Sorted);
    QElapsedTimer stopping;
    bool told = false;
    const QString error = ErrorOf([&] {
        q.OpenWaiting([&] {
            if (!stopping.isValid() && TerminationRequested()) {
                stopping.start();
                throw EAbort(QStringLiteral("Konvertálás megszakítva!"));
            }
            if (!std::exchange(told, true))
                tptest::Tell("fetching");
        });
    });
    if (error != QStringLiteral("Konvertálás megszakítva!"))
        return 2;
    tptest::Tell(stopping.elapsed() < 3000 ? "stopped" : "stopped late");
    return 0;
}

TEST(IBQueryStop, ATerminationSignalStopsASortedStatementOnAServerAtOnce)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const StopDatabase d(tptest::ServerAddress());
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("SortedFetchUntilTermination"),
                                                      {d.Db.DatabaseName(), tptest::SysdbaPassword()}));
    ASSERT_TRUE(child.Says("fetching")) << child.Output().constData();
    // Well into the statement's work on the server.
    QThread::msleep(300);
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.Says("stopped")) << child.Output().constData();
    EXPECT_EQ(child.Ended(), 0);
}
