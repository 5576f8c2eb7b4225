#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tp {

// The files directly in `folder`, as full names (the folder, a delimiter,
// the name), ordered by name: regular files and links to them, hidden ones
// too, whatever bytes their names hold (FileNames.h); folders, pipes and
// devices are no files to list. The temporary files of copies are left out,
// and those that no copy will finish are removed. A folder that cannot be
// read lists nothing.
QStringList ListFolderFiles(const QString &folder);

struct TFileDates {
    // When the file was made: its birth time where the file system keeps
    // one, else the last change of its entry. Invalid when the file cannot
    // be read.
    QDateTime Created;
    // Its content's last change.
    QDateTime Modified;
};
// The dates of the file a name (of any bytes) stands for, through links.
TFileDates FileDates(const QString &name);

// Whether a name (of any bytes) stands for a file, through links.
bool FileExists(const QString &name);
// Whether two names (of any bytes) stand for one and the same file, through
// links.
bool SameFile(const QString &first, const QString &second);

// Removes the entry (a link itself, never what it points to); a name that
// is gone already is no error. Raises Exception with the system's reason.
void RemoveFile(const QString &name);

} // namespace tp
