#include "platform/db/IBError.h"

#include <QStringList>

namespace tp {

QString IBClientErrorText(TIBClientError error)
{
    switch (error) {
    case TIBClientError::TransactionNotAssigned: return QStringLiteral("Transaction not assigned");
    case TIBClientError::DatabaseNotAssigned: return QStringLiteral("Database not assigned");
    case TIBClientError::EmptySQLStatement: return QStringLiteral("Empty SQL Statement");
    case TIBClientError::NotInEditMode: return QStringLiteral("Not in edit mode");
    case TIBClientError::InvalidDataConversion: return QStringLiteral("Invalid data conversion");
    case TIBClientError::NotPermitted: return QStringLiteral("Not permitted");
    case TIBClientError::UnsupportedFeature: return QStringLiteral("Unsupported feature");
    case TIBClientError::DatabaseClosed: return QStringLiteral("Cannot perform operation -- DB is not open");
    case TIBClientError::DatabaseNameMissing: return QStringLiteral("Database name is missing");
    case TIBClientError::TransactionActive: return QStringLiteral("Transaction is active");
    case TIBClientError::TransactionNotActive: return QStringLiteral("Transaction is not active");
    case TIBClientError::CannotUpdate: return QStringLiteral("Cannot update. (No update query)");
    case TIBClientError::CannotInsert: return QStringLiteral("Cannot insert into dataset. (No insert query)");
    case TIBClientError::CannotDelete: return QStringLiteral("Cannot delete from dataset. (No delete query)");
    case TIBClientError::FieldNotFound: return QStringLiteral("Field \"%s\" not found");
    case TIBClientError::ParameterNotFound: return QStringLiteral("Parameter \"%s\" not found");
    case TIBClientError::ColumnIndexOutOfRange: return QStringLiteral("Invalid column index (%s)");
    case TIBClientError::CursorNotOpen: return QStringLiteral("SQL cursor is not open");
    case TIBClientError::DPBConstantUnknown: return QStringLiteral("DPB Constant (%s) is unknown");
    case TIBClientError::TPBConstantUnknown: return QStringLiteral("TPB Constant (%s) is unknown");
    case TIBClientError::SPBConstantUnknown: return QStringLiteral("SPB Constant (%s) is unknown");
    case TIBClientError::ServiceNotActive: return QStringLiteral("Service is not active");
    }
    return QString();
}

void IBClientError(TIBClientError error, const QString &arg)
{
    QString text = IBClientErrorText(error);
    text.replace(QStringLiteral("%s"), arg);
    throw EIBClientError(text);
}

void IBDatabaseError(const ISC_STATUS *status)
{
    long errorCode = 0;
    if (status[0] == isc_arg_gds)
        errorCode = static_cast<long>(status[1]);
    const long sqlCode = isc_sqlcode(status);
    QStringList lines;
    const ISC_STATUS *cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    throw EIBError(lines.join(QLatin1Char('\n')), sqlCode, errorCode);
}

void IBCheck(const ISC_STATUS *status)
{
    if (status[0] == isc_arg_gds && status[1] != 0)
        IBDatabaseError(status);
}

} // namespace tp
