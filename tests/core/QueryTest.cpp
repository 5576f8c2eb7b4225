/*
 * Tests TQuery::GetValue, which runs SQL given as lines and returns the first column of the first
 * row, or the default when there is none. The first argument must be a database or a transaction.
 * When it is null, the default database set by InitDatabase is used instead. An optional callback
 * fills named parameters before the query runs. With a database, GetValue uses a read-only
 * transaction of its own. With a transaction, it ends that transaction only if it started it
 * itself. InitDatabase sets process-wide state, so a test that sets it clears it again.
 */
#include "FrameworkDatabase.h"

#include "tallyport/core/Query.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tp;
using tptest::ErrorOf;

namespace {

TEST(Query, NeedsADatabaseOrATransaction)
{
    // Clears any default database so the null argument has nothing to fall back on.
    TQuery::InitDatabase(nullptr);
    // No connection and no default database; the message text is checked exactly.
    EXPECT_EQ(ErrorOf([] { TQuery::GetValue(nullptr, {"select 1 from RDB$DATABASE"}, nullptr, QString()); }),
              "Adatbázis vagy tranzakció átadása szükséges!");
    QObject other;
    // Any other QObject is refused with a longer message.
    EXPECT_EQ(ErrorOf([&] { TQuery::GetValue(&other, {"select 1 from RDB$DATABASE"}, nullptr, QString()); }),
              "Érvénytelen típus! Adatbázis vagy tranzakció átadása szükséges!");
}

TEST(Query, GivesTheFirstColumnTrimmedOrTheDefault)
{
    tptest::FrameworkDatabase fdb;
    // Case 4 selects two columns over several rows ordered by ID, and only the first column of the
    // first row, x, is returned.
    struct Case { std::initializer_list<TSQLData> sql; int id; const char *expected; } cases[] = {
        {{"select NOTE", "from ITEMS", "where ID = :ID"}, 1, "A"},
        {{"select NOTE", "from ITEMS", "where ID = :ID"}, 2, "def"},
        {{"select NOTE", "from ITEMS", "where ID = :ID"}, 3, "def"},
        {{"select NEV, ID", "from ITEMS", "where ID >= :ID", "order by ID"}, 1, "x"},
        // An empty line is left out; a blank one stays, as every line is taken untrimmed.
        {{"select 'a", "", "b' || cast(:ID as varchar(5)) from RDB$DATABASE"}, 1, "a\nb1"},
        {{"select 'a", "  ", "b' || cast(:ID as varchar(5)) from RDB$DATABASE"}, 1, "a\n  \nb1"},
    };
    for (const Case &c : cases) {
        // The callback gets a lookup by parameter name, and ID is set in every case.
        const QString value = TQuery::GetValue(
            &fdb.Db(), c.sql, [&](const TParamLookup &params) { params(QStringLiteral("ID")).SetValue(c.id); },
            QStringLiteral("def"));
        EXPECT_EQ(value, QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST(Query, TheDefaultDatabaseServesCallsWithoutOne)
{
    tptest::FrameworkDatabase fdb;
    TQuery::InitDatabase(&fdb.Db());
    EXPECT_EQ(TQuery::GetValue(nullptr, {"select NEV from ITEMS where ID = 2"}, nullptr, QString()), "y");
    // Clear the global default so later tests see none.
    TQuery::InitDatabase(nullptr);
}

TEST(Query, OwnTransactionIsReadOnly)
{
    tptest::FrameworkDatabase fdb;
    // The own transaction is read-only, so the update fails and the row keeps its old value.
    EXPECT_THROW(TQuery::GetValue(&fdb.Db(), {"update ITEMS set NEV = 'z' where ID = 1 returning NEV"}, nullptr, {}),
                 EIBError);
    EXPECT_EQ(fdb.Value(QStringLiteral("select NEV from ITEMS where ID = 1")), "x");
}

TEST(Query, CallersTransactionIsEndedOnlyWhenStartedHere)
{
    tptest::FrameworkDatabase fdb;
    const std::initializer_list<TSQLData> insertAndRead = {
        "execute block returns (N integer) as begin",
        "insert into ITEMS values (7, 'q', null);",
        "N = (select count(*) from ITEMS); suspend; end"};
    const std::initializer_list<TSQLData> insertAndFail = {
        "execute block returns (N integer) as begin",
        "insert into ITEMS values (8, 'q', null);",
        "N = 1 / 0; suspend; end"};
    // An inactive caller's transaction is started and committed, so the insert survives the
    // rollback (3 rows). An already active one stays active, and the rollback undoes the insert
    // (2). After a failure, a transaction started here is ended and the insert is not kept.
    struct Case { bool active; bool fails; bool activeAfter; const char *rowsAfterRollback; } cases[] = {
        {false, false, false, "3"},
        {true, false, true, "2"},
        {false, true, false, "2"},
        {true, true, true, "2"},
    };
    for (const Case &c : cases) {
        // Removes rows left by the previous case.
        fdb.Exec(QStringLiteral("delete from ITEMS where ID >= 7"));
        TIBTransaction tr;
        tr.SetDefaultDatabase(&fdb.Db());
        if (c.active)
            tr.StartTransaction();
        Screen().SetCursor(crHourGlass);
        if (c.fails)
            EXPECT_THROW(TQuery::GetValue(&tr, insertAndFail, nullptr, {}), EIBError);
        else
            EXPECT_EQ(TQuery::GetValue(&tr, insertAndRead, nullptr, {}), "3");
        // GetValue leaves the screen cursor as it found it, also when it throws.
        EXPECT_EQ(Screen().Cursor(), crHourGlass);
        Screen().SetCursor(crDefault);
        EXPECT_EQ(tr.Active(), c.activeAfter) << c.active << c.fails;
        if (tr.Active())
            tr.Rollback();
        EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from ITEMS")), QString::fromLatin1(c.rowsAfterRollback))
            << c.active << c.fails;
    }
}

} // namespace
