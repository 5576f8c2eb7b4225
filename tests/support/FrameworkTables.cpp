#include "support/FrameworkTables.h"

#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <QStringList>

namespace tptest {

void AddFrameworkTables(tp::TIBDatabase &db, TFrameworkTables tables)
{
    QStringList files{QStringLiteral("schema_framework.sql")};
    if (tables != TFrameworkTables::Session)
        files << QStringLiteral("schema_common.sql") << QStringLiteral("schema_settings.sql")
              << QStringLiteral("schema_login.sql") << QStringLiteral("rows_login.sql");
    if (tables == TFrameworkTables::LoginWithWebUsers)
        files << QStringLiteral("schema_webusers.sql") << QStringLiteral("rows_webusers.sql");
    const QDir fixtures(QStringLiteral(TP_FIXTURE_DIR));
    for (const QString &file : files)
        suitedb::RunScriptFile(db, fixtures.filePath(file));
}

void AddStartScreenTables(tp::TIBDatabase &db)
{
    suitedb::RunScriptFile(db, QDir(QStringLiteral(TP_FIXTURE_DIR)).filePath(QStringLiteral("schema_startscreen.sql")));
}

} // namespace tptest
