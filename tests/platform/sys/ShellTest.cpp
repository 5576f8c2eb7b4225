#include "platform/sys/Shell.h"

#include "support/TempDir.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

TEST(ShellTest, StartsTheProgramInItsFolder)
{
    tptest::TempDir dir;
    TShellRequest request;
    request.Verb = QStringLiteral("open");
    request.Program = QStringLiteral("touch");
    request.Parameters = QStringLiteral("started.txt");
    request.Directory = dir.Path();
    ASSERT_TRUE(ShellExecute(request));
    EXPECT_TRUE(QTest::qWaitFor([&dir] { return QFile::exists(dir.File(QStringLiteral("started.txt"))); }));

    request.Program = QStringLiteral("/no/such/program");
    EXPECT_FALSE(ShellExecute(request));
}

TEST(ShellTest, AHandlerTakesTheRequestsUntilItIsRemoved)
{
    QStringList seen;
    SetShellHandler([&seen](const TShellRequest &request) {
        seen << request.Program + u' ' + request.Parameters;
        return true;
    });
    TShellRequest request;
    request.Program = QStringLiteral("/no/such/program");
    request.Parameters = QStringLiteral("a b");
    EXPECT_TRUE(ShellExecute(request));
    EXPECT_EQ(seen, QStringList({"/no/such/program a b"}));
    SetShellHandler({});
    EXPECT_FALSE(ShellExecute(request));
    EXPECT_EQ(seen.size(), 1);
}
