#pragma once

#include <QString>

namespace tp {

// Copies the file `source` to `target` as the system's file copy does: the
// copy keeps the source's access and modification times; a new file takes
// the permissions a new file gets, and a file it replaces keeps its mode,
// owner and group. It is written beside the target and then takes the
// target's name, so a copy that fails half-way leaves an existing target
// whole, and an existing entry of that name, a symbolic link too, is
// replaced itself: nothing is ever written through a link. A source that is
// not a regular file (a folder, a pipe, a device) is refused at once, a
// read-only target too, and a replaced file whose owner and group cannot be
// kept; other failures give the system's reason. Names may hold any bytes
// (FileNames.h). Raises Exception.
void CopyFileReplacing(const QString &source, const QString &target);

// Whether the entry of a folder named `fileName` is the temporary file of a
// copy, under way or left by one that was killed: no document of the folder.
bool IsCopyTemporary(const QString &fileName);
// Removes the copy's temporary file `path` when no copy will finish it: the
// copy's process on this machine is gone (while it runs, the file stays,
// whatever its dates), or, for a copy of another machine or a name that
// does not tell its process, the file's entry has not changed for a day (a
// copy writes without pause; its modification date is the source's, set
// before the rename). Whether it was removed.
bool RemoveDeadCopy(const QString &path);

// Puts what the folder holds (a file renamed into it) on the disk.
void SyncFolder(const QString &folder);

} // namespace tp
