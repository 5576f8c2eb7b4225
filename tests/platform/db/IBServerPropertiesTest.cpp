/*
 * Checks TIBServerProperties, which attaches to a server's service with login parameters and
 * reports its version. Tests that need a loopback server take its address and password from the
 * test support and skip when no address is set. The others use the local engine. Calls go in this
 * order: server name and parameters, then Attach, FetchVersionInfo and Detach. Fetching before
 * Attach, or attaching with parameters the client rejects, raises EIBClientError.
 */
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBServerProperties.h"
#include "support/Server.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(IBServerPropertiesTest, VersionOfTheLoopbackServer)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    TIBServerProperties service;
    service.SetServerName(server);
    service.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
    service.Attach();
    ASSERT_TRUE(service.Active());
    service.FetchVersionInfo();
    EXPECT_TRUE(service.VersionInfo().ServerVersion.contains(QStringLiteral("V3.0"))) << service.VersionInfo().ServerVersion.toStdString();
    EXPECT_FALSE(service.VersionInfo().ServerImplementation.isEmpty());
    service.Detach();
    EXPECT_FALSE(service.Active());
}

TEST(IBServerPropertiesTest, WrongPasswordIsRefusedByTheServer)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    TIBServerProperties service;
    service.SetServerName(server);
    // Putting "wrong" in front of the real password makes a mismatch certain. The refusal arrives
    // as EIBError, and the service stays inactive.
    service.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=wrong") + tptest::SysdbaPassword()});
    try {
        service.Attach();
        FAIL() << "no error";
    } catch (const EIBError &e) {
        EXPECT_EQ(e.IBErrorCode(), 335544472) << e.what(); // login refused
    }
    EXPECT_FALSE(service.Active());
}

TEST(IBServerPropertiesTest, VersionOfTheLocalEngine)
{
    // No server name is set here, so the version is expected from the local engine.
    TIBServerProperties service;
    service.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
    service.Attach();
    service.FetchVersionInfo();
    EXPECT_TRUE(service.VersionInfo().ServerVersion.contains(QStringLiteral("V3.0"))) << service.VersionInfo().ServerVersion.toStdString();
}

TEST(IBServerPropertiesTest, VersionNeedsAnAttachedService)
{
    TIBServerProperties service;
    EXPECT_THROW(service.FetchVersionInfo(), EIBClientError);
    service.SetParams({QStringLiteral("role=x")});
    // "role=x" alone is refused by the client before any attach.
    EXPECT_THROW(service.Attach(), EIBClientError);
}

TEST(IBServerPropertiesTest, TheServerOfADatabasePath)
{
    const QStringList login{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
    // ServerVersionOf derives the server from a database path. A bare path is expected to reach
    // the local engine, and "server:path" that server, where a wrong login raises EIBError. The
    // test never creates the file the path names.
    EXPECT_TRUE(TIBServerProperties::ServerVersionOf(QStringLiteral("/tmp/any.fdb"), login).contains(QStringLiteral("V3.0")));
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const QStringList serverLogin{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()};
    EXPECT_TRUE(TIBServerProperties::ServerVersionOf(server + QStringLiteral(":/tmp/any.fdb"), serverLogin)
                    .contains(QStringLiteral("V3.0")));
    const QStringList wrongLogin{QStringLiteral("user_name=SYSDBA"),
                                 QStringLiteral("password=wrong") + tptest::SysdbaPassword()};
    EXPECT_THROW(TIBServerProperties::ServerVersionOf(server + QStringLiteral(":/tmp/any.fdb"), wrongLogin), EIBError);
}

} // namespace
