#include "tallyport/platform/sys/FileLock.h"

#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tp {

TFileLock::TFileLock(const QString &name) : FName(FileNameBytes(name)) {}

TFileLock::~TFileLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

TFileLock::TResult TFileLock::TryTake()
{
    if (FFd >= 0)
        return TResult::Taken;
    const int fd = ::open(FName.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        FError = SystemError(error);
        return error == ENOENT ? TResult::Missing : TResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        FError = SystemError(error);
        return error == EWOULDBLOCK ? TResult::Busy : TResult::Failed;
    }
    FFd = fd;
    return TResult::Taken;
}

bool LockedByAnother(const QString &name)
{
    TFileLock look(name);
    return look.TryTake() == TFileLock::TResult::Busy;
}

} // namespace tp
