/*
 * Keeps the program-wide cursor as Qt's override cursor and reads the primary screen's size and
 * logical dots per inch. Screen() returns one shared TScreen and, from its first call once an
 * application object exists, relays Qt's focus changes to OnActiveControlChange and
 * OnActiveFormChange.
 */
#include "tallyport/platform/ui/app/Screen.h"

#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace tp {

QCursor TScreen::Cursors(TCursor index) const
{
    if (const auto found = FCursors.constFind(index); found != FCursors.constEnd())
        return *found;
    // Without a registered cursor, crHourGlass and crSQLWait show Qt's wait cursor.
    switch (index) {
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    // Push when leaving crDefault, pop when returning to it, replace between two others: this
    // object keeps at most one entry on Qt's stack of override cursors.
    if (FCursor == crDefault)
        QApplication::setOverrideCursor(Cursors(cursor));
    else if (cursor == crDefault)
        QApplication::restoreOverrideCursor();
    else
        QApplication::changeOverrideCursor(Cursors(cursor));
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
        ConnectHandler(qApp, &QApplication::focusChanged, qApp, [](QWidget *old, QWidget *now) {
            // A copy is called, so a callback that reassigns itself does not destroy the function
            // while it runs.
            const std::function<void()> controlChange = screen.OnActiveControlChange;
            if (controlChange)
                controlChange();
            const std::function<void()> formChange = screen.OnActiveFormChange;
            // Focus coming from or going to no widget counts as a change of window too.
            if (formChange && (!old || !now || old->window() != now->window()))
                formChange();
        });
    }
    return screen;
}

} // namespace tp
