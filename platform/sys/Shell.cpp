#include "tallyport/platform/sys/Shell.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ChildStart.h"
#include "tallyport/platform/sys/FileNames.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/RegularFile.h"
#include "tallyport/platform/sys/TerminationSignals.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tp {

namespace {

TShellHandler &Handler()
{
    static TShellHandler handler;
    return handler;
}

// The desktop itself: its opener, which under X11 is xdg-open, or a new
// process. Either, and the viewer the opener starts, inherits only the
// standard streams of the program: a viewer left open holds neither the
// database nor the engine's locks.
TShellResult Desktop(const TShellRequest &request)
{
    const TChildStart start;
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
    return {QStringLiteral("A \"%1\" nem nyitható meg: %2").arg(ShownFileName(what), reason)};
}

// Hands the file's address to the opener; why not, when it did not go.
TShellResult Hand(const QString &fileName, const QUrl &address)
{
    TShellRequest request;
    request.Address = address;
    const TShellResult result = Run(request);
    return result.Succeeded() ? result : CannotOpen(fileName, result.Error);
}

TShellResult AProgram(const QString &fileName)
{
    return {QStringLiteral("A \"%1\" fájl program, ezért nem nyitható meg.").arg(ShownFileName(fileName))};
}

// A document's name over a content of no document of its kind: a damaged
// file, a broken download, a document of another kind renamed.
TShellResult NotWhatItsNameSays(const QString &fileName)
{
    return {QStringLiteral("A \"%1\" fájl tartalma nem az, amire a neve utal, ezért nem nyitható meg.")
                .arg(ShownFileName(fileName))};
}

// The program is ending on a termination signal: a document it was opening
// is given up, silently, as any work the signal stops.
void StopOnTermination()
{
    if (TerminationRequested())
        throw EAbort(QStringLiteral("A dokumentum megnyitása megszakítva"));
}

// The kinds of document that open: the types a name may give (by its
// extension) and the types its content may show for that kind (a plain
// text is text/plain by content whatever its name, an office document of
// today is a zip archive, one of old an OLE storage). A content's type that
// is more than its name says counts, since a desktop takes it over the
// name's: a text whose content is a launcher opens as a launcher. Everything
// else is refused, whatever the desktop would do with it.
struct TDocumentKind {
    std::initializer_list<const char *> Names;
    std::initializer_list<const char *> Contents;
};

const TDocumentKind DocumentKinds[] = {
    {{"application/pdf"}, {"application/pdf"}},
    {{"image/jpeg", "image/png", "image/gif", "image/bmp", "image/tiff", "image/webp"},
     {"image/jpeg", "image/png", "image/gif", "image/bmp", "image/tiff", "image/webp"}},
    {{"text/plain", "text/csv", "text/tab-separated-values"}, {"text/plain", "text/html", "application/xml"}},
    {{"text/html"}, {"text/html", "text/plain"}},
    {{"application/xml"}, {"application/xml", "text/plain"}},
    {{"message/rfc822"}, {"message/rfc822", "text/plain"}},
    {{"application/rtf"}, {"application/rtf"}},
    {{"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.spreadsheet",
      "application/vnd.oasis.opendocument.presentation"},
     {"application/zip", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.spreadsheet",
      "application/vnd.oasis.opendocument.presentation"}},
    {{"application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint"},
     {"application/x-ole-storage", "application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint"}},
};

// Contents that desktops run, or hand to a program that runs them: a
// program or script (every script type of the MIME database descends from
// the executable one), a launcher, a Java or Windows installer or a shortcut.
constexpr const char *ProgramContents[] = {
    "application/x-executable", "application/x-sharedlib", "application/x-pie-executable",
    "application/x-ms-dos-executable", "application/x-msdownload", "application/x-desktop",
    "application/x-java-archive", "application/x-java-jnlp-file", "application/x-msi", "application/x-ms-shortcut"};

// Extensions of programs and scripts that desktops run: refused by name
// even where a MIME database calls them plain text (which it does for
// .bat and .cmd when it goes by content).
const QStringList &ProgramExtensions()
{
    static const QStringList extensions{
        QStringLiteral("bat"),  QStringLiteral("cmd"),      QStringLiteral("com"),  QStringLiteral("exe"),
        QStringLiteral("msi"),  QStringLiteral("msp"),      QStringLiteral("scr"),  QStringLiteral("pif"),
        QStringLiteral("cpl"),  QStringLiteral("vbs"),      QStringLiteral("vbe"),  QStringLiteral("js"),
        QStringLiteral("jse"),  QStringLiteral("wsf"),      QStringLiteral("wsh"),  QStringLiteral("hta"),
        QStringLiteral("ps1"),  QStringLiteral("psm1"),     QStringLiteral("psd1"), QStringLiteral("jar"),
        QStringLiteral("jnlp"), QStringLiteral("lnk"),      QStringLiteral("url"),  QStringLiteral("reg"),
        QStringLiteral("inf"),  QStringLiteral("sh"),       QStringLiteral("bash"), QStringLiteral("csh"),
        QStringLiteral("ksh"),  QStringLiteral("zsh"),      QStringLiteral("py"),   QStringLiteral("pyw"),
        QStringLiteral("pl"),   QStringLiteral("rb"),       QStringLiteral("php"),  QStringLiteral("desktop"),
        QStringLiteral("run"),  QStringLiteral("appimage"), QStringLiteral("command")};
    return extensions;
}

bool IsOneOf(const QMimeDatabase &types, const QMimeType &type, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *name) {
        return types.mimeTypeForName(QString::fromLatin1(name)) == type;
    });
}

