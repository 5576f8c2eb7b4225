#include "examples/suite-host/SuiteHostSession.h"

#include "core/Hot_M.h"
#include "core/MVIBDatabase.h"
#include "core/Session.h"
#include "framework/UserLogin.h"
#include "platform/rtl/DateTime.h"

#include <QDate>

namespace tp {

bool StartSuiteHostSession(const QString &path, const QString &user, const QString &password, QObject *owner)
{
    TFrameworkHostValues values;
    values.SystemCode = QStringLiteral("HOT");
    values.WorkstationId = 1;
    values.Rendszerdatum = TDateTime::FromDate(QDate::currentDate());
    values.SystemTitle = QStringLiteral("Tallyport keretrendszer-bemutató");
    THot *hot = StartFrameworkSession(values, owner);
    Session().BaseLanguageCode = 1;
    Session().DatabasePath = path;
    hot->NativeDB->SetDatabaseName(path);
    hot->NativeDB->Params() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey"),
                                          QStringLiteral("lc_ctype=UTF8")};
    hot->NativeDB->Open();
    Hot_M() = new THot_M(hot->NativeDB, owner);
    return TUserLogin::CheckPsw(user, password, true);
}

} // namespace tp
