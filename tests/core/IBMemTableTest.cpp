/*
 * Checks TIBMemTable, a dataset that loads every row of its select into memory through its own
 * transaction. It writes edits, inserts and deletes back through separate statements and reads
 * single rows again through a refresh statement. Each test runs against a fresh embedded database
 * built by PlacesDatabase. The fixture wires the table to that database and to a read-committed
 * nowait transaction, and defines its fields from the select before any test opens it. Results are
 * read back through the database's committed view (Places.Value, Name) rather than through the
 * table, and most tests end by checking that no transaction was left open.
 */
#include "tallyport/core/IBMemTable.h"
#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/EmbeddedDatabase.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tp;
using tptest::ErrorOf;

namespace {

// A fresh embedded database with the table PLACES (key AUTINC) of four rows,
// three of them in group 2, and a procedure that inserts a row under a key
// of its own (100 + the next generator value) and returns that key.
class PlacesDatabase {
public:
    PlacesDatabase() : FBase(QStringLiteral("places.fdb"))
    {
        // The tables under test bring their own transactions.
        FBase.Db().SetDefaultTransaction(nullptr);
        // AUTINC is the primary key the write statements use to find one row. BIG holds a value
        // beyond 32 bits, and AMOUNT is a numeric(15,2) column read as currency.
        Exec(QStringLiteral("create table PLACES (AUTINC bigint not null primary key, NEV varchar(30), "
                            "GRP integer, BIG bigint, AMOUNT numeric(15,2))"));
        Exec(QStringLiteral("create generator GEN_PLACES"));
        // The generator starts unused, so the first call returns key 101, as the insert-procedure
        // test expects.
        Exec(QStringLiteral("create procedure INS_PLACE (NEV varchar(30), GRP integer) returns (AUTINC bigint) as "
                            "begin AUTINC = gen_id(GEN_PLACES, 1) + 100; "
                            "insert into PLACES (AUTINC, NEV, GRP) values (:AUTINC, :NEV, :GRP); end"));
        // Row 1 carries a BIG beyond 32 bits. Rows 2 to 4 form group 2, the three-row set that the
        // too-many-rows cases hit, and row 2 has a null AMOUNT.
        Exec(QStringLiteral("insert into PLACES values (1, 'Egy', 1, 5000000000, 1.5)"));
        Exec(QStringLiteral("insert into PLACES values (2, 'Kettő', 2, -1, null)"));
        Exec(QStringLiteral("insert into PLACES values (3, 'Három', 2, null, 0.25)"));
        Exec(QStringLiteral("insert into PLACES values (4, 'Négy', 2, 0, 4)"));
    }

    TIBDatabase &Db() { return FBase.Db(); }
    void Exec(const QString &sql) { FBase.Exec(sql); }
    // The committed value of a one-value select; Null when there is no row.
    Variant Value(const QString &sql)
    {
        const Variant value = FBase.Value(sql);
        return value.IsEmpty() ? Variant::Null() : value;
    }

private:
    tptest::EmbeddedDatabase FBase;
};

class IBMemTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tr.SetDefaultDatabase(&Places.Db());
        // With read_committed and rec_version each statement sees committed data, and nowait makes
        // a lock conflict fail at once instead of waiting.
        Tr.SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        Table.SetDatabase(&Places.Db());
        Table.SetTransaction(&Tr);
        Table.SetSelectSQL(QStringLiteral("select * from PLACES order by AUTINC"));
        // Fields are defined once from the select's columns. A test that changes the select to
        // another column list must call CreateOwnFieldDefs again.
        Table.CreateOwnFieldDefs();
    }

    // Walks the whole table from the first row and leaves the cursor at Eof, so callers reposition
    // afterwards.
    QList<qint64> Keys()
    {
        QList<qint64> keys;
        for (Table.First(); !Table.Eof(); Table.Next())
            keys << Table.FieldByName(QStringLiteral("AUTINC"))->AsLargeInt();
        return keys;
    }

    // Reads through the database, not the table, so it shows only what was committed.
    QString Name(int key)
    {
        return Places.Value(QStringLiteral("select NEV from PLACES where AUTINC = %1").arg(key)).AsString();
    }

    TField *F(const char *name) { return Table.FieldByName(QString::fromLatin1(name)); }

    // Places is declared first, so the database exists before Tr and Table are built and SetUp
    // wires them. Destruction runs in the reverse order.
    PlacesDatabase Places;
    TIBTransaction Tr;
    TIBMemTable Table;
};

TEST_F(IBMemTableTest, OpeningLoadsEveryRowWithItsValues)
{
    // Loading reads all four rows, with BIG as ftLargeint and AMOUNT 1.5 as raw currency 15000.
    // The default auto-commit ends the self-started transaction after the load.
    Table.Open();
    EXPECT_EQ(Keys(), (QList<qint64>{1, 2, 3, 4}));
    Table.First();
    EXPECT_EQ(F("BIG")->AsLargeInt(), 5000000000LL);
    EXPECT_EQ(F("BIG")->DataType(), TFieldType::ftLargeint);
    EXPECT_EQ(F("AMOUNT")->AsCurrency(), Currency::FromRaw(15000));
    Table.Next();
    EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Kettő"));
    EXPECT_TRUE(F("AMOUNT")->IsNull());
    EXPECT_FALSE(Tr.InTransaction());
    EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
}

