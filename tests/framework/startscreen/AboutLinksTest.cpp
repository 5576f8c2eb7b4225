/*
 * Tests the helpers that read registry values for the about box's links, then TAboutLinks itself.
 * The two table tests feed values straight to BrowserFromIconValue and RemoteSupportCommand. The
 * fixture gives the registry its own temporary root, creates an executable file named browser,
 * records every shell request as "open|address" or "start|program|parameters" and sets only the
 * remote support page of the maker contact. The tests show that a registered browser or support
 * program is started only when its file exists, and that otherwise the address is opened through
 * the desktop.
 */
#include "tallyport/framework/startscreen/AboutLinks.h"

#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/sys/Shell.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(AboutLinks, TheBrowserOfTheIconValue)
{
    struct Case {
        const char *Value;
        const char *Browser;
    };
    // The cases show quotes and "-nohome" options dropped and a trailing comma with a single digit
    // cut off, while ",12" stays and the blanks around removed options remain, so each expected
    // text is exact to the blank.
    const Case cases[] = {
        {"\"C:\\Program Files\\Mozilla Firefox\\firefox.exe\",0", "C:\\Program Files\\Mozilla Firefox\\firefox.exe"},
        {"C:\\Opera\\opera.exe -nohome,1", "C:\\Opera\\opera.exe "},
        {"\"C:\\Opera\\opera.exe\" -nohome -nohome,12", "C:\\Opera\\opera.exe  ,12"},
        {"/usr/bin/firefox", "/usr/bin/firefox"},
        {"", ""},
        {",1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BrowserFromIconValue(QString::fromLatin1(c.Value)), QString::fromLatin1(c.Browser)) << c.Value;
}

TEST(AboutLinks, TheRemoteSupportProgramOfItsCommand)
{
    struct Case {
        const char *Value;
        const char *Command;
    };
    // An unquoted command with a "%1" argument comes back with the program quoted and the argument
    // dropped; a quoted program loses whatever follows it; an unquoted command without "%1" is
    // only trimmed.
    const Case cases[] = {
        {"\"C:\\Program Files\\TeamViewer\\TeamViewer.exe\" \"%1\"", "\"C:\\Program Files\\TeamViewer\\TeamViewer.exe\""},
        {"  C:\\TV\\TeamViewer.exe --config  ", "C:\\TV\\TeamViewer.exe --config"},
        {"C:\\TV\\TeamViewer.exe \"%1\"", "\"C:\\TV\\TeamViewer.exe\""},
        {"\"C:\\Remote\\rs.exe\" -x", "\"C:\\Remote\\rs.exe\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RemoteSupportCommand(QString::fromLatin1(c.Value)), QString::fromLatin1(c.Command)) << c.Value;
}

// A registry of the test's own, a program file that is there, and the shell
// replaced by a record of what it was asked to start.
class AboutLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8());
        // A real file with the owner's execute bit, because a registered program is used only when
        // its file exists.
        Program = Dir.File(QStringLiteral("browser"));
        QFile file(Program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        file.close();
        SetShellHandler([this](const TShellRequest &request) {
            Started << (request.Action == TShellAction::Open
                            ? QStringLiteral("open|") + request.Address.toString()
                            : QStringLiteral("start|") + request.Program + QLatin1Char('|') + request.Parameters);
            return Answer;
        });
        // Only the support page is set; every other contact field stays empty.
        MakerContact().RemoteSupportPage = QStringLiteral("https://support.example/remote");
    }
    void TearDown() override
    {
        SetShellHandler({});
        qunsetenv("TP_REGISTRY_ROOT");
        MakerContact() = {};
    }
    void Register(TRootKey root, const QString &key, const QString &value)
    {
        // Writes value as the key's unnamed value; a key that cannot be opened fails the test and
        // returns early.
        TRegistry registry(root);
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString(QString(), value);
    }

    tptest::TempDir Dir;
    QString Program;
    QStringList Started;
    TShellResult Answer;
};

TEST_F(AboutLinksTest, AWebPageOpensInTheRegisteredBrowser)
{
    Register(HKEY_CLASSES_ROOT, QStringLiteral("\\http\\defaulticon"), QLatin1Char('"') + Program + "\",0");
    EXPECT_TRUE(TAboutLinks::OpenWebPage(QStringLiteral("www.example.hu")).Succeeded());
    // The page is passed as the browser's parameters, with a leading blank and without a scheme.
    EXPECT_EQ(Started, QStringList({"start|" + Program + "| www.example.hu"}));
}

TEST_F(AboutLinksTest, WithoutARegisteredBrowserTheDesktopOpensThePage)
{
    TAboutLinks::OpenWebPage(QStringLiteral("www.example.hu"));
    Register(HKEY_CLASSES_ROOT, QStringLiteral("\\http\\defaulticon"), QStringLiteral("\"C:\\missing\\browser.exe\",0"));
    TAboutLinks::OpenWebPage(QStringLiteral("www.example.hu"));
    EXPECT_EQ(Started, QStringList({"open|http://www.example.hu", "open|http://www.example.hu"}));
}

TEST_F(AboutLinksTest, AMailGoesToTheDesktopsMailer)
{
    EXPECT_TRUE(TAboutLinks::OpenMail(QStringLiteral("info@example.hu")).Succeeded());
    EXPECT_EQ(Started, QStringList({"open|mailto:info@example.hu"}));
}

TEST_F(AboutLinksTest, ALinkThatCannotOpenTellsWhy)
{
    Answer = {QStringLiteral("nincs levelezőprogram")};
    EXPECT_EQ(TAboutLinks::OpenMail(QStringLiteral("info@example.hu")).Error,
              "A \"mailto:info@example.hu\" nem nyitható meg: nincs levelezőprogram");
    // Registering the bare program path lets StartRemoteSupport reach the shell, so the same
    // failing answer shows up in its message.
    Register(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Classes\\TeamViewerConfiguration\\shell\\open\\command"),
             Program);
    EXPECT_EQ(TAboutLinks::StartRemoteSupport().Error,
              QStringLiteral("A \"%1\" program nem indítható el: nincs levelezőprogram").arg(Program));
}

TEST_F(AboutLinksTest, RemoteSupportStartsTheInstalledProgram)
{
    Register(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Classes\\TeamViewerConfiguration\\shell\\open\\command"),
             QLatin1Char('"') + Program + QStringLiteral("\" \"%1\""));
    EXPECT_TRUE(TAboutLinks::StartRemoteSupport().Succeeded());
    // The "%1" argument is dropped, so the program starts with empty parameters.
    EXPECT_EQ(Started, QStringList({"start|" + Program + "|"}));
}

TEST_F(AboutLinksTest, RemoteSupportWithoutTheProgramOpensTheSupportPage)
{
    // First with nothing registered, then with a command whose program file does not exist: each
    // falls back to the support page set in SetUp.
    TAboutLinks::StartRemoteSupport();
    Register(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Classes\\TeamViewerConfiguration\\shell\\open\\command"),
             QStringLiteral("\"C:\\Program Files\\TeamViewer\\TeamViewer.exe\" \"%1\""));
    TAboutLinks::StartRemoteSupport();
    EXPECT_EQ(Started,
              QStringList({"open|https://support.example/remote", "open|https://support.example/remote"}));
}

} // namespace
