#pragma once

#include <QString>
#include <functional>
#include <sys/stat.h>

namespace tp {

// A file opened for reading only when it is a regular file: a folder, a pipe
// or a device (and, when asked, a symbolic link) is refused before anything
// is read, and opening never waits, since a pipe without a writer would hold
// the program in open() for ever. What is read is what the descriptor holds,
// whatever becomes of the name meanwhile.
class TRegularFile {
public:
    enum class TLinks { Follow, Refuse };

    // The name may hold any bytes (FileNames.h).
    TRegularFile(const QString &name, TLinks links);
    ~TRegularFile();
    TRegularFile(const TRegularFile &) = delete;
    TRegularFile &operator=(const TRegularFile &) = delete;

    // Why the file is not open: "nem szabályos fájl", or the system's
    // reason; empty when it is.
    QString Error() const { return FError; }
    int Handle() const { return FHandle; }
    const struct stat &Status() const { return FStatus; }
    // Writes the file, from its start, to the descriptor `target`, a new
    // empty file that is not opened for appending: its holes stay holes (a
    // sparse file's copy takes no more room than the file). Empty when all
    // of it went, else the system's reason. `between`, when given, is called
    // before each piece of at most a mebibyte, so that a caller can end a
    // big copy within a moment, on a slow disk too, by raising from it.
    QString CopyTo(int target, const std::function<void()> &between = {}) const;

private:
    void Fail(const QString &reason);

    int FHandle = -1;
    struct stat FStatus {};
    QString FError;
};

} // namespace tp
