#include "support/SignalDuringWrite.h"

#include <QByteArray>
#include <QFile>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tptest {

namespace {

// A descriptor of its own on the file under the folder that a descriptor
// of this process is open on and that holds a byte; -1 when there is none.
int OpenWritten(const QByteArray &folder)
{
    DIR *descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return -1;
    int written = -1;
    while (const dirent *entry = ::readdir(descriptors)) {
        char target[4096];
        const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length <= 0 || !QByteArray(target, length).startsWith(folder))
            continue;
        struct stat status {};
        if (::stat(link.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            written = ::open(link.constData(), O_RDONLY | O_CLOEXEC);
            if (written >= 0)
                break;
        }
    }
    ::closedir(descriptors);
    return written;
}

} // namespace

SignalDuringWrite::SignalDuringWrite(const QString &folder)
{
    const QByteArray under = QFile::encodeName(folder) + '/';
    // Looked for without a pause: a fast disk writes a big file in a fraction
    // of a second, and the signal is to come at its start.
    FWatcher = std::thread([this, under] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while ((FFile = OpenWritten(under)) < 0)
            if (std::chrono::steady_clock::now() > deadline)
                return;
        FWhen = std::chrono::steady_clock::now();
        FSent = ::kill(::getpid(), SIGTERM) == 0;
    });
}

SignalDuringWrite::~SignalDuringWrite()
{
    if (FWatcher.joinable())
        FWatcher.join();
    if (FFile >= 0)
        ::close(FFile);
}

bool SignalDuringWrite::Sent()
{
    if (FWatcher.joinable())
        FWatcher.join();
    return FSent;
}

qint64 SignalDuringWrite::Written()
{
    struct stat status {};
    return Sent() && ::fstat(FFile, &status) == 0 ? status.st_size : -1;
}

} // namespace tptest
