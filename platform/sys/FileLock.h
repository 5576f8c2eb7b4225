#pragma once

#include <QByteArray>
#include <QString>

namespace tp {

// An exclusive lock (flock) on a file or a folder, of the kind the embedded
// Firebird engine takes on a database file while it has it open and that
// `flock(1)` takes in a script: held from TryTake until the lock is
// destroyed, or until its process ends, however it ends. Two locks on one
// file exclude each other, those of one process too; a program started
// meanwhile does not inherit it.
class TFileLock {
public:
    enum class TResult { Taken, Busy, Missing, Failed };

    // The lock of `name` (any bytes, FileNames.h), not yet taken.
    explicit TFileLock(const QString &name);
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    // Takes the lock without waiting. Busy: another holds it; Missing: there
    // is no such file; Failed: ErrorString says why. Opening never waits
    // either, not on a pipe without a writer.
    TResult TryTake();
    QString ErrorString() const { return FError; }

private:
    QByteArray FName;
    QString FError;
    int FFd = -1;
};

// Whether another holds a lock on the file `name` (a missing file has none).
// The look takes the lock for a moment.
bool LockedByAnother(const QString &name);

} // namespace tp
