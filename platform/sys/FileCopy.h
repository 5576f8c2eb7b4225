#pragma once

#include <QString>

namespace tp {

// Copies the file `source` to `target` as the system's file copy does: the
// copy keeps the source's access and modification times and takes the
// permissions a new file gets. It is written beside the target and then
// takes the target's name, so a copy that fails half-way leaves an existing
// target whole, and an existing entry of that name, a symbolic link too, is
// replaced itself: nothing is ever written through a link. Raises with the
// system's reason.
void CopyFileReplacing(const QString &source, const QString &target);

} // namespace tp
