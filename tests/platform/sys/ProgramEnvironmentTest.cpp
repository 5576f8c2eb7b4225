/*
 * Tests of the command-line, program-path and environment helpers. Replacing the command line or
 * program path changes process-wide state, so each test puts it back with ResetCommandLine or an
 * empty SetProgramPath before it ends.
 */
#include "tallyport/platform/sys/ProgramEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tp;

TEST(ProgramEnvironmentTest, CommandLineCanBeReplaced)
{
    // Parameters count from 1; index 0 is the program path, and any index outside 0 to ParamCount
    // gives an empty string.
    SetCommandLine({"alias=test", "ALIAS=prod"});
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "alias=test");
    EXPECT_EQ(ParamStr(2), "ALIAS=prod");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
    EXPECT_EQ(ParamStr(0), ProgramPath());
    SetCommandLine({});
    EXPECT_EQ(ParamCount(), 0);
    ResetCommandLine();
    EXPECT_EQ(ParamCount(), QCoreApplication::arguments().size() - 1);
}

TEST(ProgramEnvironmentTest, ProgramPathCanPretendAnotherFolder)
{
    SetProgramPath("/opt/Demo/tallyport");
    EXPECT_EQ(ProgramPath(), "/opt/Demo/tallyport");
    EXPECT_EQ(ParamStr(0), "/opt/Demo/tallyport");
    // The folder part keeps its trailing slash; a name without a slash has none.
    EXPECT_EQ(ExtractFilePath(ProgramPath()), "/opt/Demo/");
    SetProgramPath(QString());
    EXPECT_EQ(ProgramPath(), QCoreApplication::applicationFilePath());
}

TEST(ProgramEnvironmentTest, PathsEnvironmentAndComputerName)
{
    EXPECT_EQ(ExtractFilePath("/x/y/Sablon.xml"), "/x/y/");
    EXPECT_EQ(ExtractFilePath("Sablon.xml"), "");
    EXPECT_EQ(ExtractFilePath("/"), "/");
    qputenv("TP_TEST_VARIABLE", "érték");
    EXPECT_EQ(GetEnvironmentVariable("TP_TEST_VARIABLE"), QString::fromUtf8("érték"));
    qunsetenv("TP_TEST_VARIABLE");
    EXPECT_EQ(GetEnvironmentVariable("TP_TEST_VARIABLE"), "");
    EXPECT_FALSE(ComputerName().isEmpty());
    // Only the host name, without any domain part.
    EXPECT_FALSE(ComputerName().contains(u'.'));
}
