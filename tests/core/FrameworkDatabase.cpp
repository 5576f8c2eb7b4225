#include "FrameworkDatabase.h"

#include "core/DatabaseHelpers.h"
#include "core/Session.h"
#include "platform/db/IBSQL.h"

namespace tptest {

using namespace tp;

FrameworkDatabase::FrameworkDatabase()
{
    FDb.SetDatabaseName(FDir.File(QStringLiteral("framework.fdb")));
    FDb.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
    FDb.CreateDatabase();
    FDb.Params() << QStringLiteral("lc_ctype=UTF8");
    FDb.Open();
    Exec(QStringLiteral("create table HOTUSR (CURCON integer, ALKKOD integer, ALREND varchar(5))"));
    Exec(QStringLiteral("create trigger HOTUSR_BI for HOTUSR before insert as "
                        "begin new.CURCON = current_connection; end"));
    Exec(QStringLiteral("create table HOTPRM (PRMNUM integer not null primary key, WINDOW varchar(30), "
                        "PARNAM varchar(30), COMNAM varchar(50), COMVAL varchar(250))"));
    Exec(QStringLiteral("create generator HOTPRM_PRMNUM_G"));
    Exec(QStringLiteral("create table ITEMS (ID integer, NEV varchar(20), NOTE varchar(20))"));
    Exec(QStringLiteral("insert into ITEMS values (1, 'x', '  A  ')"));
    Exec(QStringLiteral("insert into ITEMS values (2, 'y', null)"));
    NativeDatabase() = &FDb;
}

FrameworkDatabase::~FrameworkDatabase()
{
    ResetSession();
}

void FrameworkDatabase::Exec(const QString &sql)
{
    TIBTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.StartTransaction();
    TIBSQL statement;
    statement.SetDatabase(&FDb);
    statement.SetTransaction(&tr);
    statement.SetSQL(sql);
    statement.ExecQuery();
    tr.Commit();
}

QString FrameworkDatabase::Value(const QString &sql)
{
    TIBTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.StartTransaction();
    TIBSQL statement;
    statement.SetDatabase(&FDb);
    statement.SetTransaction(&tr);
    statement.SetSQL(sql);
    statement.ExecQuery();
    const QString value = statement.Eof() ? QStringLiteral("<none>")
                          : statement.Fields(0).IsNull() ? QStringLiteral("<null>")
                                                         : statement.Fields(0).AsString();
    tr.Commit();
    return value;
}

} // namespace tptest
