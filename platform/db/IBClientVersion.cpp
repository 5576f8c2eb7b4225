#include "tallyport/platform/db/IBClientVersion.h"

#include "tallyport/platform/db/IBApi.h"

#include <array>

namespace tp {

QString ClientLibraryVersionText()
{
    // The call writes at most a short line; the buffer is far larger.
    std::array<ISC_SCHAR, 256> buffer{};
    isc_get_client_version(buffer.data());
    return QString::fromLatin1(buffer.data()).trimmed();
}

QString ClientLibraryVersion()
{
    return ClientLibraryVersionText().right(3);
}

} // namespace tp
