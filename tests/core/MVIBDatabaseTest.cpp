#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/TempDir.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace tp;

namespace {

QString MakeDatabase(const tptest::TempDir &dir)
{
    const QString path = dir.File(QStringLiteral("conn.fdb"));
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
    db.CreateDatabase();
    return path;
}

// Answers the version question itself and counts how often it was asked.
class CountingDatabase : public TMVIBDatabase {
public:
    explicit CountingDatabase(QString version) : FVersion(std::move(version)) {}
    int Fetches = 0;

protected:
    QString FetchServerVersion() override
    {
        ++Fetches;
        return FVersion;
    }

private:
    QString FVersion;
};

QString ConnectionCharset(TIBDatabase &db)
{
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("select cs.rdb$character_set_name from mon$attachments a "
                            "join rdb$character_sets cs on cs.rdb$character_set_id = a.mon$character_set_id "
                            "where a.mon$attachment_id = current_connection"));
    q.ExecQuery();
    QString cs = q.Fields(0).AsString().trimmed();
    tr.Commit();
    return cs;
}

} // namespace

TEST(MVIBDatabase, LocalEngineIsFirebird3AndGetsDialect3AndUtf8)
{
    tptest::TempDir dir;
    TMVIBDatabase db;
    db.SetDatabaseName(MakeDatabase(dir));
    db.SetSQLDialect(1);
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey")
                << QStringLiteral("LC_CTYPE");
    db.Open();
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(db.ServerVersion().contains("V3.0")) << db.ServerVersion().toStdString();
    EXPECT_TRUE(db.IsFB3());
    EXPECT_EQ(db.SQLDialect(), 3);
    // The bare "lc_ctype" line went; the hidden parameter came with its Firebird 3 value.
    EXPECT_FALSE(db.Params().contains(QStringLiteral("LC_CTYPE")));
    EXPECT_TRUE(db.Params().contains(QStringLiteral("lc_ctype=UTF8")));
    EXPECT_EQ(ConnectionCharset(db), "UTF8");
}

TEST(MVIBDatabase, OtherServerGenerationsKeepTheDialectAndGetTheOtherValue)
{
    struct Case { const char *version; bool fb3; int dialect; const char *line; const char *charset; } cases[] = {
        {"WI-V2.5.9.27139 Firebird 2.5", false, 1, "lc_ctype=WIN1250", "WIN1250"},
        {"LI-V4.0.2.2816 Firebird 4.0", false, 1, "lc_ctype=WIN1250", "WIN1250"},
        {"LI-V3.0.11.33637 Firebird 3.0", true, 3, "lc_ctype=UTF8", "UTF8"},
    };
    tptest::TempDir dir;
    const QString path = MakeDatabase(dir);
    for (const Case &c : cases) {
        CountingDatabase db{QString::fromLatin1(c.version)};
        db.SetDatabaseName(path);
        db.SetSQLDialect(1);
        db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
        db.Open();
        EXPECT_EQ(db.IsFB3(), c.fb3) << c.version;
        EXPECT_EQ(db.SQLDialect(), c.dialect) << c.version;
        EXPECT_TRUE(db.Params().contains(QString::fromLatin1(c.line))) << c.version;
        EXPECT_EQ(ConnectionCharset(db), c.charset) << c.version;
        // A second connect does not ask the service manager again.
        db.Close();
        db.Open();
        EXPECT_EQ(db.Fetches, 1) << c.version;
    }
}

TEST(MVIBDatabase, AsksTheServerNamedBeforeTheColon)
{
    // Nothing listens on port 1: asking that server fails, where the local engine would answer.
    TMVIBDatabase db;
    db.SetDatabaseName(QStringLiteral("127.0.0.1/1:/nowhere/x.fdb"));
    EXPECT_THROW(db.ServerVersion(), EIBError);
    EXPECT_THROW(db.Open(), EIBError);
    EXPECT_FALSE(db.Connected());
}

// As the login's background connect does it: the copy is opened on a thread of
// its own, and the connection takes it over on its own thread.
TEST(MVIBDatabase, ACopyOpenedOnAnotherThreadIsTakenOverWithWhatItsConnectLeft)
{
    tptest::TempDir dir;
    TMVIBDatabase db;
    db.SetDatabaseName(MakeDatabase(dir));
    db.SetSQLDialect(1);
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
    QObject *sender = nullptr;
    bool onItsThread = false;
    db.AfterConnect = [&](QObject *from) {
        sender = from;
        onItsThread = QThread::currentThread() == db.thread();
    };
    const std::unique_ptr<TIBDatabase> copy = db.CreateCopy();
    EXPECT_STREQ(copy->metaObject()->className(), "tp::TMVIBDatabase");
    EXPECT_EQ(copy->DatabaseName(), db.DatabaseName());
    EXPECT_FALSE(copy->AfterConnect);
    std::thread([&copy] { copy->Open(); }).join();
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(sender, nullptr);

    db.TakeOver(*copy);
    EXPECT_TRUE(db.Connected());
    EXPECT_FALSE(copy->Connected());
    EXPECT_EQ(sender, &db);
    EXPECT_TRUE(onItsThread);
    EXPECT_TRUE(db.IsFB3());
    EXPECT_EQ(db.SQLDialect(), 3);
    EXPECT_TRUE(db.Params().contains(QStringLiteral("lc_ctype=UTF8")));
    EXPECT_EQ(ConnectionCharset(db), "UTF8");
    EXPECT_THROW(db.TakeOver(*copy), EIBClientError);
}