TEST_F(IBMemTableTest, ReloadReturnsToTheRowOfItsKey)
{
    struct Case {
        const char *keyFields;
        qint64 expected;
    };
    // AUTINC alone, and NEV and GRP written with spaces around a semicolon, both bring the cursor
    // back to row 3 after the reload. An empty key list returns to the first row.
    for (const Case &c : {Case{"AUTINC", 3}, Case{" NEV ; GRP ", 3}, Case{"", 1}}) {
        SCOPED_TRACE(c.keyFields);
        Table.SetKeyFields(QString::fromLatin1(c.keyFields));
        Table.Open();
        Table.SetRecNo(3);
        // Changes the database between open and refresh. The check after the loop then proves that
        // a reopen reads the new BIG value of 77.
        Places.Exec(QStringLiteral("update PLACES set BIG = 77 where AUTINC = 3"));
        Table.Refresh();
        EXPECT_EQ(F("AUTINC")->AsLargeInt(), c.expected);
        EXPECT_EQ(Table.RecordCount(), 4);
        Table.Close();
    }
    Table.Open();
    Table.SetRecNo(3);
    EXPECT_EQ(F("BIG")->AsInteger(), 77);
}

TEST_F(IBMemTableTest, ParameterObjectsFeedTheSelect)
{
    Table.SetSelectSQL(QStringLiteral("select * from PLACES where GRP = :GRP or NEV = :NEV order by AUTINC"));
    // Parameter names match regardless of case, and the object made here is the one at index 0.
    Table.ParamByName(QStringLiteral("grp")).SetAsInteger(2);
    EXPECT_EQ(&Table.ParamByName(QStringLiteral("GRP")), &Table.ParamByIndex(0));
    Table.Open();
    // NEV has no parameter object: sent as NULL.
    EXPECT_EQ(Keys(), (QList<qint64>{2, 3, 4}));
    Table.ParamByName(QStringLiteral("NEV")).SetAsString(QStringLiteral("Egy"));
    // Once NEV has a value, row 1 matches as well.
    Table.Refresh();
    EXPECT_EQ(Keys(), (QList<qint64>{1, 2, 3, 4}));
    // Closing drops the parameter objects.
    Table.Close();
    EXPECT_EQ(Table.ParamCount(), 0);
    Table.Open();
    // Both parameters are now sent as NULL, and a comparison with NULL matches no row.
    EXPECT_EQ(Table.RecordCount(), 0);
}

