/*
 * Creates a fresh database file for a test and runs single statements on it. Exec and Value each
 * use a short transaction of their own, committed before they return, so the default transaction
 * FTr is never started here.
 */
#include "EmbeddedDatabase.h"

namespace tptest {

// FDir is declared before FPath, so the temporary folder exists when its file name is taken.
EmbeddedDatabase::EmbeddedDatabase() : FPath(FDir.File(QStringLiteral("test.fdb")))
{
    FDb.SetDatabaseName(FPath);
    FDb.SetParams(Login());
    FDb.CreateDatabase();
    // This is added after CreateDatabase, so only the Open below uses it.
    FDb.Params() << QStringLiteral("lc_ctype=UTF8");
    FDb.SetDefaultTransaction(&FTr);
    FDb.Open();
}

QStringList EmbeddedDatabase::Login() const
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
}

void EmbeddedDatabase::Exec(const QString &sql)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&FDb);
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    q.ExecQuery();
    tr.Commit();
}

tp::Variant EmbeddedDatabase::Value(const QString &sql)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&FDb);
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    q.ExecQuery();
    // When there is no row, the result is an empty Variant and field 0 is not read.
    tp::Variant value = q.Eof() ? tp::Variant() : q.Fields(0).AsVariant();
    tr.Commit();
    return value;
}

} // namespace tptest
