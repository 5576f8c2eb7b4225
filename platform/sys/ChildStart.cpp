#include "tallyport/platform/sys/ChildStart.h"

#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <execinfo.h>
#include <fcntl.h>
#include <iterator>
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

// The loaded object (program or library) whose code holds the innermost
// start under way on this thread; none while none is.
thread_local const void *StartersCode = nullptr;
// Whether the fork this thread makes now is the start's; a forked child has
// its parent thread's.
thread_local bool StartsFork = false;

const void *ObjectOf(const void *code)
{
    Dl_info info{};
    return ::dladdr(code, &info) != 0 ? info.dli_fbase : nullptr;
}

// Code of the C library or of Qt, through which a start makes its child, or
// of a sanitizer's run-time, which stands in for the C library's calls in a
// program built with one.
bool SystemCode(const void *code)
{
    // A function no sanitizer stands in for: fork() itself may be the sanitizer's.
    static const void *const cLibrary = ObjectOf(reinterpret_cast<const void *>(&::gnu_get_libc_version));
    Dl_info info{};
    if (::dladdr(code, &info) == 0 || !info.dli_fname)
        return false;
    const char *name = std::strrchr(info.dli_fname, '/');
    name = name ? name + 1 : info.dli_fname;
    const auto startsWith = [name](const char *prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; };
    return info.dli_fbase == cLibrary || startsWith("libQt6") || startsWith("libtsan.") || startsWith("libasan.")
           || startsWith("libubsan.") || startsWith("liblsan.");
}

// Whether the code that called fork() is the start's: between the fork and
// the starter's code there is nothing but the C library's and Qt's (the
// desktop's opener that QDesktopServices starts), not the program's own code
// that Qt calls on the way (a URL handler the program set), whose fork is
// the program's.
bool ForkedByTheStarter()
{
    void *frames[128];
    const int count = ::backtrace(frames, static_cast<int>(std::size(frames)));
    const void *self = ObjectOf(reinterpret_cast<const void *>(&ForkedByTheStarter));
    int frame = 0;
    // This library's frames of the fork hook come first, after a sanitizer's
    // stand-in for backtrace() in a program built with one.
    while (frame < count && ObjectOf(frames[frame]) != self)
        ++frame;
    while (frame < count && ObjectOf(frames[frame]) == self)
        ++frame;
    for (; frame < count; ++frame) {
        if (ObjectOf(frames[frame]) == StartersCode)
            return true;
        if (!SystemCode(frames[frame]))
            return false;
    }
    // The stack could not be followed: the start's, as before any code of the program's.
    return true;
}

// Every fork runs it in the parent first, then InChild in the child: only a
// start of the library's own loses the descriptors, a fork of the program's
// own keeps them.
void BeforeFork()
{
    StartsFork = StartersCode && ForkedByTheStarter();
}

void InChild()
{
    if (StartsFork)
        KeepOnlyStandardStreamsOnExec();
}

// In place before the program can start a child.
const bool Hooked = [] {
    ::pthread_atfork(BeforeFork, nullptr, InChild);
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

TChildStart::TChildStart() : FPrevious(StartersCode)
{
    StartersCode = ObjectOf(__builtin_return_address(0));
}

TChildStart::~TChildStart()
{
    StartersCode = FPrevious;
}

} // namespace tp