TEST_F(IBMemTableTest, OneShotParameterChecks)
{
    Table.SetSelectSQL(QStringLiteral("select * from PLACES where GRP = :GRP or NEV = :NEV order by AUTINC"));
    struct Case {
        const char *name;
        bool allModes;
        bool missing;
        const char *param;
        const char *message;
    };
    // With all modes on, an object that names no statement parameter is refused. With missing on,
    // a statement parameter without an object is refused. With both on, the missing one reported
    // is NEV, since GRP has an object. The cases expecting an empty message are those where Open
    // succeeds.
    const Case cases[] = {
        {"unknown object, all modes", true, false, "NOSUCH", "Érvénytelen paraméter: NOSUCH"},
        {"unknown object, no switch", false, false, "NOSUCH", ""},
        {"missing statement parameter", false, true, "GRP", "A paraméter hiányzik: GRP"},
        {"missing with all modes", true, true, "GRP", "A paraméter hiányzik: NEV"},
        {"missing, no switch", false, false, "GRP", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closing drops the previous case's objects, so each case has only the one object made on
        // the next line.
        Table.Close();
        Table.ParamByName(QString::fromLatin1(c.param)).SetAsInteger(2);
        Table.SetParamCheckAllModes(c.allModes);
        Table.SetParamCheckMissing(c.missing);
        EXPECT_EQ(ErrorOf([&] { Table.Open(); }), QString::fromUtf8(c.message));
        // The switches hold for one check only.
        EXPECT_FALSE(Table.ParamCheckAllModes());
        EXPECT_FALSE(Table.ParamCheckMissing());
        // Whether or not the check fails, the table ends active, with controls enabled and no
        // transaction left open.
        EXPECT_FALSE(Tr.InTransaction());
        EXPECT_TRUE(Table.Active());
        EXPECT_FALSE(Table.ControlsDisabled());
        EXPECT_FALSE(Table.SelfUpdating());
    }
}

TEST_F(IBMemTableTest, AutoCommitDecidesWhetherALoadEndsTheTransaction)
{
    struct Case {
        TAutoCommit rule;
        bool activeBefore;
        bool activeAfter;
    };
    // acCommitSelfStarted commits only a transaction the load started itself, so a caller's open
    // transaction survives. acCommit ends it either way, while acRetaining and acNone leave a
    // self-started one open.
    const Case cases[] = {
        {TAutoCommit::acCommitSelfStarted, true, true},
        {TAutoCommit::acCommitSelfStarted, false, false},
        {TAutoCommit::acCommit, true, false},
        {TAutoCommit::acCommit, false, false},
        {TAutoCommit::acRetaining, false, true},
        {TAutoCommit::acNone, false, true},
    };
    for (const Case &c : cases) {
        // The trace label is the rule number times ten plus whether a transaction was already
        // open.
        SCOPED_TRACE(static_cast<int>(c.rule) * 10 + c.activeBefore);
        Table.Close();
        // Retaining and none leave a transaction behind, so each case starts by committing it.
        if (Tr.InTransaction())
            Tr.Commit();
        Table.SetAutoCommit(c.rule);
        if (c.activeBefore)
            Tr.StartTransaction();
        Table.Open();
        EXPECT_EQ(Table.RecordCount(), 4);
        EXPECT_EQ(Tr.InTransaction(), c.activeAfter);
    }
}

TEST_F(IBMemTableTest, PostInACallersTransactionCommitsOnlyByRule)
{
    Table.SetModifySQL(QStringLiteral("update PLACES set NEV = :NEV where AUTINC = :OLD_AUTINC"));
    // In a transaction the caller started, a post under acCommitSelfStarted leaves it open and
    // uncommitted, so the rollback restores row 1's name. Under acCommit the post commits it.
    for (TAutoCommit rule : {TAutoCommit::acCommitSelfStarted, TAutoCommit::acCommit}) {
        SCOPED_TRACE(static_cast<int>(rule));
        Table.SetAutoCommit(rule);
        Table.Open();
        Tr.StartTransaction();
        Table.Edit();
        F("NEV")->SetAsString(QStringLiteral("Új"));
        Table.Post();
        const bool committed = rule == TAutoCommit::acCommit;
        EXPECT_EQ(Tr.InTransaction(), !committed);
        if (Tr.InTransaction())
            Tr.Rollback();
        EXPECT_EQ(Name(1), committed ? QStringLiteral("Új") : QStringLiteral("Egy"));
        Table.Close();
    }
}

TEST_F(IBMemTableTest, ModifyMustTouchExactlyOneRow)
{
    struct Case {
        const char *where;
        bool checkRows;
        const char *message;
        const char *name2; // NEV of row 2 in the database afterwards
    };
    // With the check on, zero affected rows gives the deleted-record message and three rows (group
    // 2) gives the count message, and both leave the database unchanged. With the check off, the
    // three-row update goes through and the zero-row update posts in memory only.
    const Case cases[] = {
        {"AUTINC = :OLD_AUTINC", true, "", "Módosított"},
        {"AUTINC = :OLD_AUTINC + 1000", true, "A módosítandó rekordot valaki törölte!", "Kettő"},
        {"GRP = :OLD_GRP", true, "A post metódus 3 rekordot próbált módosítani!", "Kettő"},
        {"GRP = :OLD_GRP", false, "", "Módosított"},
        {"AUTINC = :OLD_AUTINC + 1000", false, "", "Kettő"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // Restores the names of group 2 before each case, since a case that passes renames all
        // three rows.
        Places.Exec(QStringLiteral("update PLACES set NEV = 'Kettő' where GRP = 2"));
        Table.SetModifySQL(QStringLiteral("update PLACES set NEV = :NEV where %1").arg(QString::fromLatin1(c.where)));
        Table.SetCheckAffectedRows(c.checkRows);
        Table.Open();
        Table.SetRecNo(2);
        Table.Edit();
        F("NEV")->SetAsString(QStringLiteral("Módosított"));
        EXPECT_EQ(ErrorOf([&] { Table.Post(); }), QString::fromUtf8(c.message));
        EXPECT_FALSE(Tr.InTransaction());
        EXPECT_EQ(Name(2), QString::fromUtf8(c.name2));
        // A refused post keeps the edit open with the typed value. OldValue still holds the value
        // from before the edit, which is what Cancel puts back.
        if (*c.message) {
            // The edit stays open, with the value typed.
            EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
            EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Módosított"));
            EXPECT_EQ(F("NEV")->OldValue(), Variant(QStringLiteral("Kettő")));
            Table.Cancel();
            EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Kettő"));
        } else {
            EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
            EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Módosított"));
        }
        Table.Close();
    }
}

TEST_F(IBMemTableTest, DeleteAcceptsNoRowButNotMany)
{
    struct Case {
        const char *where;
        const char *message;
        int rowsLeftInMemory;
        int rowsLeftInDatabase;
    };
    // Deleting zero rows in the database still drops the row from memory. Deleting three is
    // refused, and the row stays in both places.
    const Case cases[] = {
        {"AUTINC = :AUTINC", "", 3, 3},
        {"AUTINC = -1", "", 3, 4},
        {"GRP = :GRP", "A törlő utasítás egyszerre 3 rekordot próbált törölni!", 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        Table.SetDeleteSQL(QStringLiteral("delete from PLACES where %1").arg(QString::fromLatin1(c.where)));
        Table.Open();
        Table.SetRecNo(2);
        EXPECT_EQ(ErrorOf([&] { Table.Delete(); }), QString::fromUtf8(c.message));
        EXPECT_EQ(Table.RecordCount(), c.rowsLeftInMemory);
        EXPECT_EQ(Places.Value(QStringLiteral("select count(*) from PLACES")).AsInteger(), c.rowsLeftInDatabase);
        EXPECT_FALSE(Tr.InTransaction());
        Table.Close();
        // Puts row 2 back, so every case starts with four rows.
        Places.Exec(QStringLiteral("update or insert into PLACES (AUTINC, NEV, GRP) values (2, 'Kettő', 2)"));
    }
}

TEST_F(IBMemTableTest, OldParametersTakeTheValueBeforeTheEdit)
{
    // OLD_AUTINC carries 1, the key before the edit, so the update finds the row while moving it
    // to key 50.
    Table.SetModifySQL(QStringLiteral("update PLACES set AUTINC = :AUTINC, NEV = :NEV where AUTINC = :OLD_AUTINC"));
    // OLD_GRP of an inserted row is NULL; NOSUCH is neither field nor parameter object.
    Table.SetInsertSQL(QStringLiteral("insert into PLACES (AUTINC, NEV, GRP, BIG) values (:AUTINC, :NEV, :OLD_GRP, :NOSUCH)"));
    Table.Open();
    Table.Edit();
    F("AUTINC")->SetAsInteger(50);
    F("NEV")->SetAsString(QStringLiteral("Ötven"));
    EXPECT_EQ(F("AUTINC")->OldValue().AsInteger(), 1);
    Table.Post();
    EXPECT_EQ(Name(50), QStringLiteral("Ötven"));
    EXPECT_TRUE(Places.Value(QStringLiteral("select AUTINC from PLACES where AUTINC = 1")).IsNull());

    // Statement parameters with neither a field value nor an object go out as NULL. The in-memory
    // GRP keeps 6 although the database received NULL.
    Table.Append();
    EXPECT_TRUE(F("GRP")->OldValue().IsNull());
    F("AUTINC")->SetAsInteger(60);
    F("NEV")->SetAsString(QStringLiteral("Hatvan"));
    F("GRP")->SetAsInteger(6);
    Table.Post();
    EXPECT_EQ(Name(60), QStringLiteral("Hatvan"));
    EXPECT_TRUE(Places.Value(QStringLiteral("select GRP from PLACES where AUTINC = 60")).IsNull());
    EXPECT_TRUE(Places.Value(QStringLiteral("select BIG from PLACES where AUTINC = 60")).IsNull());
    EXPECT_EQ(F("GRP")->AsInteger(), 6);
}

TEST_F(IBMemTableTest, ParameterObjectsFillWhatNoFieldDoes)
{
    // CALLER_GRP matches no field, so its value comes from the object set after Open.
    Table.SetInsertSQL(QStringLiteral("insert into PLACES (AUTINC, NEV, GRP) values (:AUTINC, :NEV, :CALLER_GRP)"));
    Table.Open();
    Table.ParamByName(QStringLiteral("CALLER_GRP")).SetAsInteger(9);
    Table.Append();
    F("AUTINC")->SetAsInteger(70);
    Table.Post();
    EXPECT_EQ(Places.Value(QStringLiteral("select GRP from PLACES where AUTINC = 70")).AsInteger(), 9);
}

// The table reads every parameter object through AsVariant, which gives a
// 64-bit integer as its number: beyond 32 bits it reaches the database whole.
TEST_F(IBMemTableTest, A64BitParameterReachesTheDatabaseWhole)
{
    Table.SetSelectSQL(QStringLiteral("select * from PLACES where BIG = :BIG order by AUTINC"));
    Table.ParamByName(QStringLiteral("BIG")).SetAsInt64(5000000000LL);
    Table.Open();
    EXPECT_EQ(Keys(), (QList<qint64>{1}));

    // NEW_BIG has no field, so the object supplies -6000000000 whichever field the edit changed.
    Table.SetModifySQL(QStringLiteral("update PLACES set BIG = :NEW_BIG where AUTINC = :AUTINC"));
    Table.ParamByName(QStringLiteral("NEW_BIG")).SetAsInt64(-6000000000LL);
    Table.First();
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("Egy!"));
    Table.Post();
    EXPECT_EQ(Places.Value(QStringLiteral("select BIG from PLACES where AUTINC = 1")).AsInt64(), -6000000000LL);
}

TEST_F(IBMemTableTest, KeyReturnedByTheInsertProcedureIsCopied)
{
    // The procedure returns AUTINC, and that returned column is copied into the new row's key
    // field.
    Table.SetInsertSQL(QStringLiteral("execute procedure INS_PLACE(:NEV, :GRP)"));
    Table.SetIndexFieldNames(QStringLiteral("AUTINC"));
    Table.Open();
    Table.First();
    // Inserting at the first row puts the new row ahead of row 1 until the post moves it.
    Table.Insert();
    F("NEV")->SetAsString(QStringLiteral("Eljárás"));
    F("GRP")->SetAsInteger(3);
    Table.Post();
    EXPECT_EQ(F("AUTINC")->AsLargeInt(), 101);
    EXPECT_EQ(Name(101), QStringLiteral("Eljárás"));
    // AutoReposition: the new row moved to its place in the key order.
    EXPECT_EQ(Table.RecNo(), 5);
    EXPECT_EQ(Keys(), (QList<qint64>{1, 2, 3, 4, 101}));
}

TEST_F(IBMemTableTest, RowRefreshReadsTheRowAgain)
{
    Table.SetModifySQL(QStringLiteral("update PLACES set NEV = upper(:NEV) where AUTINC = :OLD_AUTINC"));
    Table.SetRefreshSQL(QStringLiteral("select NEV, BIG from PLACES where AUTINC = :AUTINC"));
    // ForcedRefresh reads the row again after each post through the refresh statement, so the
    // upper() applied by the database appears in the field.
    Table.SetForcedRefresh(true);
    Table.Open();
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("kicsi"));
    Table.Post();
    EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("KICSI"));
    EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);

    // A browsing table takes the row as it is now in the database.
    Places.Exec(QStringLiteral("update PLACES set BIG = 12 where AUTINC = 1"));
    Table.RowRefresh();
    EXPECT_EQ(F("BIG")->AsInteger(), 12);
    EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(Tr.InTransaction());
}

