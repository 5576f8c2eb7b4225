#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"

#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/sys/Shell.h"

#include <QFileInfo>

namespace tp {

namespace {

const QLatin1String RemoteSupportProgram("TeamViewer.exe");
constexpr qsizetype MaxTailLength = 100;
constexpr qsizetype MaxCommandLength = 300;

QString RegistryDefault(TRootKey root, const QString &key)
{
    TRegistry registry(root);
    if (!registry.OpenKeyReadOnly(key))
        return QString();
    return registry.ReadString(QString());
}

// Takes every occurrence of `part` out, keeping at most 100 characters after each.
QString WithoutAll(QString text, const QString &part)
{
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part))
        text = text.left(at) + text.mid(at + part.size(), MaxTailLength);
    return text;
}

bool ProgramFound(const QString &program)
{
    const QFileInfo file(program);
    return !program.isEmpty() && file.isFile() && file.isExecutable();
}

// A link without an address starts nothing.
bool NoAddress(const QString &address)
{
    return address.trimmed().isEmpty();
}

} // namespace

TMakerContact &MakerContact()
{
    static TMakerContact contact;
    return contact;
}

QString BrowserFromIconValue(const QString &value)
{
    QString text = WithoutAll(WithoutAll(value, QStringLiteral("-nohome")), QStringLiteral("\""));
    if (text.size() >= 2 && text[text.size() - 2] == QLatin1Char(','))
        text.chop(2);
    return text;
}

QString RemoteSupportCommand(const QString &value)
{
    const QString command = value.left(MaxCommandLength).trimmed();
    const qsizetype quote = command.indexOf(QLatin1Char('"'));
    if (quote < 0)
        return command;
    const qsizetype program = command.indexOf(RemoteSupportProgram);
    if (program < 0 || quote < program) {
        const qsizetype closing = command.indexOf(QLatin1Char('"'), quote + 1);
        return QLatin1Char('"') + command.mid(quote + 1, closing < 0 ? -1 : closing - quote) +
               (closing < 0 ? QStringLiteral("\"") : QString());
    }
    return QLatin1Char('"') + command.left(program + RemoteSupportProgram.size()) + QLatin1Char('"');
}

QString TAboutLinks::RegisteredBrowser()
{
    return BrowserFromIconValue(RegistryDefault(HKEY_CLASSES_ROOT, QStringLiteral("\\http\\defaulticon")));
}

QString TAboutLinks::RegisteredRemoteSupport()
{
    const QString value = RegistryDefault(
        HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Classes\\TeamViewerConfiguration\\shell\\open\\command"));
    return value.isEmpty() ? QString() : RemoteSupportCommand(value);
}

TShellResult TAboutLinks::OpenWebPage(const QString &address)
{
    if (NoAddress(address))
        return {};
    const QString browser = RegisteredBrowser().trimmed();
    if (!ProgramFound(browser))
        return OpenLink(address);
    return StartProgram(browser, QLatin1Char(' ') + address);
}

TShellResult TAboutLinks::OpenMail(const QString &address)
{
    if (NoAddress(address))
        return {};
    return OpenLink(QStringLiteral("mailto:") + address);
}

TShellResult TAboutLinks::OpenAddress(const QString &address)
{
    if (NoAddress(address))
        return {};
    return OpenLink(address);
}

void TAboutLinks::Report(const TShellResult &result)
{
    if (!result.Succeeded())
        ShowMessageDialog(result.Error, TMsgDlgType::Error, {TMsgDlgBtn::OK});
}

TShellResult TAboutLinks::StartRemoteSupport()
{
    QString program = RegisteredRemoteSupport();
    program.remove(QLatin1Char('"'));
    if (!ProgramFound(program))
        return OpenWebPage(MakerContact().RemoteSupportPage);
    return StartProgram(program, QString());
}

} // namespace tp
