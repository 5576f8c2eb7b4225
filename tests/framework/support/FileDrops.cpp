/*
 * Plays a drag of files over a window with Qt drag events sent straight to it. Drag sends the
 * enter on construction, then a move or a drop, and on destruction a leave unless it dropped. Each
 * helper makes one Drag and reads the window's answers, which start ignored so that only a handler
 * that accepts them counts.
 */
#include "framework/support/FileDrops.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace tptest {

namespace {

// A point near the window's top left corner, used by every event of a drag.
const QPoint Inside(10, 10);
// Copy, move and link are all offered, so the action the window chooses shows in the answer.
constexpr Qt::DropActions Offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// A drag of the files over the window, as the window system starts it: the
// application hands the later events of the drag to the control that took
// its start, and to nothing when none did.
class Drag {
public:
    Drag(QWidget *window, const QStringList &files, const QList<QUrl> &others) : FWindow(window)
    {
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        FData.setUrls(urls + others);
        QDragEnterEvent enter(Inside, Offered, &FData, Qt::LeftButton, Qt::NoModifier);
        // Events start out accepted; ignoring first means Accepted reports only what the window
        // did.
        enter.ignore();
        QCoreApplication::sendEvent(FWindow, &enter);
        Entered = {enter.isAccepted(), enter.dropAction()};
    }
    ~Drag()
    {
        // A drag that ends without a drop leaves the window, as the window system tells it.
        if (!FDropped) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(FWindow, &leave);
        }
    }
    DragAnswer Move()
    {
        QDragMoveEvent move(Inside, Offered, &FData, Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        QCoreApplication::sendEvent(FWindow, &move);
        return {move.isAccepted(), move.dropAction()};
    }
    bool Drop()
    {
        QDropEvent drop(QPointF(Inside), Offered, &FData, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(FWindow, &drop);
        FDropped = true;
        return drop.isAccepted();
    }

    DragAnswer Entered;

private:
    QWidget *FWindow;
    QMimeData FData;
    bool FDropped = false;
};

} // namespace

DragAnswer EnterDrag(QWidget *window, const QStringList &files)
{
    // The temporary Drag sends its leave at the end of this statement, after Entered is copied
    // out.
    return Drag(window, files, {}).Entered;
}

DragAnswer MoveDrag(QWidget *window, const QStringList &files)
{
    Drag drag(window, files, {});
    return drag.Move();
}

bool DropFiles(QWidget *window, const QStringList &files, const QList<QUrl> &others)
{
    Drag drag(window, files, others);
    // The drop is sent only after an accepted enter, as a window that refused the enter gets no
    // drop.
    return drag.Entered.Accepted && drag.Drop();
}

} // namespace tptest
