#include "tallyport/platform/sys/FolderFiles.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileCopy.h"
#include "tallyport/platform/sys/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tp {

namespace {

QDateTime TimeOf(const statx_timestamp &time)
{
    return QDateTime::fromMSecsSinceEpoch(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

} // namespace

QStringList ListFolderFiles(const QString &folder)
{
    // Qt's own listing leaves out the names that are not UTF-8.
    DIR *entries = ::opendir(FileNameBytes(folder).constData());
    if (!entries)
        return {};
    TScopeGuard closeEntries([entries] { ::closedir(entries); });
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    QStringList files;
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QString name = FileNameFromBytes(bytes);
        const QString path = prefix + name;
        if (IsCopyTemporary(name)) {
            RemoveDeadCopy(path);
            continue;
        }
        struct stat status {};
        if (::stat(FileNameBytes(path).constData(), &status) == 0 && S_ISREG(status.st_mode))
            files << path;
    }
    std::sort(files.begin(), files.end());
    return files;
}

TFileDates FileDates(const QString &name)
{
    struct statx status {};
    if (::statx(AT_FDCWD, FileNameBytes(name).constData(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME, &status) != 0)
        return {};
    return {TimeOf((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime), TimeOf(status.stx_mtime)};
}

bool FileExists(const QString &name)
{
    struct stat status {};
    return ::stat(FileNameBytes(name).constData(), &status) == 0;
}

bool SameFile(const QString &first, const QString &second)
{
    struct stat one {};
    struct stat other {};
    return ::stat(FileNameBytes(first).constData(), &one) == 0 && ::stat(FileNameBytes(second).constData(), &other) == 0
           && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

void RemoveFile(const QString &name)
{
    if (::unlink(FileNameBytes(name).constData()) != 0 && errno != ENOENT)
        throw Exception(QStringLiteral("A \"%1\" nem törölhető: %2").arg(ShownFileName(name), SystemError()));
}

} // namespace tp
