/*
 * Reads and writes the trace window's rectangle as four integers in the current user's registry
 * through TRegistry.
 */
#include "tallyport/framework/trace/SQLTracePosition.h"

#include "tallyport/platform/sys/Registry.h"

namespace tp {

namespace {

const QString TraceKey = QStringLiteral("Software\\Morvane\\SQLTrace");

// A value that cannot be read as an integer raises ERegistryException, which here becomes the
// fallback.
int ReadOr(const TRegistry &registry, const QString &name, int fallback)
{
    try {
        return registry.ReadInteger(name);
    } catch (const ERegistryException &) {
        return fallback;
    }
}

} // namespace

QRect TSQLTracePosition::Load(const QRect &designed)
{
    TRegistry registry(HKEY_CURRENT_USER);
    // The key is opened read-only, so loading never creates it.
    if (!registry.OpenKeyReadOnly(TraceKey))
        return QRect(0, 600, designed.width(), designed.height());
    return QRect(ReadOr(registry, QStringLiteral("Left"), designed.left()),
                 ReadOr(registry, QStringLiteral("Top"), designed.top()),
                 ReadOr(registry, QStringLiteral("Width"), designed.width()),
                 ReadOr(registry, QStringLiteral("Height"), designed.height()));
}

void TSQLTracePosition::Save(const QRect &place)
{
    TRegistry registry(HKEY_CURRENT_USER);
    // Passing true creates the key when it is absent. If the key can be neither opened nor
    // created, this raises.
    if (!registry.OpenKey(TraceKey, true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(TraceKey));
    registry.WriteInteger(QStringLiteral("Top"), place.top());
    registry.WriteInteger(QStringLiteral("Left"), place.left());
    registry.WriteInteger(QStringLiteral("Width"), place.width());
    registry.WriteInteger(QStringLiteral("Height"), place.height());
    registry.WriteString(QStringLiteral("TraceSettings"), QString());
}

} // namespace tp
