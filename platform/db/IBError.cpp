/*
 * Builds the database layer's exception objects and the texts of its own client errors. An engine
 * error keeps its message, SQL code, engine error code, the operation and the SQL text. The
 * lost-connection, connect-timeout and cancelled kinds wrap an existing EIBError: they copy its
 * codes, operation and SQL, and the first two put a line of their own above its message.
 * IBClientErrorText maps each TIBClientError to a fixed English text, and IBClientError fills that
 * text's placeholder and throws EIBClientError.
 */
#include "tallyport/platform/db/IBError.h"

#include <utility>

namespace tp {

EIBError::EIBError(QString message, long sqlCode, long ibErrorCode, QString operation, QString sql)
    : EDatabaseError(std::move(message)), FSQLCode(sqlCode), FIBErrorCode(ibErrorCode),
      FOperation(std::move(operation)), FSQL(std::move(sql))
{
}

// The message is LostText, a newline, then the reason's own message. The codes, operation and SQL
// are copied from the reason, so a handler that checks SQLCode or IBErrorCode still sees the
// engine's values.
EIBConnectionLost::EIBConnectionLost(const EIBError &reason)
    : EIBError(LostText() + QLatin1Char('\n') + reason.Message(), reason.SQLCode(), reason.IBErrorCode(),
               reason.Operation(), reason.SQL())
{
}

// No engine call failed here, so both codes are 0 and the operation and SQL stay empty.
EIBConnectionLost::EIBConnectionLost() : EIBError(LostText(), 0, 0) {}

QString EIBConnectionLost::LostText()
{
    return QStringLiteral("Megszakadt a kapcsolat az adatbázissal.");
}

// QString::arg puts the seconds into the %1 of the first line, so a timeout of 30 shows the number
// 30 in that line. The reason's message follows after a newline, and its codes, operation and SQL
// are copied unchanged.
EIBConnectTimeout::EIBConnectTimeout(const EIBError &reason, int seconds)
    : EIBError(QStringLiteral("A kiszolgáló nem válaszolt a kapcsolódási időkorláton (%1 másodperc) belül.").arg(seconds)
                   + QLatin1Char('\n') + reason.Message(),
               reason.SQLCode(), reason.IBErrorCode(), reason.Operation(), reason.SQL()),
      FSeconds(seconds)
{
}

// The reason is copied whole, message and codes alike; only the type differs, so a catch site can
// tell a cancelled call apart from other engine errors.
EIBCancelled::EIBCancelled(const EIBError &reason) : EIBError(reason) {}

QString IBClientErrorText(TIBClientError error)
{
    // The switch has one case for each enumerator, so the empty string after it is returned only
    // for a value outside the enumeration.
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
    // The "%s" here is a literal marker and not a printf format: IBClientError replaces it with
    // its argument.
    case TIBClientError::FieldNotFound: return QStringLiteral("Field \"%s\" not found");
    case TIBClientError::ParameterNotFound: return QStringLiteral("Parameter \"%s\" not found");
    case TIBClientError::ColumnIndexOutOfRange: return QStringLiteral("Invalid column index (%s)");
    case TIBClientError::CursorNotOpen: return QStringLiteral("SQL cursor is not open");
    case TIBClientError::DPBConstantUnknown: return QStringLiteral("DPB Constant (%s) is unknown");
    case TIBClientError::TPBConstantUnknown: return QStringLiteral("TPB Constant (%s) is unknown");
    case TIBClientError::SPBConstantUnknown: return QStringLiteral("SPB Constant (%s) is unknown");
    case TIBClientError::ConnectTimeoutInvalid:
        return QStringLiteral("Invalid connect timeout (%s): give a whole number of seconds, 1 or more");
    case TIBClientError::ServiceNotActive: return QStringLiteral("Service is not active");
    }
    return QString();
}

void IBClientError(TIBClientError error, const QString &arg)
{
    QString text = IBClientErrorText(error);
    // Every "%s" is replaced, and a text without one is left as it is. For example, FieldNotFound
    // with the argument NAME gives: Field "NAME" not found.
    text.replace(QStringLiteral("%s"), arg);
    throw EIBClientError(text);
}

} // namespace tp
