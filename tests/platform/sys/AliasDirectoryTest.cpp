/*
 * Checks the alias directory against a file of bracketed alias sections, each followed by
 * name=value lines. Alias names and parameter names are matched ignoring case, and the file read
 * by default is the one TP_ALIAS_FILE names.
 */
#include "tallyport/platform/sys/AliasDirectory.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

QString WriteAliases(const tptest::TempDir &dir)
{
    const QString path = dir.File("aliases.conf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The Demo section writes its key in lower case with spaces around the equals sign, which the
    // expectations below see trimmed and matched against an upper-case name.
    file.write("[HOTDAT]\nSERVER NAME=dbhost:/data/hotel.fdb\nUSER NAME=SYSDBA\n[Demo]\nserver name = /srv/demo.fdb\n");
    return path;
}

} // namespace

TEST(AliasDirectoryTest, FindsAliasesAndTheirParametersIgnoringCase)
{
    tptest::TempDir dir;
    TAliasDirectory aliases(WriteAliases(dir));
    EXPECT_TRUE(aliases.IsAlias("hotdat"));
    EXPECT_TRUE(aliases.IsAlias("DEMO"));
    EXPECT_FALSE(aliases.IsAlias("PROD"));
    EXPECT_FALSE(aliases.IsAlias(""));
    EXPECT_EQ(aliases.GetAliasParams("HotDat"), QStringList({"SERVER NAME=dbhost:/data/hotel.fdb", "USER NAME=SYSDBA"}));
    EXPECT_EQ(aliases.GetAliasParams("demo"), QStringList({"server name=/srv/demo.fdb"}));
    EXPECT_TRUE(aliases.GetAliasParams("PROD").isEmpty());
    EXPECT_EQ(aliases.AliasParam("demo", "SERVER NAME"), "/srv/demo.fdb");
    EXPECT_EQ(aliases.AliasParam("prod", "SERVER NAME"), "");
}

TEST(AliasDirectoryTest, EnvironmentChoosesTheFileAndNoFileMeansNoAliases)
{
    tptest::TempDir dir;
    const QString path = WriteAliases(dir);
    qputenv("TP_ALIAS_FILE", path.toLocal8Bit());
    EXPECT_EQ(TAliasDirectory::DefaultFile(), path);
    EXPECT_TRUE(TAliasDirectory().IsAlias("HOTDAT"));

    qputenv("TP_ALIAS_FILE", dir.File("missing.conf").toLocal8Bit());
    EXPECT_FALSE(TAliasDirectory().IsAlias("HOTDAT"));
    EXPECT_TRUE(TAliasDirectory().GetAliasParams("HOTDAT").isEmpty());
    // The variable is removed so later tests read the default file again.
    qunsetenv("TP_ALIAS_FILE");
    EXPECT_NE(TAliasDirectory::DefaultFile(), path);
}
