#include "FrameworkDatabase.h"

#include "core/DatabaseHelpers.h"
#include "core/Session.h"

namespace tptest {

using namespace tp;

FrameworkDatabase::FrameworkDatabase() : FBase(QStringLiteral("framework.fdb"))
{
    // The routines under test bring their own transactions.
    FBase.Db().SetDefaultTransaction(nullptr);
    Exec(QStringLiteral("create table HOTUSR (CURCON integer, ALKKOD integer, ALREND varchar(5))"));
    Exec(QStringLiteral("create trigger HOTUSR_BI for HOTUSR before insert as "
                        "begin new.CURCON = current_connection; end"));
    Exec(QStringLiteral("create table HOTPRM (PRMNUM integer not null primary key, WINDOW varchar(30), "
                        "PARNAM varchar(30), COMNAM varchar(50), COMVAL varchar(250))"));
    Exec(QStringLiteral("create generator HOTPRM_PRMNUM_G"));
    Exec(QStringLiteral("create table ITEMS (ID integer, NEV varchar(20), NOTE varchar(20))"));
    Exec(QStringLiteral("insert into ITEMS values (1, 'x', '  A  ')"));
    Exec(QStringLiteral("insert into ITEMS values (2, 'y', null)"));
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