TEST_F(IBMemTableTest, RefreshReturningTwoRowsIsRefused)
{
    // Matching group 2 returns three rows for one record and is refused. With CheckAffectedRows
    // off, the same refresh is accepted.
    Table.SetRefreshSQL(QStringLiteral("select NEV from PLACES where GRP = :GRP"));
    Table.Open();
    Table.SetRecNo(2);
    EXPECT_EQ(ErrorOf([&] { Table.RowRefresh(); }), QStringLiteral("A frissítő SQL nincsen eléggé konkrétizálva!"));
    EXPECT_FALSE(Tr.InTransaction());
    EXPECT_FALSE(Table.SelfUpdating());
    Table.SetCheckAffectedRows(false);
    EXPECT_EQ(ErrorOf([&] { Table.RowRefresh(); }), QString());
}

TEST_F(IBMemTableTest, RefreshColumnWithoutFieldIsAnError)
{
    // The renamed column OTHER matches no field, so the refresh fails and leaves the table
    // browsing.
    Table.SetRefreshSQL(QStringLiteral("select NEV as OTHER from PLACES where AUTINC = :AUTINC"));
    Table.Open();
    EXPECT_EQ(ErrorOf([&] { Table.RowRefresh(); }), QStringLiteral("Field 'OTHER' not found"));
    EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(Tr.InTransaction());
}

