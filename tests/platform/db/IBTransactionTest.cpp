/*
 * Checks TIBTransaction against an embedded database whose table T starts with the row (1, 'a').
 * Each test builds its own transaction on the fixture's database with NewTransaction, runs
 * statements in it with Run, and checks rows with Count. The tests cover how the parameter list is
 * read, lock waits, what an active transaction does when destroyed, when BeforeEnd fires, and the
 * messages for calls made in the wrong state.
 */
#include "support/EmbeddedDatabase.h"

#include "tallyport/platform/db/IBError.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

class IBTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Exec(QStringLiteral("create table T (ID integer not null primary key, NAME varchar(20))"));
        db.Exec(QStringLiteral("insert into T values (1, 'a')"));
    }

    // Runs `sql` in `tr`, which must be active.
    void Run(TIBTransaction &tr, const QString &sql)
    {
        TIBSQL q;
        q.SetDatabase(&db.Db());
        q.SetTransaction(&tr);
        q.SetSQL(sql);
        q.ExecQuery();
    }

    // The returned transaction is configured but not started. Parameters are only checked at
    // StartTransaction, which is why an unknown one fails there and not in SetParams.
    std::unique_ptr<TIBTransaction> NewTransaction(const QStringList &params)
    {
        auto tr = std::make_unique<TIBTransaction>();
        tr->SetDefaultDatabase(&db.Db());
        tr->SetParams(params);
        return tr;
    }

    // The condition is appended after "where " unchanged, so it must be a complete SQL condition
    // such as "ID = 2".
    int Count(const QString &where)
    {
        return db.Value(QStringLiteral("select count(*) from T where ") + where).AsInteger();
    }

    tptest::EmbeddedDatabase db;
};

TEST_F(IBTransactionTest, ReadOnlyParameterMakesWritesFail)
{
    auto tr = NewTransaction({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                              QStringLiteral("read")});
    tr->StartTransaction();
    EXPECT_THROW(Run(*tr, QStringLiteral("insert into T values (2, 'b')")), EIBError);
    tr->Rollback();

    // Parameter names are matched in any case and with or without the isc_tpb_ prefix. SetParams
    // after Rollback replaces the earlier list, so "Write" now lets the same insert commit.
    tr->SetParams({QStringLiteral("READ_COMMITTED"), QStringLiteral("isc_tpb_rec_version"), QStringLiteral("Write")});
    tr->StartTransaction();
    Run(*tr, QStringLiteral("insert into T values (2, 'b')"));
    tr->Commit();
    EXPECT_EQ(Count(QStringLiteral("ID = 2")), 1);
}

// Both transactions use nowait, so the second one's update of a row the first changed but did not
// commit fails at once. The 5000 ms bound would catch a wait for the lock instead.
TEST_F(IBTransactionTest, NoWaitFailsAtOnceOnALockConflict)
{
    auto first = NewTransaction({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    auto second = NewTransaction({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    first->StartTransaction();
    second->StartTransaction();
    Run(*first, QStringLiteral("update T set NAME = 'x' where ID = 1"));
    QElapsedTimer clock;
    clock.start();
    try {
        Run(*second, QStringLiteral("update T set NAME = 'y' where ID = 1"));
        FAIL() << "no update conflict";
    } catch (const EIBError &e) {
        EXPECT_EQ(e.IBErrorCode(), 335544336) << e.what(); // deadlock: update conflicts with concurrent update
        EXPECT_EQ(e.SQLCode(), -913);
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(IBTransactionTest, UnknownParameterIsRefused)
{
    auto tr = NewTransaction({QStringLiteral("read_committed"), QStringLiteral("no_such_thing")});
    try {
        tr->StartTransaction();
        FAIL() << "no error";
    } catch (const EIBClientError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TPB Constant (no_such_thing) is unknown"));
    }
    // A failed start leaves the transaction inactive.
    EXPECT_FALSE(tr->InTransaction());
}

// Destroying an active transaction ends it by its default action. With none set, row 2 is kept, so
// the default commits. TARollback loses row 3, and TACommitRetaining keeps row 4.
TEST_F(IBTransactionTest, DefaultActionDecidesWhenFreedWhileActive)
{
    auto committing = NewTransaction({});
    committing->StartTransaction();
    Run(*committing, QStringLiteral("insert into T values (2, 'kept')"));
    committing.reset();
    EXPECT_EQ(Count(QStringLiteral("ID = 2")), 1);

    auto rollingBack = NewTransaction({});
    rollingBack->SetDefaultAction(TTransactionAction::TARollback);
    rollingBack->StartTransaction();
    Run(*rollingBack, QStringLiteral("insert into T values (3, 'lost')"));
    rollingBack.reset();
    EXPECT_EQ(Count(QStringLiteral("ID = 3")), 0);

    auto retaining = NewTransaction({});
    retaining->SetDefaultAction(TTransactionAction::TACommitRetaining);
    retaining->StartTransaction();
    Run(*retaining, QStringLiteral("insert into T values (4, 'kept')"));
    retaining.reset();
    EXPECT_EQ(Count(QStringLiteral("ID = 4")), 1);
}

// The handler checks that BeforeEnd arrives while the transaction is still running. The retaining
// calls keep it Active and send nothing, so the count only rises on Commit and on Rollback.
TEST_F(IBTransactionTest, BeforeEndIsSentOnlyWhenTheTransactionEnds)
{
    auto tr = NewTransaction({});
    int ends = 0;
    QObject::connect(tr.get(), &TIBTransaction::BeforeEnd, [&] {
        EXPECT_TRUE(tr->InTransaction());
        ++ends;
    });
    tr->StartTransaction();
    tr->CommitRetaining();
    tr->RollbackRetaining();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(tr->Active());
    tr->Commit();
    EXPECT_EQ(ends, 1);
    tr->StartTransaction();
    tr->Rollback();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(tr->Active());
}

TEST_F(IBTransactionTest, RetainingCommitMakesWorkPermanent)
{
    auto tr = NewTransaction({});
    tr->StartTransaction();
    Run(*tr, QStringLiteral("insert into T values (5, 'r')"));
    tr->CommitRetaining();
    // After CommitRetaining, Rollback can only undo later work, so row 5 remains.
    tr->Rollback();
    EXPECT_EQ(Count(QStringLiteral("ID = 5")), 1);
}

TEST_F(IBTransactionTest, StateErrors)
{
    // Returns the EIBClientError message, or "no error" if nothing is thrown, so each state check
    // is a single string compare.
    auto message = [](auto action) {
        try {
            action();
        } catch (const EIBClientError &e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    auto tr = NewTransaction({});
    EXPECT_EQ(message([&] { tr->Commit(); }), QStringLiteral("Transaction is not active"));
    tr->StartTransaction();
    EXPECT_EQ(message([&] { tr->StartTransaction(); }), QStringLiteral("Transaction is active"));
    TIBTransaction alone;
    EXPECT_EQ(message([&] { alone.StartTransaction(); }), QStringLiteral("Database not assigned"));
    TIBDatabase closed;
    alone.SetDefaultDatabase(&closed);
    // A database that is assigned but never opened gives a different message from a missing one.
    EXPECT_EQ(message([&] { alone.StartTransaction(); }), QStringLiteral("Cannot perform operation -- DB is not open"));
}

} // namespace
