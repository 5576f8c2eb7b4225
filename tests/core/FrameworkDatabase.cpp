/*
 * Builds the embedded test database with the framework tables and two ITEMS rows, then makes it
 * the framework's connection through NativeDatabase(). The destructor resets the session state,
 * and Value marks missing and NULL results.
 */
#include "FrameworkDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"

namespace tptest {

using namespace tp;

FrameworkDatabase::FrameworkDatabase(TFrameworkTables tables) : FBase(QStringLiteral("framework.fdb"))
{
    // The routines under test bring their own transactions.
    FBase.Db().SetDefaultTransaction(nullptr);
    AddFrameworkTables(FBase.Db(), tables);
    Exec(QStringLiteral("create table ITEMS (ID integer, NEV varchar(20), NOTE varchar(20))"));
    Exec(QStringLiteral("insert into ITEMS values (1, 'x', '  A  ')"));
    Exec(QStringLiteral("insert into ITEMS values (2, 'y', null)"));
    // This is done last, so the framework sees the connection only after its tables and rows
    // exist.
    NativeDatabase() = &FBase.Db();
}

FrameworkDatabase::~FrameworkDatabase()
{
    ResetSession();
}

QString FrameworkDatabase::Value(const QString &sql)
{
    const Variant value = FBase.Value(sql);
    return value.IsEmpty() ? QStringLiteral("<none>") : value.IsNull() ? QStringLiteral("<null>") : value.AsString();
}

} // namespace tptest