TEST_F(IBMemTableTest, InMemoryOnlySwitches)
{
    Table.Open();
    int beforeDelete = 0;
    // Counts delete events: the refused delete fails before BeforeDelete fires, while the
    // in-memory delete below fires it once.
    Table.BeforeDelete = [&](TDataSet *) { ++beforeDelete; };
    // Without statements the writes are refused.
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("Csak memória"));
    EXPECT_EQ(ErrorOf([&] { Table.Post(); }), QStringLiteral("Cannot update. (No update query)"));
    Table.Cancel();
    EXPECT_EQ(ErrorOf([&] { Table.Delete(); }), QStringLiteral("Cannot delete from dataset. (No delete query)"));
    EXPECT_EQ(beforeDelete, 0);
    Table.Append();
    EXPECT_EQ(ErrorOf([&] { Table.Post(); }), QStringLiteral("Cannot insert into dataset. (No insert query)"));
    Table.Cancel();

    // These switches make Post and Delete change memory only; the database keeps its name and its
    // four rows.
    Table.SetEditOnlyInMemory(true);
    Table.SetDeleteOnlyInMemory(true);
    Table.First();
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("Csak memória"));
    Table.Post();
    EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Csak memória"));
    EXPECT_EQ(Name(1), QStringLiteral("Egy"));
    Table.Delete();
    EXPECT_EQ(beforeDelete, 1);
    EXPECT_EQ(Table.RecordCount(), 3);
    EXPECT_EQ(Places.Value(QStringLiteral("select count(*) from PLACES")).AsInteger(), 4);
}

