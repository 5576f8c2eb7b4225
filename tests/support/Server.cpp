#include "support/Server.h"

#include <QtGlobal>

namespace tptest {

QString ServerAddress()
{
    return qEnvironmentVariable("TP_FB_SERVER");
}

QString SysdbaPassword()
{
    return qEnvironmentVariable("TP_FB_SYSDBA_PASSWORD", QStringLiteral("masterkey"));
}

} // namespace tptest
