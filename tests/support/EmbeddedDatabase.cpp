#include "support/EmbeddedDatabase.h"

#include "tools/suitedb/SuiteDatabase.h"

namespace tptest {

EmbeddedDatabase::EmbeddedDatabase(const QString &fileName) : FPath(FDir.File(fileName))
{
    FDb.SetDatabaseName(FPath);
    FDb.SetParams(Login());
    FDb.CreateDatabase();
    // A throwaway file: its commits need not wait for the disk.
    suitedb::SetForcedWrites(FPath, false);
    FDb.Params() << QStringLiteral("lc_ctype=UTF8");
    FDb.SetDefaultTransaction(&FTr);
    FDb.Open();
}

QStringList EmbeddedDatabase::Login() const
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
}

void EmbeddedDatabase::Run(const QString &sql, const std::function<void(tp::TIBSQL &)> &read)
{
    if (!FDb.Connected())
        FDb.Open();
    suitedb::Run(FDb, sql, read);
}

void EmbeddedDatabase::Exec(const QString &sql)
{
    Run(sql, {});
}

tp::Variant EmbeddedDatabase::Value(const QString &sql)
{
    tp::Variant value;
    Run(sql, [&value](tp::TIBSQL &q) {
        if (!q.Eof())
            value = q.Fields(0).AsVariant();
    });
    return value;
}

} // namespace tptest
