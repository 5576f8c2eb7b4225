#include "platform/db/IBApi.h"

#include "platform/db/IBError.h"

#include <QStringList>

namespace tp {

void TIBStatus::Raise(const char *operation, const QString &sql) const
{
    long errorCode = 0;
    if (FVector[0] == isc_arg_gds)
        errorCode = static_cast<long>(FVector[1]);
    const long sqlCode = isc_sqlcode(FVector);
    QStringList lines;
    const ISC_STATUS *cursor = FVector;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    throw EIBError(lines.join(QLatin1Char('\n')), sqlCode, errorCode, QString::fromLatin1(operation), sql);
}

} // namespace tp
