#include "tallyport/platform/ui/app/MinimizedWindows.h"

#include <QApplication>
#include <QEvent>
#include <utility>

namespace tp {

namespace {

// A window of the program's own that the user sees; popups, tool tips and
// tool windows come and go with their windows.
bool IsShownWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isVisible() && !widget->isMinimized() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

void TMinimizedWindows::MinimizeAll()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (IsShownWindow(widget))
            windows << widget;
    if (!windows.isEmpty())
        new TMinimizedWindows(windows);
}

TMinimizedWindows::TMinimizedWindows(const QList<QWidget *> &windows) : QObject(QCoreApplication::instance())
{
    for (QWidget *window : windows) {
        FWindows << window;
        window->installEventFilter(this);
        window->showMinimized();
    }
}

bool TMinimizedWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isMinimized())
            RestoreWith(window);
    }
    return QObject::eventFilter(watched, event);
}

void TMinimizedWindows::RestoreWith(QWidget *restored)
{
    // Taken first: restoring the others sends their state changes here too.
    const QList<QPointer<QWidget>> windows = std::exchange(FWindows, {});
    for (QWidget *window : windows) {
        if (!window)
            continue;
        window->removeEventFilter(this);
        if (window != restored && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    restored->raise();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    deleteLater();
}

} // namespace tp
