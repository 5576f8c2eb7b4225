/*
 * Creates the module's children, all owned by it so they are freed with it. The connection and the
 * transaction are set as each other's defaults, and the timer gets a 60000 ms (one minute)
 * interval but is not started here.
 */
#include "tallyport/core/Hot.h"

#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"

namespace tp {

THot::THot(QObject *owner) : TComponent(owner)
{
    setObjectName(QStringLiteral("Hot"));
    NativeDB = new TMVIBDatabase(this);
    NativeDB->setObjectName(QStringLiteral("NativeDB"));
    NativeTr = new TIBTransaction(this);
    NativeTr->setObjectName(QStringLiteral("NativeTr"));
    NativeTr->SetDefaultDatabase(NativeDB);
    NativeDB->SetDefaultTransaction(NativeTr);
    SystemTimer = new QTimer(this);
    SystemTimer->setObjectName(QStringLiteral("SystemTimer"));
    SystemTimer->setInterval(60000);
}

} // namespace tp
