/*
 * Attaches to a server's service manager, asks it for version items and detaches again. Attach
 * builds a service parameter block from the login lines, derives the service name, and hands the
 * attach call and isc_service_detach to AttachWaiting with the connect timeout from the same
 * lines. FetchVersionInfo needs an attached handle. ServerVersionOf runs the whole sequence on a
 * temporary object whose destructor detaches.
 */
#include "tallyport/platform/db/IBServerProperties.h"

#include "tallyport/platform/db/IBApi.h"
#include "tallyport/platform/db/IBInfoReader.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBParamBlock.h"

namespace tp {

TIBServerProperties::TIBServerProperties(QObject *owner) : TComponent(owner) {}

TIBServerProperties::~TIBServerProperties()
{
    // The status of this detach is never checked.
    if (FHandle.Assigned()) {
        // Nothing can be raised from here; the handle is gone either way.
        TIBStatus status;
        isc_service_detach(status, Raw(FHandle));
    }
}

void TIBServerProperties::Attach()
{
    // Calling Attach on an already attached object does nothing.
    if (Active())
        return;
    const QByteArray spb = IBParamBlock::ServiceParams(FParams);
    // For example, ServerName "db1" gives "db1:service_mgr", and an empty name gives
    // "service_mgr".
    const QByteArray service = FServerName.isEmpty() ? QByteArray("service_mgr")
                                                     : (FServerName + QStringLiteral(":service_mgr")).toUtf8();
    FHandle = AttachWaiting(
        "attach service manager", service, IBParamBlock::ConnectTimeoutOf(FParams),
        [service, spb](ISC_STATUS *status, FB_API_HANDLE *handle) {
            // The lambda holds copies of both byte arrays, so the pointers it passes stay valid
            // whenever AttachWaiting calls it.
            isc_service_attach(status, static_cast<unsigned short>(service.size()), service.constData(), handle,
                               static_cast<unsigned short>(spb.size()), spb.constData());
        },
        isc_service_detach);
}

void TIBServerProperties::Detach()
{
    if (!Active())
        return;
    TIBStatus status;
    isc_service_detach(status, Raw(FHandle));
    // The handle is cleared before the status is checked, so a failed detach still leaves the
    // object inactive.
    FHandle.Clear();
    status.Check("detach service manager");
}

void TIBServerProperties::FetchVersionInfo()
{
    if (!Active())
        IBClientError(TIBClientError::ServiceNotActive);
    const char items[] = {isc_info_svc_server_version, isc_info_svc_implementation, isc_info_svc_version};
    char buffer[1024] = {};
    TIBStatus status;
    isc_service_query(status, Raw(FHandle), nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    status.Check("query service manager");
    TVersionInfo info;
    TIBInfoReader reader(buffer, sizeof buffer, {isc_info_svc_version});
    // The loop stops at the first item that is not one of the three asked for.
    while (reader.Next()) {
        if (reader.Item() == isc_info_svc_version)
            info.ServiceVersion = static_cast<int>(reader.Integer());
        else if (reader.Item() == isc_info_svc_server_version)
            info.ServerVersion = reader.Text().trimmed();
        else if (reader.Item() == isc_info_svc_implementation)
            info.ServerImplementation = reader.Text().trimmed();
        else
            break;
    }
    // FVersionInfo changes only after a successful query; if the query raises, the earlier value
    // stays.
    FVersionInfo = info;
}

QString TIBServerProperties::ServerVersionOf(const QString &databasePath, const QStringList &loginLines)
{
    TIBServerProperties service;
    // "db1:/data/a.fdb" gives ServerName "db1", while "/data/a.fdb" gives an empty name, which
    // means the local engine.
    const qsizetype colon = databasePath.indexOf(QLatin1Char(':'));
    service.SetServerName(colon < 0 ? QString() : databasePath.left(colon));
    service.SetParams(loginLines);
    // If Attach or FetchVersionInfo raises, the local object's destructor still detaches it.
    service.Attach();
    service.FetchVersionInfo();
    return service.VersionInfo().ServerVersion;
}

} // namespace tp