// The kind of document the file's name gives, by the MIME database that the
// desktop's opener uses too; none when the name may not open.
const TDocumentKind *KindByName(const QMimeDatabase &types, const QString &fileName)
{
    const QString name = ShownFileName(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && ProgramExtensions().contains(name.mid(dot + 1), Qt::CaseInsensitive))
        return nullptr;
    const QMimeType byName = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const auto kind = std::find_if(std::begin(DocumentKinds), std::end(DocumentKinds),
                                   [&](const TDocumentKind &k) { return IsOneOf(types, byName, k.Names); });
    return kind == std::end(DocumentKinds) ? nullptr : kind;
}

// No error when the content is a document of the kind (an empty file is
// one of any kind); else why the file does not open: a program's content
// (a script too, with "#!" whatever its interpreter), or one that is not
// the document its name says.
TShellResult CheckContent(const QMimeDatabase &types, const TDocumentKind &kind, QIODevice &content,
                          const QString &fileName)
{
    const bool interpreted = content.peek(2) == "#!";
    const QMimeType byContent = types.mimeTypeForData(&content);
    if (IsOneOf(types, byContent, kind.Contents) || IsOneOf(types, byContent, {"application/x-zerosize"}))
        return {};
    const bool program = std::any_of(std::begin(ProgramContents), std::end(ProgramContents),
                                     [&byContent](const char *type) { return byContent.inherits(QLatin1String(type)); });
    return interpreted || program ? AProgram(fileName) : NotWhatItsNameSays(fileName);
}

// How long the copies of a program that has ended are kept: a viewer
// started a moment before the end has long read its document by then.
constexpr qint64 CopiesKeptSeconds = 6 * 60 * 60;

const QString RunFolderPrefix = QStringLiteral("tp-megnyitott-");

