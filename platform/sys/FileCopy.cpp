#include "tallyport/platform/sys/FileCopy.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileNames.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/RegularFile.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tp {

namespace {

constexpr int NameAttempts = 10;
constexpr qint64 DaySeconds = 24 * 60 * 60;

// ".tp-" machine "-" process "-" 16 hexadecimal digits ".tmp"; earlier
// copies named theirs ".tp-" and the digits alone.
const QRegularExpression &TemporaryName()
{
    static const QRegularExpression name(QStringLiteral("^\\.tp-(?:([0-9a-f]+)-([0-9]+)-)?[0-9a-f]{16}\\.tmp$"));
    return name;
}

// This machine, as a copy's temporary names tell it: its identity where it
// has one, else its host name.
const QString &Machine()
{
    static const QString machine = [] {
        const QByteArray id = QSysInfo::machineUniqueId();
        return QString::fromLatin1((id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id).toHex());
    }();
    return machine;
}

[[noreturn]] void CannotCopy(const QString &source, const QString &reason)
{
    throw Exception(QStringLiteral("A \"%1\" nem másolható: %2").arg(ShownFileName(source), reason));
}

QString FolderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// A new file of a free name in the folder, open for writing; a name is tried
// afresh only when another file has it.
int CreateBeside(const QString &folder, mode_t mode, const QString &source, QString &name)
{
    for (int attempt = 1;; ++attempt) {
        name = QStringLiteral("%1/.tp-%2-%3-%4.tmp")
                   .arg(folder, Machine())
                   .arg(::getpid())
                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const int handle = ::open(FileNameBytes(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  mode);
        if (handle >= 0)
            return handle;
        if (errno != EEXIST || attempt == NameAttempts)
            CannotCopy(source, SystemError());
    }
}

// The new file takes the place of `replaced`: it gets its owner, group and
// permissions, as the system's copy, which writes into the old file, keeps
// them.
void KeepOwnerAndMode(int handle, const struct stat &replaced, const QString &target)
{
    struct stat made {};
    if (::fstat(handle, &made) != 0)
        CannotCopy(target, SystemError());
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)
        && ::fchown(handle, replaced.st_uid, replaced.st_gid) != 0)
        throw Exception(QStringLiteral("A \"%1\" nem írható felül: a tulajdonosa és a csoportja nem tartható meg (%2).")
                            .arg(ShownFileName(target), SystemError()));
    // Never the set-user and set-group bits: the content is a new one.
    const mode_t mode = replaced.st_mode & 0777;
    if ((made.st_mode & 07777) != mode && ::fchmod(handle, mode) != 0)
        CannotCopy(target, SystemError());
}

} // namespace

void CopyFileReplacing(const QString &source, const QString &target)
{
    const TRegularFile in(source, TRegularFile::TLinks::Follow);
    if (!in.Error().isEmpty())
        CannotCopy(source, in.Error());
    const QByteArray targetPath = FileNameBytes(target);
    struct stat replaced {};
    const bool replacing = ::lstat(targetPath.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (replacing && ((replaced.st_mode & 0222) == 0 || ::access(targetPath.constData(), W_OK) != 0))
        throw Exception(
            QStringLiteral("A \"%1\" csak olvasható, ezért nem írható felül.").arg(ShownFileName(target)));

    const QString folder = FolderOf(target);
    QString temporary;
    // A replacing copy is private until it has the old file's owner and mode.
    int out = CreateBeside(folder, replacing ? 0600 : 0666, source, temporary);
    TScopeGuard removeCopy([&out, &temporary] {
        if (out >= 0)
            ::close(out);
        ::unlink(FileNameBytes(temporary).constData());
    });
    if (replacing)
        KeepOwnerAndMode(out, replaced, target);
    if (const QString failed = in.CopyTo(out); !failed.isEmpty())
        CannotCopy(source, failed);
    // The times are set after the last write, which would change them.
    const timespec times[2] = {in.Status().st_atim, in.Status().st_mtim};
    if (::futimens(out, times) != 0 || ::fsync(out) != 0)
        CannotCopy(source, SystemError());
    const int written = std::exchange(out, -1);
    if (::close(written) != 0)
        CannotCopy(source, SystemError());
    if (std::rename(FileNameBytes(temporary).constData(), targetPath.constData()) != 0)
        CannotCopy(source, SystemError());
    removeCopy.Dismiss();
    SyncFolder(folder);
}

bool IsCopyTemporary(const QString &fileName)
{
    return TemporaryName().match(fileName).hasMatch();
}

bool RemoveDeadCopy(const QString &path)
{
    const QRegularExpressionMatch name = TemporaryName().match(path.mid(path.lastIndexOf(u'/') + 1));
    if (!name.hasMatch())
        return false;
    const QByteArray bytes = FileNameBytes(path);
    bool dead = false;
    bool number = false;
    const qint64 process = name.captured(2).toLongLong(&number);
    if (name.captured(1) == Machine() && number) {
        // A copy of this machine lives as long as its process, however old
        // the date it gave its file.
        dead = !ProcessRuns(process);
    } else {
        // Another machine's copy, or one whose name does not tell: by the
        // last change of the entry, which every write and the setting of the
        // source's dates make and no copy can set back.
        struct stat status {};
        dead = ::lstat(bytes.constData(), &status) == 0
               && Now().ToDateTime().toSecsSinceEpoch() - status.st_ctim.tv_sec > DaySeconds;
    }
    return dead && ::unlink(bytes.constData()) == 0;
}

void SyncFolder(const QString &folder)
{
    const int handle = ::open(FileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

} // namespace tp
