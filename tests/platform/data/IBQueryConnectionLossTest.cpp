#include "ItemsDatabase.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "support/PrivateServer.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <utility>

using namespace tp;

namespace {

const QString Lost = QStringLiteral("Megszakadt a kapcsolat az adatbázissal.\n");

QList<int> Ids(TIBQuery &q)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("ID"))->AsInteger();
    return ids;
}

} // namespace

// The server goes while the query's own thread fetches its rows: the state
// afterwards is the one a loss found on one thread leaves.
TEST(IBQueryConnectionLoss, ALossTheFetchFindsIsLetGoOfBeforeTheOpenRaises)
{
    if (!tptest::PrivateServer::Available())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
    tptest::PrivateServer server;
    tptest::TempDir dir;
    TIBDatabase db;
    TIBTransaction tr;
    db.SetDatabaseName(server.DatabaseName(dir.File(QStringLiteral("lost.fdb"))));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + server.Password()});
    db.CreateDatabase();
    db.Params() << QStringLiteral("lc_ctype=UTF8");
    db.SetDefaultTransaction(&tr);
    TIBQuery q;
    q.SetDatabase(&db);
    // Rows that come slowly: the fetch is still under way when the server goes.
    q.SetSQL(tptest::SlowProcedure());
    q.ExecSQL();
    tr.Commit();
    q.SetSQL(QStringLiteral("select ID from SLOW(500, 20)"));
    bool stopped = false;
    QString message;
    try {
        q.OpenWaiting([&] {
            if (!std::exchange(stopped, true))
                server.Stop();
        });
        ADD_FAILURE() << "every row came from a stopped server";
    } catch (const EIBConnectionLost &e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.startsWith(Lost)) << message.toStdString();
    // At once, before the event loop runs: nothing of the dead connection is held.
    EXPECT_TRUE(db.Lost());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(q.Prepared());
    // Back: a transaction starts at once on a new connection, and the query runs on it.
    server.Start();
    tr.StartTransaction();
    q.SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
    q.OpenWaiting([] {});
    EXPECT_EQ(Ids(q), (QList<int>{1, 2}));
    // Nothing of the loss was left for the event loop to do to the new connection.
    QCoreApplication::processEvents();
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(tr.InTransaction());
    EXPECT_TRUE(q.Prepared());
    q.Close();
    q.OpenWaiting([] {});
    EXPECT_EQ(Ids(q), (QList<int>{1, 2}));
    tr.Commit();
}
