#include "tallyport/platform/sys/ChildStart.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace tp {

namespace {

// The first descriptor after the standard streams.
constexpr int FirstInherited = STDERR_FILENO + 1;

// The descriptor a name of /proc/self/fd gives; -1 for "." and "..".
int DescriptorNamed(const char *name) noexcept
{
    if (*name < '0' || *name > '9')
        return -1;
    int descriptor = 0;
    for (; *name >= '0' && *name <= '9'; ++name)
        descriptor = descriptor * 10 + (*name - '0');
    return descriptor;
}

// How many starts are under way on this thread; a forked child has its
// parent thread's count.
thread_local int Starting = 0;

// Every fork runs it in the child: only a start of the library's own loses
// the descriptors, a fork of the program's own keeps them.
void InChild()
{
    if (Starting > 0)
        KeepOnlyStandardStreamsOnExec();
}

// In place before the program can start a child.
const bool Hooked = [] {
    ::pthread_atfork(nullptr, nullptr, InChild);
    return true;
}();

} // namespace

void KeepOnlyStandardStreamsOnExec() noexcept
{
    if (::close_range(FirstInherited, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel older than 5.11 does not mark a range: each descriptor the
    // process has open, as /proc lists them, read by the system call itself
    // (opendir allocates).
    const int list = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list < 0)
        return;
    alignas(dirent64) char entries[4096];
    ssize_t size = 0;
    while ((size = ::getdents64(list, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(entries + at);
            at += entry->d_reclen;
            const int descriptor = DescriptorNamed(entry->d_name);
            if (descriptor >= FirstInherited && descriptor != list)
                ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        }
    }
    ::close(list);
}

TChildStart::TChildStart()
{
    ++Starting;
}

TChildStart::~TChildStart()
{
    --Starting;
}

} // namespace tp
