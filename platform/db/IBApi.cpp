#include "tallyport/platform/db/IBApi.h"

#include "tallyport/platform/db/IBAttachWait.h"
#include "tallyport/platform/db/IBError.h"

#include <QElapsedTimer>
#include <QStringList>
#include <memory>
#include <optional>

namespace tp {

namespace {

// The engine's error: its message lines joined with line breaks and its codes.
EIBError EngineError(const ISC_STATUS *vector, const char *operation, const QString &sql)
{
    long errorCode = 0;
    if (vector[0] == isc_arg_gds)
        errorCode = static_cast<long>(vector[1]);
    const long sqlCode = isc_sqlcode(vector);
    QStringList lines;
    const ISC_STATUS *cursor = vector;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    return EIBError(lines.join(QLatin1Char('\n')), sqlCode, errorCode, QString::fromLatin1(operation), sql);
}

} // namespace

bool TIBStatus::AnyCode(const std::function<bool(ISC_STATUS)> &test) const
{
    if (!Failed())
        return false;
    // The codes of the vector: pairs of a kind and a value; a text argument takes two values.
    for (const ISC_STATUS *item = FVector; *item != isc_arg_end; item += *item == isc_arg_cstring ? 3 : 2)
        if (*item == isc_arg_gds && test(item[1]))
            return true;
    return false;
}

bool TIBStatus::ConnectionLost() const
{
    return AnyCode([](ISC_STATUS code) {
        switch (code) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
        case isc_net_server_shutdown:
            return true;
        default:
            return false;
        }
    });
}

bool TIBStatus::Cancelled() const
{
    return AnyCode([](ISC_STATUS code) { return code == isc_cancelled; });
}

void TIBStatus::Raise(const char *operation, const QString &sql) const
{
    const EIBError error = EngineError(FVector, operation, sql);
    if (ConnectionLost())
        throw EIBConnectionLost(error);
    if (Cancelled())
        throw EIBCancelled(error);
    throw error;
}

void TIBStatus::CheckConnect(const char *operation) const
{
    if (Failed())
        throw EngineError(FVector, operation, QString());
}

TIBHandle AttachWaiting(const char *operation, const QByteArray &name, int timeout, TIBAttachCall attach,
                        TIBAttachCall detach, QString *server)
{
    struct TAttached {
        TIBStatus Status;
        TIBHandle Handle;
        QString Server;
    };
    const auto attached = std::make_shared<TAttached>();
    // A host before a colon: the client reaches it over the network.
    const bool toServer = name.indexOf(':') > 0;
    QElapsedTimer clock;
    clock.start();
    TIBAttachWait::Run(
        [attached, attach, watched = toServer && server] {
            std::optional<TIBNewConnections> connections;
            if (watched)
                connections.emplace();
            attach(attached->Status, Raw(attached->Handle));
            if (connections && attached->Handle.Assigned())
                attached->Server = connections->Server();
        },
        [attached, detach] {
            if (!attached->Handle.Assigned())
                return;
            TIBStatus ignored;
            detach(ignored, Raw(attached->Handle));
        },
        toServer);
    // A server that answers rejects at once; the client library calls the end
    // of its wait for the first answer a rejection too.
    if (attached->Status.Failed() && attached->Status.Code() == isc_connect_reject
        && clock.elapsed() * 10 >= qint64(timeout) * 1000 * 9)
        throw EIBConnectTimeout(EngineError(attached->Status, operation, QString()), timeout);
    attached->Status.CheckConnect(operation);
    if (server)
        *server = attached->Server;
    return attached->Handle;
}

} // namespace tp
