#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

namespace tp {

// The Qt application object of every program. Every event passes through its
// dispatch, the application-wide event filters included: an error that
// leaves an event handler or a filter (key, mouse, wheel, paint, timer,
// queued call ...) is caught there, shown through the application's error
// display (Application().ShowException) and the program goes on; Qt never
// sees it. A message sent with Perform is a direct call of its receiver: its
// error goes back to the sender, as any other error of a called routine.
//
// Qt's widgets are built without exception tables: an error that went back
// through their code would skip their cleanup (a mouse event's copy, a button
// group's idClicked after the click). So the program's controls and its event
// filters that raise handlers take their events through Deliver, the drawing
// that Qt's painting calls back into runs through Draw, and a handler
// connected to a Qt control's signal through ConnectHandler (SignalHandler.h):
// each catches at once and hands the error to this one display.
//
// A paint error is shown after the paint, never inside it, and only once
// until the control paints without error again.
//
// Its palette draws the text of disabled controls in clGrayText.
//
// SIGTERM and SIGINT close the program as closing its main window does
// (TApplication::CloseOnTerminationSignals) while this object lives.
class TQtApplication : public QApplication {
    Q_OBJECT
public:
    TQtApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs our handling of `event` for `receiver` (a control's own dispatch,
    // an event filter of ours), catching what a handler throws there. The
    // error ends the event: an input event goes no further up the parents.
    // Without the program's application object nothing is caught here.
    static bool Deliver(QObject *receiver, QEvent *event, const std::function<bool()> &deliver);
    // Runs drawing that Qt's own painting calls back into (an item delegate's
    // cells, a header's sections): an error fails the paint under way and is
    // shown after it as that paint's error; the drawing of the paint goes on.
    // Without the program's application object nothing is caught here.
    static void Draw(const std::function<void()> &draw);

private:
    struct TFailedPaint {
        QPointer<QObject> Receiver;
        QString Text;
    };

    static TQtApplication *Instance();
    bool OnUserInterfaceThread() const;
    void ReportError(QObject *receiver, bool painting, const std::exception_ptr &error);
    // An error caught inside the paint under way fails it (the first one
    // counts); outside a paint it is reported as a paint error at once.
    void PaintFailed(QObject *receiver, const std::exception_ptr &error);
    bool PaintErrorShown(const QObject *receiver, const QString &text);

    // Controls whose last paint failed, with the error shown for it.
    QList<TFailedPaint> FFailedPaints;
    // The error the paint under way failed with so far; null outside a paint.
    // Both belong to the user-interface thread: no other thread paints.
    std::exception_ptr *FPaintError = nullptr;
};

} // namespace tp
