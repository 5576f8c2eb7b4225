/*
 * Tests of TRegistry, whose root keys are kept in files below the folder that TP_REGISTRY_ROOT
 * names, one file per root as RootFile shows. Each test writes through one object and reads
 * through another, so values must survive in those files. The fixture points the variable at a
 * fresh TempDir for every test and unsets it afterwards.
 */
#include "tallyport/platform/sys/Registry.h"

#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Points the registry at a folder of the test's own.
class RegistryTest : public ::testing::Test {
protected:
    // Dir is built before SetUp and destroyed after TearDown, so its path is valid throughout.
    void SetUp() override { qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8()); }
    void TearDown() override { qunsetenv("TP_REGISTRY_ROOT"); }
    tptest::TempDir Dir;
};

} // namespace

TEST_F(RegistryTest, ValuesSurviveInAnotherObjectWithNamesInAnyCase)
{
    // The length is given explicitly so that the embedded zero byte is kept; with "=", "[" and the
    // line break, these are the characters a text store must escape.
    const QByteArray binary("\x00\x01\xfe\xff=[\n", 7);
    const QString awkward = QStringLiteral("a=b\\c\r\nd[e]\n[x]");
    {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Morvane\\SQLTrace"), true));
        // An empty string is still a value: it exists and reads back empty.
        registry.WriteString(QStringLiteral("TraceSettings"), QString());
        registry.WriteString(QStringLiteral("Text"), awkward);
        registry.WriteString(QStringLiteral("[odd=name\\"), QStringLiteral("ő"));
        registry.WriteInteger(QStringLiteral("Count"), -42);
        registry.WriteBinaryData(QStringLiteral("Blob"), binary);
    }
    TRegistry registry;
    // Backslashes at both ends and a different letter case still open the key, and CurrentPath
    // shows the key as it was created, without the slashes.
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\morvane\\sqltrace\\")));
    EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Software\\Morvane\\SQLTrace"));
    EXPECT_TRUE(registry.ValueExists(QStringLiteral("tracesettings")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("TraceSettings")), QString());
    EXPECT_EQ(registry.ReadString(QStringLiteral("TEXT")), awkward);
    EXPECT_EQ(registry.ReadString(QStringLiteral("[ODD=NAME\\")), QStringLiteral("ő"));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("count")), -42);
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("blob")), binary);
}

TEST_F(RegistryTest, OverwritingKeepsOneValue)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\A"), true));
    registry.WriteInteger(QStringLiteral("N"), 1);
    // Names ignore case, so writing "n" replaces the integer "N" and of a different type; only one
    // value remains, and a second delete finds nothing.
    registry.WriteString(QStringLiteral("n"), QStringLiteral("two"));
    EXPECT_EQ(registry.ReadString(QStringLiteral("N")), QStringLiteral("two"));
    EXPECT_TRUE(registry.DeleteValue(QStringLiteral("N")));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("n")));
    EXPECT_FALSE(registry.DeleteValue(QStringLiteral("N")));
}

TEST_F(RegistryTest, KeysOpenAbsoluteOrRelativeAndCreateTheirParents)
{
    TRegistry registry;
    // Opening without create fails and leaves not even the first part of the path.
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software\\System\\AddOn"), false));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\System\\AddOn"), true));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\software")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\Software\\System")));
    // A leading backslash starts from the root, and "Morvane" without one is taken relative to the
    // open key, giving Software\Morvane.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software"), false));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Morvane"), true));
    EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Software\\Morvane"));
    // After CloseKey, relative names start from the root again.
    registry.CloseKey();
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software\\Morvane")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Morvane")));
}

TEST_F(RegistryTest, RootsAreSeparate)
{
    TRegistry user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(QStringLiteral("Software\\X"), true));
    user.WriteString(QStringLiteral("V"), QStringLiteral("user"));
    // Each root is its own file, so a key made under one is absent from the others.
    for (TRootKey root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE}) {
        TRegistry other(root);
        EXPECT_FALSE(other.KeyExists(QStringLiteral("Software\\X")));
        ASSERT_TRUE(other.OpenKey(QStringLiteral("Software\\X"), true));
        EXPECT_FALSE(other.ValueExists(QStringLiteral("V")));
    }
    EXPECT_NE(TRegistry::RootFile(HKEY_CLASSES_ROOT), TRegistry::RootFile(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(TRegistry::RootFile(HKEY_CURRENT_USER).startsWith(Dir.Path()));
    // Changing the root closes the open key.
    user.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(user.CurrentPath().isEmpty());
}

TEST_F(RegistryTest, MissingAndMistypedValues)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("K"), true));
    registry.WriteString(QStringLiteral("S"), QStringLiteral("12"));
    registry.WriteInteger(QStringLiteral("I"), 12);
    // A missing string reads as empty, but a missing integer or binary value throws, and values
    // are never converted between types, not even "12".
    EXPECT_EQ(registry.ReadString(QStringLiteral("missing")), QString());
    EXPECT_THROW(registry.ReadInteger(QStringLiteral("missing")), ERegistryException);
    EXPECT_THROW(registry.ReadBinaryData(QStringLiteral("missing")), ERegistryException);
    EXPECT_THROW(registry.ReadInteger(QStringLiteral("S")), ERegistryException);
    EXPECT_THROW(registry.ReadString(QStringLiteral("I")), ERegistryException);
    EXPECT_THROW(registry.ReadBinaryData(QStringLiteral("I")), ERegistryException);
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesChanges)
{
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey(QStringLiteral("K"), true));
        writer.WriteInteger(QStringLiteral("I"), 1);
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("K")));
    // A read-only key refuses changes: writing throws, deleting reports false, and the stored
    // value is left alone.
    EXPECT_THROW(registry.WriteInteger(QStringLiteral("I"), 2), ERegistryException);
    EXPECT_FALSE(registry.DeleteValue(QStringLiteral("I")));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("I")), 1);
    EXPECT_FALSE(registry.OpenKeyReadOnly(QStringLiteral("\\Missing")));
}

TEST_F(RegistryTest, UnwritableRootCreatesNothing)
{
    // A registry folder below a plain file can never be made.
    QFile blocker(Dir.File(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made below a plain file, so creating a key fails, and writing with no key
    // open throws.
    qputenv("TP_REGISTRY_ROOT", Dir.File(QStringLiteral("file/registry")).toUtf8());
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software\\System\\AddOn"), true));
    EXPECT_THROW(registry.WriteString(QStringLiteral("V"), QStringLiteral("x")), ERegistryException);
}
