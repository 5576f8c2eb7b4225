#pragma once

// The Firebird client C API as the database layer's own sources use it. Private
// to platform/db: no header and no other folder includes this one.

#include "tallyport/platform/db/IBHandle.h"
#include "tallyport/platform/db/IBXSQLVAR.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <type_traits>
#include <vector>
#include <ibase.h>

namespace tp {

static_assert(std::is_same_v<FB_API_HANDLE, std::uint32_t>, "TIBHandle holds the client library's handle value");
static_assert(IBSQLType::Text == SQL_TEXT && IBSQLType::Varying == SQL_VARYING && IBSQLType::Short == SQL_SHORT
              && IBSQLType::Long == SQL_LONG && IBSQLType::Float == SQL_FLOAT && IBSQLType::Double == SQL_DOUBLE
              && IBSQLType::DFloat == SQL_D_FLOAT && IBSQLType::Timestamp == SQL_TIMESTAMP
              && IBSQLType::Blob == SQL_BLOB && IBSQLType::Array == SQL_ARRAY && IBSQLType::Time == SQL_TYPE_TIME
              && IBSQLType::Date == SQL_TYPE_DATE && IBSQLType::Int64 == SQL_INT64
              && IBSQLType::Boolean == SQL_BOOLEAN,
              "the public type codes are the engine's");

struct TIBHandleAccess {
    static FB_API_HANDLE *Raw(TIBHandle &handle) { return &handle.FValue; }
};

// The address the client library reads and writes the handle through.
inline FB_API_HANDLE *Raw(TIBHandle &handle)
{
    return TIBHandleAccess::Raw(handle);
}

// The status vector of one client-library call: pass it to the call, then Check.
class TIBStatus {
public:
    operator ISC_STATUS *() { return FVector; }
    bool Failed() const { return FVector[0] == isc_arg_gds && FVector[1] != 0; }
    // The engine's error code of the failed call.
    ISC_STATUS Code() const { return FVector[1]; }
    // The call failed because the connection to the server is gone.
    bool ConnectionLost() const;
    // The call was cancelled (fb_cancel_operation).
    bool Cancelled() const;
    // Raises EIBError when the call failed: the engine's message lines joined with
    // line breaks, its SQL code and first error code, `operation` (what the layer
    // was doing) and `sql` (the statement's text, when there is one). A call on
    // a connection that is gone raises EIBConnectionLost.
    void Check(const char *operation, const QString &sql = QString()) const
    {
        if (Failed())
            Raise(operation, sql);
    }
    [[noreturn]] void Raise(const char *operation, const QString &sql = QString()) const;
    // For the calls that make a connection: a server out of reach is no lost connection.
    void CheckConnect(const char *operation) const;

private:
    // Whether one of the vector's error codes passes `test`.
    bool AnyCode(const std::function<bool(ISC_STATUS)> &test) const;

    ISC_STATUS_ARRAY FVector{};
};

// An attach through TIBAttachWait: `attach` is the client call (the status
// and the address of the new handle given), `detach` the call that frees a
// handle made by an attach that was let go; `name` the database or service
// it attaches ("host:..." goes to a server), `timeout` the connect timeout
// its parameter block gives, in seconds. The new handle; the attach's error is
// raised as CheckConnect raises it, or as EIBConnectTimeout when the attach
// ended for want of the server's answer. `server`, when given, is set to the
// address of the server the attach connected to (TIBNewConnections), empty
// when that is not known.
using TIBAttachCall = std::function<void(ISC_STATUS *status, FB_API_HANDLE *handle)>;
TIBHandle AttachWaiting(const char *operation, const QByteArray &name, int timeout, TIBAttachCall attach,
                        TIBAttachCall detach, QString *server = nullptr);

// The engine's description of a column or parameter and the buffers it reads
// and writes the value through.
struct TIBXSQLVAR::TEngineVar {
    explicit TEngineVar(const XSQLVAR &described) : Described(described), Var(described) {}
    XSQLVAR Described;
    XSQLVAR Var;
    std::vector<char> Data;
    short Indicator = 0;
};

} // namespace tp
