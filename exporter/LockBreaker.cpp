#include "tallyport/exporter/LockBreaker.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tp {

namespace {

// How many times a run tries again when the breaker it got the record lock on had just been given up.
constexpr int Attempts = 20;

} // namespace

bool StandsAt(int fd, const QByteArray &path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

TLockBreaker::TLockBreaker(const QString &lockFileName) : FPath(QFile::encodeName(lockFileName) + ".break") {}

TLockBreaker::~TLockBreaker()
{
    if (FFd < 0)
        return;
    // Removed while still held: no one takes a file that is on its way out.
    ::unlink(FPath.constData());
    ::close(FFd);
}

TLockBreaker::TResult TLockBreaker::TryTake()
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd = ::open(FPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            FError = SystemError();
            return TResult::Failed;
        }
        TScopeGuard close([fd] { ::close(fd); });
        // A record lock of the open file, not of the process: two runs in one
        // program exclude each other too, and closing another descriptor of
        // the file does not drop it.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                return TResult::Busy;
            // On a share, a file its holder removed after this run opened it.
            if (errno == ESTALE)
                continue;
            FError = SystemError();
            return TResult::Failed;
        }
        if (StandsAt(fd, FPath)) {
            close.Dismiss();
            FFd = fd;
            return TResult::Taken;
        }
    }
    // Others take it and give it up faster than this run can look.
    return TResult::Busy;
}

} // namespace tp
