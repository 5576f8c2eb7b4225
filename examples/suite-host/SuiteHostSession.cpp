/*
 * Readies the suite host's framework session: it fills the host values, starts the framework
 * session, puts the lookup data module over the session's own connection, and installs the login
 * dialog, the service access check and the start-screen parts. The service user's access code
 * comes from DemoServiceAccessCode, worked out from the day's date.
 */
#include "tallyport/examples/suite-host/SuiteHostSession.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/JelszoDlg.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/StartScreenParts.h"
#include "tallyport/platform/rtl/DateTime.h"

namespace tp {

void StartSuiteHostSession(QObject *owner)
{
    TFrameworkHostValues values;
    values.SystemCode = QStringLiteral("HOT");
    values.WorkstationId = 1;
    values.Rendszerdatum = TDateTime::FromDate(QDate::currentDate());
    values.SystemTitle = QStringLiteral("Tallyport keretrendszer-bemutató");
    THot *hot = StartFrameworkSession(values, owner);
    // Made after StartFrameworkSession, because it is built over that session's NativeDB
    // connection.
    Hot_M() = new THot_M(hot->NativeDB, owner);
    SetPasswordDialogClass<TJelszoDlg>();
    // The code is worked out each time a password is checked, not once at start, so a session
    // still open past midnight takes the new day's code.
    TUserLogin::SetServiceAccessCheck(
        [](const QString &password) { return password == DemoServiceAccessCode(QDate::currentDate()); });
    InstallStartScreenParts();
    // The demo's own contact lines; the example addresses lead nowhere real.
    MakerContact() = {QStringLiteral("Tallyport Bemutató Kft."), QStringLiteral("+36 1 555 0100"),
                      QStringLiteral("1111 Budapest, Minta utca 1."), QStringLiteral("https://tallyport.example"),
                      QStringLiteral("info@tallyport.example"), QStringLiteral("https://tallyport.example/tavsegitseg")};
}

QString DemoServiceAccessCode(const QDate &day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

} // namespace tp
