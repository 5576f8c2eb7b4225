#include "tallyport/platform/ui/app/QtApplication.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QThread>
#include <algorithm>
#include <optional>

namespace tp {

namespace {

bool IsPerformedMessage(const QEvent *event)
{
    return event->type() == TMessageEvent::EventType() && static_cast<const TMessageEvent *>(event)->Performed();
}

// The text that tells two paint errors of one control apart; none for a
// silent error (EAbort), which shows nothing.
std::optional<QString> ErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return std::nullopt;
    } catch (const std::exception &caught) {
        return ExceptionText(caught);
    } catch (...) {
        return QString();
    }
}

} // namespace

TQtApplication::TQtApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setPalette(WithGrayDisabledText(palette()));
    Application().CloseOnTerminationSignals();
}

TQtApplication *TQtApplication::Instance()
{
    return qobject_cast<TQtApplication *>(QCoreApplication::instance());
}

bool TQtApplication::notify(QObject *receiver, QEvent *event)
{
    // The library's application filters tell by it when the event came.
    const TApplicationFilters::TDelivery delivery(event);
    if (IsPerformedMessage(event))
        return QApplication::notify(receiver, event);
    // Qt calls this on the receiver's thread, for every thread with an event
    // loop; paints and their error state are the user-interface thread's alone.
    const bool painting = event->type() == QEvent::Paint && OnUserInterfaceThread();
    // What this paint failed with inside Qt's painting, kept until it returns.
    std::exception_ptr paintError;
    std::exception_ptr *const outer = painting ? FPaintError : nullptr;
    if (painting)
        FPaintError = &paintError;
    const TScopeGuard restore([this, painting, outer] {
        if (painting)
            FPaintError = outer;
    });
    try {
        const bool handled = QApplication::notify(receiver, event);
        if (paintError)
            ReportError(receiver, true, paintError);
        else if (painting && !FFailedPaints.isEmpty())
            FFailedPaints.removeIf([receiver](const TFailedPaint &failed) {
                return !failed.Receiver || failed.Receiver == receiver;
            });
        return handled;
    } catch (...) {
        ReportError(receiver, painting, std::current_exception());
        return true;
    }
}

bool TQtApplication::Deliver(QObject *receiver, QEvent *event, const std::function<bool()> &deliver)
{
    TQtApplication *application = Instance();
    if (!application || IsPerformedMessage(event))
        return deliver();
    try {
        return deliver();
    } catch (...) {
        if (event->isInputEvent())
            event->accept();
        if (event->type() == QEvent::Paint)
            application->PaintFailed(receiver, std::current_exception());
        else
            application->ReportError(receiver, false, std::current_exception());
        return true;
    }
}

void TQtApplication::Draw(const std::function<void()> &draw)
{
    TQtApplication *application = Instance();
    if (!application) {
        draw();
        return;
    }
    try {
        draw();
    } catch (...) {
        application->PaintFailed(nullptr, std::current_exception());
    }
}

void TQtApplication::PaintFailed(QObject *receiver, const std::exception_ptr &error)
{
    // Drawing on another thread is no paint of the user interface's.
    if (!OnUserInterfaceThread())
        ReportError(receiver, false, error);
    else if (!FPaintError)
        ReportError(receiver, true, error);
    else if (!*FPaintError)
        *FPaintError = error;
}

void TQtApplication::ReportError(QObject *receiver, bool painting, const std::exception_ptr &error)
{
    const std::optional<QString> text = ErrorText(error);
    if (!text)
        return;
    if (painting) {
        if (PaintErrorShown(receiver, *text))
            return;
        FFailedPaints.append({receiver, *text});
    }
    // Never inside a paint; the error display belongs to the user-interface thread.
    if (painting || !OnUserInterfaceThread())
        QMetaObject::invokeMethod(this, [error] { Application().ShowException(error); }, Qt::QueuedConnection);
    else
        Application().ShowException(error);
}

bool TQtApplication::OnUserInterfaceThread() const
{
    return QThread::currentThread() == thread();
}

bool TQtApplication::PaintErrorShown(const QObject *receiver, const QString &text)
{
    FFailedPaints.removeIf([](const TFailedPaint &failed) { return !failed.Receiver; });
    return std::any_of(FFailedPaints.cbegin(), FFailedPaints.cend(), [receiver, text](const TFailedPaint &failed) {
        return failed.Receiver == receiver && failed.Text == text;
    });
}

} // namespace tp
