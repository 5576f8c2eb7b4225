#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace tptest {

// What a window answered to a drag.
struct DragAnswer {
    bool Accepted = false;
    Qt::DropAction Action = Qt::IgnoreAction;
};

// Drags and drops of files as the window system hands them to a window (the
// drag enters first, and only a window that takes drops gets it), the files
// as addresses of local files.
DragAnswer EnterDrag(QWidget *window, const QStringList &files);
DragAnswer MoveDrag(QWidget *window, const QStringList &files);
// Whether the window took the drop; `others` (addresses of no local file)
// come after the files.
bool DropFiles(QWidget *window, const QStringList &files, const QList<QUrl> &others = {});

} // namespace tptest
