/*
 * Screen-wide state: the override cursor kept through QApplication, the primary screen's size and
 * resolution, and focus-change callbacks. The single TScreen is made on first use and connects to
 * focus changes once an application object exists.
 */
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

namespace tp {

namespace {

Qt::CursorShape ShapeOf(TCursor cursor)
{
    // Only the two wait cursors get the wait shape; any other cursor shows the arrow.
    switch (cursor) {
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    // Qt stacks override cursors: one is pushed when leaving crDefault, popped on the way back,
    // and replaced in between, so this code keeps at most one.
    if (FCursor == crDefault)
        QApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
    else if (cursor == crDefault)
        QApplication::restoreOverrideCursor();
    else
        QApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
    FCursor = cursor;
}

int TScreen::Width() const
{
    return QApplication::primaryScreen()->geometry().width();
}

int TScreen::Height() const
{
    return QApplication::primaryScreen()->geometry().height();
}

int TScreen::PixelsPerInch() const
{
    return qRound(QApplication::primaryScreen()->logicalDotsPerInch());
}

TScreen &Screen()
{
    static TScreen screen;
    // The focus changes are followed from the first use with an application.
    static bool following = false;
    if (!following && qApp) {
        following = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *old, QWidget *now) {
            // Each callback is copied before the call, so a handler that replaces itself does not
            // destroy the function while it runs.
            const std::function<void()> controlChange = screen.OnActiveControlChange;
            if (controlChange)
                controlChange();
            const std::function<void()> formChange = screen.OnActiveFormChange;
            // Fires only when focus enters or leaves the program, or moves between windows.
            if (formChange && (!old || !now || old->window() != now->window()))
                formChange();
        });
    }
    return screen;
}

} // namespace tp