// The folder of one run's copies: the prefix, the run's process and six
// characters of its own.
const QRegularExpression &RunFolderName()
{
    static const QRegularExpression name(u'^' + RunFolderPrefix + QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"));
    return name;
}

// What the copy of a document is made from: the file (its device and node,
// its size, its last change of content and the last change of its entry)
// under its name, which the copy takes. The entry's change time is the one
// no one can set back: a document rewritten in place with its size kept and
// its modification time put back changes it.
QString SourceKey(const QString &name, const struct stat &source)
{
    return QStringLiteral("%1:%2:%3:%4.%5:%6.%7/")
               .arg(source.st_dev)
               .arg(source.st_ino)
               .arg(source.st_size)
               .arg(source.st_mtim.tv_sec)
               .arg(source.st_mtim.tv_nsec)
               .arg(source.st_ctim.tv_sec)
               .arg(source.st_ctim.tv_nsec)
           + name;
}

// A copy as it was made: any change to it (a viewer that wrote it, or put
// another file in its place) changes one of these.
struct TCopyState {
    QString Path;
    dev_t Device = 0;
    ino_t Node = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
};

bool StateOf(const QString &path, TCopyState &state)
{
    struct stat status {};
    if (::lstat(FileNameBytes(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    state = {path, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    return true;
}

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Unchanged(const TCopyState &made)
{
    TCopyState now;
    return StateOf(made.Path, now) && now.Device == made.Device && now.Node == made.Node && now.Size == made.Size
           && now.Modified == made.Modified && now.Changed == made.Changed;
}

// Where the documents handed to the opener are copied: a folder of this
// run's own in the temporary folder, that only its user can enter, made by
// the first copy and removed with the last copy that is taken away. The
// copies stay when the program ends, since a viewer may start reading one
// only then; the folders of runs that have ended are removed when a later
// run uses its own, once they have not been used for some hours. A
// document that has not changed since its copy was made is handed over in
// the same copy again, within a run.
class TPrivateCopies {
public:
    TPrivateCopies() = default;
    TPrivateCopies(const TPrivateCopies &) = delete;
    TPrivateCopies &operator=(const TPrivateCopies &) = delete;

    // A new folder of its own for each copy, so that the copies of two
    // files of one name, or of one file before and after a change, never
    // meet; empty with the system's reason in `error` when none can be made.
    QString NewFolder(QString &error)
    {
        const QMutexLocker lock(&FMutex);
        if (FFolder.isEmpty()) {
            QByteArray pattern = FileNameBytes(QDir::tempPath()) + '/' + RunFolderPrefix.toLatin1()
                                 + QByteArray::number(::getpid()) + "-XXXXXX";
            if (!::mkdtemp(pattern.data())) {
                error = SystemError();
                return QString();
            }
            FFolder = FileNameFromBytes(pattern);
        }
        QByteArray pattern = FileNameBytes(FFolder) + "/XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            error = SystemError();
            return QString();
        }
        return FileNameFromBytes(pattern);
    }

    // Takes away a copy that is not kept (one stopped, failed or refused on
    // the way, or one the desktop did not take): the file, its folder and,
    // when it held no other copy, the run's folder, each only when nothing
    // else is in it.
    void Remove(const QString &copy)
    {
        const QMutexLocker lock(&FMutex);
        FCopies.removeIf([&copy](const auto &entry) { return entry.value().Path == copy; });
        ::unlink(FileNameBytes(copy).constData());
        const QString folder = copy.left(copy.lastIndexOf(u'/'));
        if (::rmdir(FileNameBytes(folder).constData()) == 0 && ::rmdir(FileNameBytes(FFolder).constData()) == 0)
            FFolder.clear();
    }

    // The copy made of the source in this state, when it is still as it was
    // made; else empty, and the copy is forgotten.
    QString Reusable(const QString &key)
    {
        const QMutexLocker lock(&FMutex);
        const auto found = FCopies.constFind(key);
        if (found == FCopies.constEnd())
            return QString();
        if (Unchanged(*found))
            return found->Path;
        FCopies.erase(found);
        return QString();
    }
    void Remember(const QString &key, const QString &copy)
    {
        TCopyState state;
        const QMutexLocker lock(&FMutex);
        if (StateOf(copy, state))
            FCopies.insert(key, state);
    }

    // The run's folder was used now: its copies count from now once the
    // program has ended. The folders of ended runs that were not used for
    // long go, with their copies.
    void Used()
    {
        QString own;
        {
            const QMutexLocker lock(&FMutex);
            if (!FFolder.isEmpty()) {
                ::utimensat(AT_FDCWD, FileNameBytes(FFolder).constData(), nullptr, 0);
                own = FFolder.mid(FFolder.lastIndexOf(u'/') + 1);
            }
        }
        RemoveEndedRuns(own);
    }

private:
    static void RemoveEndedRuns(const QString &own)
    {
        const QString temporary = QDir::tempPath();
        DIR *entries = ::opendir(FileNameBytes(temporary).constData());
        if (!entries)
            return;
        TScopeGuard closeEntries([entries] { ::closedir(entries); });
        while (const dirent *entry = ::readdir(entries)) {
            const QString name = FileNameFromBytes(entry->d_name);
            const QRegularExpressionMatch run = RunFolderName().match(name);
            if (!run.hasMatch() || name == own)
                continue;
            const QString path = temporary + u'/' + name;
            struct stat status {};
            // Only this user's folders: another user's are theirs to remove.
            if (::lstat(FileNameBytes(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
                || status.st_uid != ::geteuid())
                continue;
            if (!ProcessRuns(run.captured(1).toLongLong())
                && Now().ToDateTime().toSecsSinceEpoch() - status.st_mtim.tv_sec > CopiesKeptSeconds)
                QDir(path).removeRecursively();
        }
    }

    QMutex FMutex;
    QString FFolder;
    QHash<QString, TCopyState> FCopies;
};

TPrivateCopies &PrivateCopies()
{
    static TPrivateCopies copies;
    return copies;
}

} // namespace

TDocumentCopy CopyDocument(const QString &fileName, const QString &shownName)
{
    StopOnTermination();
    const QString shown = shownName.isEmpty() ? fileName : shownName;
    // Read once, through one descriptor, into a read-only copy of the
    // program's own, and the copy checked: the opener gets what was checked,
    // whatever takes the file's place meanwhile.
    const TRegularFile in(fileName, TRegularFile::TLinks::Refuse);
    if (!in.Error().isEmpty())
        return {QString(), CannotOpen(shown, in.Error()), false};
    const QMimeDatabase types;
    const TDocumentKind *kind = KindByName(types, fileName);
    if (!kind)
        return {QString(), AProgram(shown), false};
    TPrivateCopies &copies = PrivateCopies();
    copies.Used();
    const QString name = ShownFileName(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    const QString key = SourceKey(name, in.Status());
    if (const QString reused = copies.Reusable(key); !reused.isEmpty())
        return {reused, {}, false};
    QString error;
    const QString folder = copies.NewFolder(error);
    if (folder.isEmpty())
        return {QString(), CannotOpen(shown, error), false};
    const QString copy = folder + u'/' + name;
    TScopeGuard removeCopy([&copies, &copy] { copies.Remove(copy); });
    int out = ::open(FileNameBytes(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return {QString(), CannotOpen(shown, SystemError()), false};
    TScopeGuard closeCopy([&out] {
        if (out >= 0)
            ::close(out);
    });
    // A termination signal stops a big copy within a moment.
    error = in.CopyTo(out, StopOnTermination);
    if (error.isEmpty() && ::fchmod(out, 0400) != 0)
        error = SystemError();
    if (::close(std::exchange(out, -1)) != 0 && error.isEmpty())
        error = SystemError();
    if (!error.isEmpty())
        return {QString(), CannotOpen(shown, error), false};
    QFile content(copy);
    if (!content.open(QIODevice::ReadOnly))
        return {QString(), CannotOpen(shown, content.errorString()), false};
    if (const TShellResult refused = CheckContent(types, *kind, content, shown); !refused.Succeeded())
        return {QString(), refused, false};
    content.close();
    copies.Remember(key, copy);
    removeCopy.Dismiss();
    return {copy, {}, true};
}

TShellResult OpenDocumentCopy(const QString &fileName, const TDocumentCopy &copy)
{
    if (!copy.Result.Succeeded())
        return copy.Result;
    // A new copy that the desktop does not take is not kept; one handed
    // over before may be open in a viewer.
    TScopeGuard removeCopy([&copy] {
        if (copy.Made)
            PrivateCopies().Remove(copy.Path);
    });
    StopOnTermination();
    const TShellResult result = Hand(fileName, QUrl::fromLocalFile(copy.Path));
    if (result.Succeeded())
        removeCopy.Dismiss();
    return result;
}

TShellResult OpenDocument(const QString &fileName)
{
    return OpenDocumentCopy(fileName, CopyDocument(fileName));
}

TShellResult OpenHelpPage(const QString &fileName)
{
    const TRegularFile page(fileName, TRegularFile::TLinks::Refuse);
    if (!page.Error().isEmpty())
        return CannotOpen(fileName, page.Error());
    const QMimeDatabase types;
    const TDocumentKind *kind = KindByName(types, fileName);
    if (!kind)
        return AProgram(fileName);
    QFile content;
    if (!content.open(page.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return CannotOpen(fileName, content.errorString());
    if (const TShellResult refused = CheckContent(types, *kind, content, fileName); !refused.Succeeded())
        return refused;
    return Hand(fileName, QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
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
