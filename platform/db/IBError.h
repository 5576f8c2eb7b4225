#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QString>

namespace tp {

// An error reported by the database engine: its message text, SQL code and error
// code, with what the layer was doing (e.g. "prepare", "fetch") and, for a
// statement, its SQL text.
class EIBError : public EDatabaseError {
public:
    EIBError(QString message, long sqlCode, long ibErrorCode, QString operation = QString(), QString sql = QString());
    long SQLCode() const { return FSQLCode; }
    long IBErrorCode() const { return FIBErrorCode; }
    const QString &Operation() const { return FOperation; }
    // Empty for an error outside a statement.
    const QString &SQL() const { return FSQL; }

private:
    long FSQLCode;
    long FIBErrorCode;
    QString FOperation;
    QString FSQL;
};

// The connection to the server is gone (the server stopped, the network broke,
// an administrator ended the connection): the message names the loss in the
// user's words, with the engine's own text below it.
class EIBConnectionLost : public EIBError {
public:
    explicit EIBConnectionLost(const EIBError &reason);
    // The user's words alone: the connection was found gone before any call.
    EIBConnectionLost();
    static QString LostText();
};

// The server did not answer an attach within the connect timeout (the engine
// calls it a rejected connection): the message says so in the user's words,
// with the engine's own text below it.
class EIBConnectTimeout : public EIBError {
public:
    EIBConnectTimeout(const EIBError &reason, int seconds);
    int Seconds() const { return FSeconds; }

private:
    int FSeconds;
};

// The server stopped the call because it was cancelled (TIBDatabase::CancelOperation).
class EIBCancelled : public EIBError {
public:
    explicit EIBCancelled(const EIBError &reason);
};

// An error the database access layer raises itself, before or without the engine.
class EIBClientError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The access layer's own failures, raised as EIBClientError with fixed texts.
enum class TIBClientError {
    TransactionNotAssigned,
    DatabaseNotAssigned,
    EmptySQLStatement,
    NotInEditMode,
    InvalidDataConversion,
    NotPermitted,
    UnsupportedFeature,
    DatabaseClosed,
    DatabaseNameMissing,
    TransactionActive,
    TransactionNotActive,
    CannotUpdate,
    CannotInsert,
    CannotDelete,
    FieldNotFound,        // %s: the column name
    ParameterNotFound,    // %s: the parameter name
    ColumnIndexOutOfRange, // %s: the index
    CursorNotOpen,
    DPBConstantUnknown,   // %s: the parameter line's name
    TPBConstantUnknown,   // %s: the parameter line's name
    SPBConstantUnknown,   // %s: the parameter line's name
    ConnectTimeoutInvalid, // %s: the parameter line
    ServiceNotActive,
};

QString IBClientErrorText(TIBClientError error);
// Raises EIBClientError; `arg` fills the "%s" of the texts that have one.
[[noreturn]] void IBClientError(TIBClientError error, const QString &arg = QString());

} // namespace tp
