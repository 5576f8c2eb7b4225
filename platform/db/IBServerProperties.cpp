#include "platform/db/IBServerProperties.h"

#include "platform/db/IBError.h"
#include "platform/db/IBParamBlock.h"

namespace tp {

TIBServerProperties::TIBServerProperties(QObject *owner) : TComponent(owner) {}

TIBServerProperties::~TIBServerProperties()
{
    if (FHandle != 0) {
        // Nothing can be raised from here; the handle is gone either way.
        ISC_STATUS_ARRAY status;
        isc_service_detach(status, &FHandle);
    }
}

void TIBServerProperties::Attach()
{
    if (Active())
        return;
    const QByteArray spb = IBParamBlock::ServiceParams(FParams);
    const QByteArray service = FServerName.isEmpty() ? QByteArray("service_mgr")
                                                     : (FServerName + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = 0;
    isc_service_attach(status, static_cast<unsigned short>(service.size()), service.constData(), &handle,
                       static_cast<unsigned short>(spb.size()), spb.constData());
    IBCheck(status);
    FHandle = handle;
}

void TIBServerProperties::Detach()
{
    if (!Active())
        return;
    ISC_STATUS_ARRAY status;
    isc_service_detach(status, &FHandle);
    FHandle = 0;
    IBCheck(status);
}

void TIBServerProperties::FetchVersionInfo()
{
    if (!Active())
        IBClientError(TIBClientError::ServiceNotActive);
    const char items[] = {isc_info_svc_server_version, isc_info_svc_implementation, isc_info_svc_version};
    char buffer[1024] = {};
    ISC_STATUS_ARRAY status;
    isc_service_query(status, &FHandle, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    IBCheck(status);
    TVersionInfo info;
    const char *p = buffer;
    const char *end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        if (item == isc_info_svc_version) {
            info.ServiceVersion = static_cast<int>(isc_vax_integer(p, 4));
            p += 4;
            continue;
        }
        const auto length = static_cast<unsigned short>(isc_vax_integer(p, 2));
        p += 2;
        const QString text = QString::fromUtf8(p, length).trimmed();
        p += length;
        if (item == isc_info_svc_server_version)
            info.ServerVersion = text;
        else if (item == isc_info_svc_implementation)
            info.ServerImplementation = text;
        else
            break;
    }
    FVersionInfo = info;
}

} // namespace tp
