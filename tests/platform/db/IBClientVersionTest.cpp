/*
 * Checks that the client library reports the same version as the local engine, which is reached
 * through a service attach as SYSDBA.
 */
#include "tallyport/platform/db/IBClientVersion.h"
#include "tallyport/platform/db/IBServerProperties.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// The client library carries the local engine, so both name one version.
TEST(IBClientVersionTest, IsTheLocalEnginesMajorAndMinorVersion)
{
    TIBServerProperties service;
    service.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
    service.Attach();
    service.FetchVersionInfo();
    const QString serverVersion = service.VersionInfo().ServerVersion.trimmed();
    EXPECT_TRUE(ClientLibraryVersionText().endsWith(QStringLiteral(" Firebird ") + ClientLibraryVersion()))
        << ClientLibraryVersionText().toStdString();
    // Only the last three characters of the server's text are compared, so a server text ending in
    // "4.0" needs a client version of exactly "4.0".
    EXPECT_EQ(ClientLibraryVersion(), serverVersion.right(3)) << serverVersion.toStdString();
}

} // namespace