TEST_F(IBMemTableTest, AddedRecordsStayInMemory)
{
    Table.Open();
    // Without an insert statement the table takes no new record, not even in memory.
    EXPECT_EQ(ErrorOf([&] { Table.AppendRecord({Variant(9), Variant(QStringLiteral("Kilenc"))}); }),
              QStringLiteral("Cannot insert into dataset. (No insert query)"));
    EXPECT_EQ(Table.State(), TDataSetState::dsInsert);
    Table.Cancel();
    EXPECT_EQ(Table.RecordCount(), 4);

    Table.SetInsertSQL(QStringLiteral("insert into PLACES (AUTINC, NEV) values (:AUTINC, :NEV)"));
    Table.AppendRecord({Variant(9), Variant(QStringLiteral("Kilenc"))});
    Table.First();
    Table.InsertRecord({Variant(8), Variant(QStringLiteral("Nyolc"))});
    // InsertRecord at the first row put 8 ahead of 1, and neither added record reached the
    // database.
    EXPECT_EQ(Keys(), (QList<qint64>{8, 1, 2, 3, 4, 9}));
    EXPECT_EQ(Places.Value(QStringLiteral("select count(*) from PLACES")).AsInteger(), 4);
    EXPECT_FALSE(Tr.InTransaction());
    // A post still writes back.
    Table.Append();
    F("AUTINC")->SetAsInteger(10);
    F("NEV")->SetAsString(QStringLiteral("Tíz"));
    Table.Post();
    EXPECT_EQ(Name(10), QStringLiteral("Tíz"));
}

TEST_F(IBMemTableTest, OpenOnlyLeavesTheTableEmptyOnce)
{
    int afterOpen = 0;
    Table.AfterOpen = [&](TDataSet *) { ++afterOpen; };
    // Opens without loading rows, yet fires AfterOpen; the Refresh below does the first load.
    Table.OpenOnly();
    EXPECT_TRUE(Table.Active());
    EXPECT_EQ(Table.RecordCount(), 0);
    EXPECT_EQ(afterOpen, 1);
    EXPECT_FALSE(Tr.InTransaction());
    Table.Refresh();
    EXPECT_EQ(Table.RecordCount(), 4);
    // Asked of an open table it changes nothing, and the next open loads again.
    Table.OpenOnly();
    EXPECT_EQ(Table.RecordCount(), 4);
    Table.Close();
    Table.Open();
    EXPECT_EQ(Table.RecordCount(), 4);
    EXPECT_EQ(afterOpen, 2);
}

TEST_F(IBMemTableTest, ParamModeGivesNewParameterObjectsTheirRoles)
{
    using M = TIBMemTableParamMode;
    // Reads the mode that a newly created object receives under the current ParamMode. The default
    // mode is the empty set.
    const auto modeOf = [&](const char *name) { return Table.ParamByName(QString::fromLatin1(name)).SQLMode(); };
    EXPECT_EQ(modeOf("A"), TIBMemTableParamModes());
    Table.ParamMode(M::pmInsert);
    EXPECT_EQ(modeOf("B"), TIBMemTableParamModes(M::pmInsert));
    // With a procedure, the mode holds only while the procedure runs. ParamModeAdd combines its
    // mode with the current one, giving insert plus update.
    Table.ParamMode(M::pmSelect | M::pmRefresh, [&] { EXPECT_EQ(modeOf("C"), M::pmSelect | M::pmRefresh); });
    Table.ParamModeAdd(M::pmUpdate, [&] { EXPECT_EQ(modeOf("D"), M::pmInsert | M::pmUpdate); });
    // The mode before the procedure is back, also when the procedure fails.
    EXPECT_THROW(Table.ParamMode(M::pmDelete, [] { throw Exception(QStringLiteral("hiba")); }), Exception);
    EXPECT_EQ(modeOf("E"), TIBMemTableParamModes(M::pmInsert));
    // An existing object keeps the mode it was made with.
    EXPECT_EQ(modeOf("C"), M::pmSelect | M::pmRefresh);
}

