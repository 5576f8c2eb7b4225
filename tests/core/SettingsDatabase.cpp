/*
 * Creates an embedded database in "settings.fdb", runs the common and the settings schema scripts
 * from the fixture directory, and then points the framework's native connection at it; the
 * destructor resets the session state.
 */
#include "SettingsDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>

namespace tptest {

using namespace tp;

SettingsDatabase::SettingsDatabase() : FBase(QStringLiteral("settings.fdb"))
{
    const QDir fixtures(QStringLiteral(TP_FIXTURE_DIR));
    suitedb::RunScriptFile(Db(), fixtures.filePath(QStringLiteral("schema_common.sql")));
    suitedb::RunScriptFile(Db(), fixtures.filePath(QStringLiteral("schema_settings.sql")));
    // This runs only after both scripts, so the framework's connection already has its tables when
    // it is handed over.
    NativeDatabase() = &Db();
}

SettingsDatabase::~SettingsDatabase()
{
    ResetSession();
}

QString SettingsDatabase::Value(const QString &sql)
{
    const Variant value = FBase.Value(sql);
    return value.IsEmpty() ? QStringLiteral("<none>") : value.AsString();
}

} // namespace tptest
