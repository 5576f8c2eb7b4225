#include "platform/sys/Shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <utility>

namespace tp {

namespace {

// Enough of a file to tell a program by its first bytes and a launcher by
// its first group after any comments.
constexpr qint64 HeadSize = 4096;
const QByteArray ElfMagic("\x7F" "ELF", 4);

TShellHandler &Handler()
{
    static TShellHandler handler;
    return handler;
}

// The desktop itself: its opener, which under X11 is xdg-open, or a new
// process.
TShellResult Desktop(const TShellRequest &request)
{
    if (request.Action == TShellAction::Open)
        return QDesktopServices::openUrl(request.Address)
                   ? TShellResult{}
                   : TShellResult{QStringLiteral("nincs program, amely megnyitná")};
    QProcess process;
    process.setProgram(request.Program);
    process.setArguments(QProcess::splitCommand(request.Parameters));
    if (process.startDetached())
        return {};
    return {process.errorString()};
}

TShellResult Run(const TShellRequest &request)
{
    return Handler() ? Handler()(request) : Desktop(request);
}

TShellResult CannotOpen(const QString &what, const QString &reason)
{
    return {QStringLiteral("A \"%1\" nem nyitható meg: %2").arg(what, reason)};
}

// A desktop launcher: its first group, after blank and comment lines, is
// "[Desktop Entry]".
bool IsDesktopEntry(QByteArray head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        return text == "[Desktop Entry]";
    }
    return false;
}

// Files that openers may run rather than show: executables of this system
// and of Windows (run through an emulator), scripts with an interpreter
// line, desktop launchers.
bool IsProgram(const QString &fileName, const QByteArray &head)
{
    return head.startsWith(ElfMagic) || head.startsWith("#!") || head.startsWith("MZ")
           || fileName.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive) || IsDesktopEntry(head);
}

} // namespace

TShellResult OpenDocument(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Reading a pipe or a device could wait for ever.
    if (info.exists() && !info.isFile())
        return CannotOpen(fileName, QStringLiteral("nem szabályos fájl"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen(fileName, file.errorString());
    const QByteArray head = file.read(HeadSize);
    if (file.error() != QFileDevice::NoError)
        return CannotOpen(fileName, file.errorString());
    file.close();
    if (IsProgram(fileName, head))
        return {QStringLiteral("A \"%1\" fájl program, ezért nem nyitható meg.").arg(fileName)};
    TShellRequest request;
    request.Address = QUrl::fromLocalFile(info.absoluteFilePath());
    const TShellResult result = Run(request);
    return result.Succeeded() ? result : CannotOpen(fileName, result.Error);
}

TShellResult OpenLink(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isLocalFile())
        return OpenDocument(url.toLocalFile());
    if (!url.isValid() || url.isEmpty())
        return CannotOpen(address, QStringLiteral("nem érvényes cím"));
    TShellRequest request;
    request.Address = url;
    const TShellResult result = Run(request);
    return result.Succeeded() ? result : CannotOpen(address, result.Error);
}

TShellResult StartProgram(const QString &program, const QString &parameters)
{
    TShellRequest request;
    request.Action = TShellAction::Start;
    request.Program = program;
    request.Parameters = parameters;
    const TShellResult result = Run(request);
    if (result.Succeeded())
        return result;
    return {QStringLiteral("A \"%1\" program nem indítható el: %2").arg(program, result.Error)};
}

TShellHandler SetShellHandler(TShellHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

} // namespace tp