TEST_F(IBMemTableTest, ParamModeDecidesWhichStatementChecksAnObject)
{
    using M = TIBMemTableParamMode;
    // An object whose mode includes pmSelect is checked against the select on Open even with both
    // switches off. An insert-only unknown object is not checked.
    struct Case { const char *name; TIBMemTableParamModes mode; const char *message; } cases[] = {
        {"a select object", M::pmSelect, "Érvénytelen paraméter: NOSUCH"},
        {"an insert object", M::pmInsert, ""},
        {"select among others", M::pmInsert | M::pmSelect, "Érvénytelen paraméter: NOSUCH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Table.Close();
        Table.ParamMode(c.mode, [&] { Table.ParamByName(QStringLiteral("NOSUCH")).SetAsInteger(1); });
        EXPECT_EQ(ErrorOf([&] { Table.Open(); }), QString::fromUtf8(c.message));
    }
}

TEST_F(IBMemTableTest, ErrorEventsAnswerFailedWrites)
{
    Table.Open();
    // Retry after the handler supplied the missing statement.
    int postErrors = 0;
    // The handler supplies the missing modify statement and asks for a retry, so Post runs again
    // and succeeds after one error.
    Table.OnPostError = [&](TDataSet *, EDatabaseError &error, TDataAction &action) {
        ++postErrors;
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot update. (No update query)"));
        Table.SetModifySQL(QStringLiteral("update PLACES set NEV = :NEV where AUTINC = :OLD_AUTINC"));
        action = TDataAction::daRetry;
    };
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("Újra"));
    Table.Post();
    EXPECT_EQ(postErrors, 1);
    EXPECT_EQ(Name(1), QStringLiteral("Újra"));

    // Abort: silent exception, the row stays.
    Table.OnDeleteError = [](TDataSet *, EDatabaseError &, TDataAction &action) { action = TDataAction::daAbort; };
    Table.SetDeleteSQL(QStringLiteral("delete from NOSUCHTABLE"));
    Table.SetRecNo(2);
    EXPECT_THROW(Table.Delete(), EAbort);
    EXPECT_EQ(Table.RecordCount(), 4);
    // The table's own messages are no dataset errors: they pass the event by.
    Table.SetDeleteSQL(QStringLiteral("delete from PLACES where GRP = :GRP"));
    EXPECT_EQ(ErrorOf([&] { Table.Delete(); }), QStringLiteral("A törlő utasítás egyszerre 3 rekordot próbált törölni!"));
    EXPECT_EQ(Table.RecordCount(), 4);
    // Fail: the error itself reaches the caller.
    Table.OnDeleteError = [](TDataSet *, EDatabaseError &, TDataAction &action) { action = TDataAction::daFail; };
    Table.SetDeleteSQL(QStringLiteral("delete from NOSUCHTABLE"));
    // daFail passes the engine's own error, an EIBError, to the caller, and the row stays.
    EXPECT_THROW(Table.Delete(), EIBError);
    EXPECT_EQ(Table.RecordCount(), 4);
    EXPECT_FALSE(Tr.InTransaction());
}

