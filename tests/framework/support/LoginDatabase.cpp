/*
 * Makes the login database file each test stands on, with the framework tables, and sets the
 * session to system HOT, a fixed system date and base language 1. The destructor resets the
 * session, the user login hooks and the translator, so the next test starts from none of them.
 * Value turns a query's single result into text, with markers for no result and for null.
 */
#include "framework/support/LoginDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDate>

namespace tptest {

using namespace tp;

LoginDatabase::LoginDatabase(TFrameworkTables tables) : FBase(QStringLiteral("login.fdb"))
{
    FBase.Db().SetDefaultTransaction(nullptr);
    AddFrameworkTables(FBase.Db(), tables);
    // Code that reads NativeDatabase uses this file.
    NativeDatabase() = &FBase.Db();
    Session().SystemCode = QStringLiteral("HOT");
    Session().Rendszerdatum = TDateTime::FromDate(QDate(2024, 3, 15));
    Session().BaseLanguageCode = 1;
}

LoginDatabase::~LoginDatabase()
{
    ResetSession();
    TUserLogin::SetServiceAccessCheck({});
    TUserLogin::SetNightAuditTest({});
    ResetGlobalTranslator();
}

void LoginDatabase::AddVersionTable()
{
    Exec(QStringLiteral("create table HOTVHY (ALREND varchar(3), VERMAJ integer, VERMIN integer, "
                        "VERREL integer, VERBLD integer, KEZDAT date)"));
}

void LoginDatabase::AddAttachmentFolders(const QString &folder)
{
    suitedb::RunScriptFile(Db(), QStringLiteral(TP_FIXTURE_DIR "/rows_attachments.sql"));
    Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'ATTACH_DOC_PATH', '%1')")
             .arg(folder));
}

QString LoginDatabase::Value(const QString &sql)
{
    const Variant value = FBase.Value(sql);
    return value.IsEmpty() ? QStringLiteral("<none>") : value.IsNull() ? QStringLiteral("<null>") : value.AsString();
}

} // namespace tptest
