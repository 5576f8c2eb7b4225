#include "tallyport/platform/sys/RegularFile.h"

#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tp {

namespace {

const QString NotRegular = QStringLiteral("nem szabályos fájl");

// The most that goes to the disk between two calls of the caller's check:
// a slow disk writes it in a fraction of a second.
constexpr off_t PieceBytes = off_t(1) << 20;

// Whether copy_file_range cannot copy between these files at all (other
// file systems, or one that does not offer it), so that reading and
// writing must.
bool NoRangeCopy(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM
           || error == EBADF;
}

// Copies the bytes from `from` up to `to` (or the file's end, when it came
// sooner) to the same place of `target`, calling `between` before each
// piece; empty when they went, else the system's reason.
QString CopyRange(int source, int target, off_t from, off_t to, const std::function<void()> &between)
{
    off_t in = from;
    off_t out = from;
    while (in < to) {
        if (between)
            between();
        const ssize_t copied =
            ::copy_file_range(source, &in, target, &out, static_cast<size_t>(std::min(to - in, PieceBytes)), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && NoRangeCopy(errno))
            break;
        if (copied < 0)
            return SystemError();
        if (copied == 0)
            return QString();
    }
    char buffer[65536];
    while (in < to) {
        if (between)
            between();
        const ssize_t read = ::pread(source, buffer, static_cast<size_t>(std::min<off_t>(static_cast<off_t>(sizeof buffer), to - in)), in);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return SystemError();
        if (read == 0)
            return QString();
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::pwrite(target, buffer + done, static_cast<size_t>(read - done), in + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return SystemError();
            done += written;
        }
        in += read;
    }
    return QString();
}

} // namespace

TRegularFile::TRegularFile(const QString &name, TLinks links)
{
    const QByteArray path = FileNameBytes(name);
    const bool follow = links == TLinks::Follow;
    // Told apart before opening, which alone can start a device.
    struct stat status {};
    if ((follow ? ::stat(path.constData(), &status) : ::lstat(path.constData(), &status)) != 0) {
        Fail(SystemError());
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(NotRegular);
        return;
    }
    // The entry may change between the look and the opening: what counts is
    // what the descriptor holds.
    FHandle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (FHandle < 0) {
        Fail(errno == ELOOP && !follow ? NotRegular : SystemError());
        return;
    }
    if (::fstat(FHandle, &FStatus) != 0) {
        Fail(SystemError());
        return;
    }
    if (!S_ISREG(FStatus.st_mode)) {
        Fail(NotRegular);
        return;
    }
    // Reads of the file itself wait for the disk as usual.
    if (::fcntl(FHandle, F_SETFL, O_RDONLY) != 0)
        Fail(SystemError());
}

TRegularFile::~TRegularFile()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

void TRegularFile::Fail(const QString &reason)
{
    FError = reason;
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
}

QString TRegularFile::CopyTo(int target, const std::function<void()> &between) const
{
    // Only the data is copied: a hole reads as zeros, which would take their
    // room on the disk; the target's size, set at the end, makes the holes.
    off_t position = 0;
    for (;;) {
        const off_t data = ::lseek(FHandle, position, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        if (data < 0)
            return SystemError();
        const off_t hole = ::lseek(FHandle, data, SEEK_HOLE);
        if (hole < 0)
            return SystemError();
        if (const QString failed = CopyRange(FHandle, target, data, hole, between); !failed.isEmpty())
            return failed;
        position = hole;
    }
    struct stat status {};
    if (::fstat(FHandle, &status) != 0 || ::ftruncate(target, status.st_size) != 0)
        return SystemError();
    return QString();
}

} // namespace tp