TEST_F(IBMemTableTest, AFailedLoadKeepsTheRowsReadSoFar)
{
    struct Case {
        const char *name;
        const char *select;
        TFieldType nevType;
        int rows;
    };
    // In the first case the select divides by zero at AUTINC 3, so rows 1 and 2 are already
    // loaded. In the second, NEV is defined as an integer, so the first row fails and none is
    // kept.
    const Case cases[] = {
        {"engine error at the third row", "select AUTINC, NEV from PLACES where 1 / (AUTINC - 3) <> 0 or AUTINC < 3 "
                                          "order by AUTINC", TFieldType::ftString, 2},
        {"value that does not fit its field", "select AUTINC, NEV from PLACES order by AUTINC", TFieldType::ftInteger, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIBMemTable table;
        table.SetDatabase(&Places.Db());
        table.SetTransaction(&Tr);
        table.SetSelectSQL(QString::fromLatin1(c.select));
        table.SetInsertSQL(QStringLiteral("insert into PLACES (AUTINC, NEV) values (:AUTINC, :NEV)"));
        table.FieldDefs().Add(QStringLiteral("AUTINC"), TFieldType::ftLargeint);
        table.FieldDefs().Add(QStringLiteral("NEV"), c.nevType, 30);
        // Filtered is set before Open and must survive the failed load.
        table.SetFiltered(true);
        EXPECT_NE(ErrorOf([&] { table.Open(); }), QString());
        EXPECT_TRUE(table.Active());
        EXPECT_EQ(table.RecordCount(), c.rows);
        EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(table.Filtered());
        EXPECT_FALSE(table.ControlsDisabled());
        EXPECT_FALSE(table.SelfUpdating());
        EXPECT_FALSE(Tr.InTransaction());
        EXPECT_EQ(Places.Value(QStringLiteral("select count(*) from PLACES")).AsInteger(), 4);
    }
}

TEST_F(IBMemTableTest, ReloadPostsAPendingEditFirst)
{
    Table.SetModifySQL(QStringLiteral("update PLACES set NEV = :NEV where AUTINC = :OLD_AUTINC"));
    Table.SetKeyFields(QStringLiteral("AUTINC"));
    Table.Open();
    Table.SetRecNo(2);
    Table.Edit();
    F("NEV")->SetAsString(QStringLiteral("Átírt"));
    // Refresh posts the pending edit first, so the database receives the new name and the reload
    // still finds four rows.
    Table.Refresh();
    EXPECT_EQ(Name(2), QStringLiteral("Átírt"));
    EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Átírt"));
    EXPECT_EQ(Table.RecordCount(), 4);
}

TEST_F(IBMemTableTest, ChangingTheSelectClosesTheTable)
{
    Table.Open();
    Table.ParamByName(QStringLiteral("X")).SetAsInteger(1);
    // Setting the same select text keeps the table open along with its objects. A different text
    // closes the table and drops them.
    Table.SetSelectSQL(QStringLiteral("select * from PLACES order by AUTINC"));
    EXPECT_TRUE(Table.Active());
    Table.SetSelectSQL(QStringLiteral("select * from PLACES where GRP = 2"));
    EXPECT_FALSE(Table.Active());
    EXPECT_EQ(Table.ParamCount(), 0);
    Table.Open();
    EXPECT_EQ(Table.RecordCount(), 3);
}

TEST_F(IBMemTableTest, StatementsMadeOnFirstUse)
{
    // A table with no database or transaction still answers its getters, with empty statements and
    // its default settings.
    TIBMemTable fresh;
    EXPECT_EQ(fresh.RefreshSQL(), QString());
    fresh.SetRefreshSQL(QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(fresh.RefreshSQL(), QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(fresh.AutoCommit(), TAutoCommit::acCommitSelfStarted);
    EXPECT_TRUE(fresh.AutoReposition());
    EXPECT_EQ(fresh.AutoIncMinValue(), 1);
}

TEST_F(IBMemTableTest, NoTransactionNoLoad)
{
    TIBMemTable table;
    table.SetDatabase(&Places.Db());
    table.SetSelectSQL(QStringLiteral("select * from PLACES"));
    table.FieldDefs().Add(QStringLiteral("AUTINC"), TFieldType::ftLargeint);
    // Both loading and reading column definitions need a transaction.
    EXPECT_EQ(ErrorOf([&] { table.Open(); }), QStringLiteral("Transaction not assigned"));
    EXPECT_EQ(ErrorOf([&] { table.CreateOwnFieldDefs(); }), QStringLiteral("Transaction not assigned"));
}

TEST_F(IBMemTableTest, TheRowKeyColumnGetsNoFieldDefinition)
{
    // The column aliased IBX_INTERNAL_DBKEY gets no definition and no field, but ROW_KEY, the same
    // key under another alias, does.
    Table.SetSelectSQL(QStringLiteral("select AUTINC, RDB$DB_KEY as IBX_INTERNAL_DBKEY, NEV, "
                                      "RDB$DB_KEY as ROW_KEY from PLACES order by AUTINC"));
    Table.CreateOwnFieldDefs();
    QStringList names;
    for (int i = 0; i < Table.FieldDefs().Count(); ++i)
        names << Table.FieldDefs().Items(i).Name();
    // The same key under another name is a column like any other.
    EXPECT_EQ(names, (QStringList{"AUTINC", "NEV", "ROW_KEY"}));
    EXPECT_EQ(Table.FieldDefs().Items(1).DataType(), TFieldType::ftString);
    Table.Open();
    EXPECT_EQ(Keys(), (QList<qint64>{1, 2, 3, 4}));
    Table.First();
    EXPECT_EQ(F("NEV")->AsString(), QStringLiteral("Egy"));
    EXPECT_EQ(Table.FindField(QStringLiteral("IBX_INTERNAL_DBKEY")), nullptr);
}

TEST_F(IBMemTableTest, UserEventsStaySilentDuringALoad)
{
    // The counters show which events fire during a load and which fire for a user's own append and
    // post.
    int newRecords = 0, posts = 0, afterOpens = 0, afterRefreshes = 0;
    Table.OnNewRecord = [&](TDataSet *) { ++newRecords; };
    Table.BeforePost = [&](TDataSet *) { ++posts; };
    Table.AfterPost = [&](TDataSet *) { ++posts; };
    Table.AfterOpen = [&](TDataSet *) { ++afterOpens; };
    Table.AfterRefresh = [&](TDataSet *) { ++afterRefreshes; };
    TDataSource source;
    source.SetDataSet(&Table);
    int changes = 0;
    source.OnDataChange = [&](TDataSource *, TField *) { ++changes; };
    Table.Open();
    EXPECT_EQ(newRecords, 0);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(afterOpens, 1);
    EXPECT_EQ(afterRefreshes, 1);
    // One display refresh for the whole load.
    EXPECT_EQ(changes, 1);
    // After the load, a user's append fires OnNewRecord once and a post fires both post events.
    Table.SetEditOnlyInMemory(true);
    Table.Append();
    Table.Post();
    EXPECT_EQ(newRecords, 1);
    EXPECT_EQ(posts, 2);
}

TEST_F(IBMemTableTest, AutoIncrementFieldsAreNumberedFromOneOnEveryLoad)
{
    TIBMemTable table;
    table.SetDatabase(&Places.Db());
    table.SetTransaction(&Tr);
    // SOR is not in the select, so each load numbers it in load order, here descending AUTINC.
    // After Refresh the last row is 4 again, not 8.
    table.SetSelectSQL(QStringLiteral("select NEV from PLACES order by AUTINC desc"));
    table.FieldDefs().Add(QStringLiteral("NEV"), TFieldType::ftString, 30);
    table.FieldDefs().Add(QStringLiteral("SOR"), TFieldType::ftAutoInc);
    table.Open();
    QList<int> numbers;
    for (table.First(); !table.Eof(); table.Next())
        numbers << table.FieldByName(QStringLiteral("SOR"))->AsInteger();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4}));
    table.Refresh();
    table.Last();
    EXPECT_EQ(table.FieldByName(QStringLiteral("SOR"))->AsInteger(), 4);
}

} // namespace
