/*
 * Checks how TIBScript splits a script into statements, using the static SplitStatements alone,
 * then runs whole scripts against an embedded database. Before each test, the fixture connects the
 * script to the database and its transaction and sets "!!" as the terminator. This lets procedure
 * bodies keep their own semicolons. The tests fix who ends the transaction: a transaction the
 * script starts itself is ended by it, on success and on failure, while a transaction the caller
 * started stays open.
 */
#include "support/EmbeddedDatabase.h"

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBScript.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(IBScriptSplit, TerminatorOutsideLiteralsAndComments)
{
    struct Case {
        const char *script;
        const char *terminator;
        QStringList statements;
    };
    const Case cases[] = {
        {"a; b ;c", ";", {"a", "b", "c"}},
        {"a!!\r\nb; c!!\r\n", "!!", {"a", "b; c"}},
        {"x = '!!' !! y /* !! */ !! z -- !!\n!!", "!!", {"x = '!!'", "y /* !! */", "z -- !!"}},
        {"only one", "!!", {"only one"}},
        {"!!", "!!", {}},
        {"  ;; ;", ";", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TIBScript::SplitStatements(QString::fromUtf8(c.script), QString::fromUtf8(c.terminator)),
                  c.statements)
            << c.script;
}

class IBScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        script.SetDatabase(&db.Db());
        script.SetTransaction(&db.Tr());
        script.SetTerminator(QStringLiteral("!!"));
    }

    tptest::EmbeddedDatabase db;
    TIBScript script;
};

// The ";" inside the procedure body does not split the statement. The list() query shows that both
// executes ran in script order, numbered 1 and 2 from max(AUTINC).
TEST_F(IBScriptTest, DefinitionsAndProcedureBodiesRunInOrder)
{
    script.SetScript(QStringLiteral(
        "create table HOTPAH (AUTINC integer not null primary key, NEV varchar(30))!!\r\n"
        "create procedure ADDPAH (NEV varchar(30)) returns (AUTINC integer) as\r\n"
        "declare variable N integer;\r\n"
        "begin\r\n"
        "  select coalesce(max(AUTINC), 0) + 1 from HOTPAH into :N;\r\n"
        "  insert into HOTPAH values (:N, :NEV);\r\n"
        "  AUTINC = N;\r\n"
        "end!!\r\n"
        "execute procedure ADDPAH 'első'!!\r\n"
        "execute procedure ADDPAH 'második'!!\r\n"));
    script.ExecuteScript();
    EXPECT_FALSE(db.Tr().InTransaction()) << "the script ends the transaction it started";
    EXPECT_EQ(db.Value(QStringLiteral("select list(NEV, ',') from (select NEV from HOTPAH order by AUTINC)")).AsString(),
              QStringLiteral("első,második"));
}

TEST_F(IBScriptTest, DefinitionsStayCommittedWhenALaterStatementFails)
{
    script.SetScript(QStringLiteral("create table A (X integer)!!\n"
                                    "insert into A values (1)!!\n"
                                    "insert into NOWHERE values (1)!!\n"
                                    "create table B (X integer)!!\n"));
    // The third statement fails, so the fourth never runs. Table A survives the rollback, but B is
    // never created.
    EXPECT_THROW(script.ExecuteScript(), EIBError);
    EXPECT_FALSE(db.Tr().InTransaction());
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'A'")).AsInteger(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'B'")).AsInteger(), 0);
    // The started transaction was rolled back: the insert is gone with it.
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from A")).AsInteger(), 0);
}

TEST_F(IBScriptTest, CallersTransactionIsLeftToTheCaller)
{
    db.Exec(QStringLiteral("create table A (X integer)"));
    // The transaction is already active, so the script runs in it and leaves it open. The final
    // rollback removes the insert, which shows the script did not commit.
    db.Tr().StartTransaction();
    script.SetScript(QStringLiteral("insert into A values (1)!!"));
    script.ExecuteScript();
    EXPECT_TRUE(db.Tr().InTransaction());
    db.Tr().Rollback();
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from A")).AsInteger(), 0);
}

TEST_F(IBScriptTest, NeedsDatabaseAndTransaction)
{
    TIBScript bare;
    bare.SetScript(QStringLiteral("select 1 from rdb$database"));
    // Each missing link is reported in turn: first without a database, then, once the database is
    // set, naming the transaction.
    EXPECT_THROW(bare.ExecuteScript(), EIBClientError);
    bare.SetDatabase(&db.Db());
    try {
        bare.ExecuteScript();
        FAIL() << "no error";
    } catch (const EIBClientError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Transaction not assigned"));
    }
}

} // namespace
