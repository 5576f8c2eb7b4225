#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <ibase.h>

namespace tp {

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
    ServiceNotActive,
};

QString IBClientErrorText(TIBClientError error);
// Raises EIBClientError; `arg` fills the "%s" of the texts that have one.
[[noreturn]] void IBClientError(TIBClientError error, const QString &arg = QString());

// Raises EIBError from a failed call's status vector: the engine's message lines
// joined with line breaks, its SQL code and its first error code.
[[noreturn]] void IBDatabaseError(const ISC_STATUS *status);
// Raises when `status` reports a failure (its second element is not zero).
void IBCheck(const ISC_STATUS *status);

} // namespace tp
