#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "support/PrivateServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

const QString Lost = QStringLiteral("Megszakadt a kapcsolat az adatbázissal.\n");

// A database on a server of the test's own, open with a started transaction
// and a statement on it, so the test can take the server away under them.
class IBConnectionLossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tptest::PrivateServer::Available())
            GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
        Server = std::make_unique<tptest::PrivateServer>();
        Db.SetDatabaseName(Server->DatabaseName(Dir.File(QStringLiteral("lost.fdb"))));
        Db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + Server->Password()});
        Db.CreateDatabase();
        Db.Params() << QStringLiteral("lc_ctype=UTF8");
        Db.SetDefaultTransaction(&Tr);
        Db.Open();
        Query.SetDatabase(&Db);
        Query.SetSQL(QStringLiteral("select 'itt' from rdb$database"));
    }

    QString Ask()
    {
        if (!Tr.InTransaction())
            Tr.StartTransaction();
        Query.ExecQuery();
        const QString answer = Query.Fields(0).AsString();
        Tr.Commit();
        return answer;
    }

    // The message of the lost connection the action raises; empty when it raises none.
    static QString LostMessage(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EIBConnectionLost &e) {
            return e.Message();
        }
        return QString();
    }

    tptest::TempDir Dir;
    std::unique_ptr<tptest::PrivateServer> Server;
    TIBDatabase Db;
    TIBTransaction Tr;
    TIBSQL Query;
};

TEST_F(IBConnectionLossTest, AStatementOnAStoppedServerNamesTheLossAndLetsGoOfTheConnection)
{
    Tr.StartTransaction();
    Query.ExecQuery();
    Server->Stop();
    const QString message = LostMessage([this] {
        Query.Close();
        Query.ExecQuery();
    });
    EXPECT_TRUE(message.startsWith(Lost)) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("data"))) << "the engine's own text follows: " << message.toStdString();
    // Nothing of the dead connection is held: no transaction stays active, no handle waits.
    EXPECT_TRUE(Db.Lost());
    EXPECT_FALSE(Db.Connected());
    EXPECT_FALSE(Tr.InTransaction());
    EXPECT_FALSE(Query.Prepared());
    // Still away: the next action says so, in the same words, with the engine's reason.
    const QString again = LostMessage([this] { Ask(); });
    EXPECT_TRUE(again.startsWith(Lost)) << again.toStdString();
    EXPECT_TRUE(again.contains(QLatin1String("Unable to complete network request"))) << again.toStdString();
    // Back: the same objects go on, on a new connection, made as the first one was.
    int connects = 0;
    Db.AfterConnect = [&connects](QObject *) { ++connects; };
    Server->Start();
    EXPECT_EQ(Ask(), "itt");
    EXPECT_FALSE(Db.Lost());
    EXPECT_TRUE(Db.Connected());
    EXPECT_EQ(connects, 1);
}

TEST_F(IBConnectionLossTest, ACommitOnAStoppedServerLeavesNoTransactionBehind)
{
    Tr.StartTransaction();
    Query.ExecQuery();
    Server->Stop();
    EXPECT_TRUE(LostMessage([this] { Tr.Commit(); }).startsWith(Lost));
    EXPECT_FALSE(Tr.InTransaction());
    EXPECT_TRUE(Db.Lost());
    // Closing what is gone raises nothing and forgets it.
    EXPECT_NO_THROW(Db.Close());
    EXPECT_FALSE(Db.Lost());
    Server->Start();
    // A closed connection is not opened by a transaction.
    EXPECT_THROW(Tr.StartTransaction(), EIBClientError);
    EXPECT_FALSE(Tr.InTransaction());
}

TEST_F(IBConnectionLossTest, ClosingAConnectionWhoseServerStoppedRaisesNothing)
{
    Tr.StartTransaction();
    Query.ExecQuery();
    Server->Stop();
    EXPECT_NO_THROW(Db.Close());
    EXPECT_FALSE(Db.Connected());
    EXPECT_FALSE(Tr.InTransaction());
    EXPECT_FALSE(Db.Lost());
}

TEST_F(IBConnectionLossTest, AServerThatWasAwayWhileNobodyAskedIsFoundAgainAtTheNextStart)
{
    EXPECT_EQ(Ask(), "itt");
    Server->Stop();
    Server->Start();
    EXPECT_EQ(Ask(), "itt");
    EXPECT_TRUE(Db.Connected());
}

TEST(IBConnectionLoss, AServerOutOfReachAtTheFirstConnectIsNoLostConnection)
{
    tptest::TempDir dir;
    TIBDatabase db;
    // Nobody listens on port 1.
    db.SetDatabaseName(QStringLiteral("127.0.0.1/1:") + dir.File(QStringLiteral("none.fdb")));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
    try {
        db.Open();
        FAIL() << "connected to nobody";
    } catch (const EIBConnectionLost &e) {
        FAIL() << e.what();
    } catch (const EIBError &e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("Unable to complete network request"))) << e.what();
    }
    EXPECT_FALSE(db.Lost());
}

} // namespace
