#include "examples/suite-host/SuiteHostSession.h"

#include "core/Hot_M.h"
#include "core/MVIBDatabase.h"
#include "core/Session.h"
#include "framework/forms/OpenForm.h"
#include "framework/login/JelszoDlg.h"
#include "framework/startscreen/StartScreenParts.h"
#include "platform/rtl/DateTime.h"

#include <QDate>

namespace tp {

void StartSuiteHostSession(QObject *owner)
{
    TFrameworkHostValues values;
    values.SystemCode = QStringLiteral("HOT");
    values.WorkstationId = 1;
    values.Rendszerdatum = TDateTime::FromDate(QDate::currentDate());
    values.SystemTitle = QStringLiteral("Tallyport keretrendszer-bemutató");
    THot *hot = StartFrameworkSession(values, owner);
    Hot_M() = new THot_M(hot->NativeDB, owner);
    SetPasswordDialogClass<TJelszoDlg>();
    InstallStartScreenParts();
}

} // namespace tp
