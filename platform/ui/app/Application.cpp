/*
 * Runs the application object: the message loop over QApplication, the error display, and closing
 * on termination signals. Terminate marks the program as ended and, once Run has started the loop,
 * exits it; when called earlier, Run sees the flag and returns. A request signal reaches the loop
 * through a socket notifier on the request descriptor, which closes the main form, terminates, and
 * exits every loop. The single instance comes from Application(), and RestoreStartupState resets
 * it between tests.
 */
#include "tallyport/platform/ui/app/Application.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/MinimizedWindows.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace tp {

void TApplication::Minimize()
{
    TMinimizedWindows::MinimizeAll();
}

void TApplication::ProcessMessages()
{
    QApplication::processEvents();
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Before the loop runs there is nothing to exit; Run checks FTerminated instead.
    if (FRunning)
        ExitLoops();
}

void TApplication::ExitLoops()
{
    // Remembered so that RestoreStartupState can clear the exit Qt keeps pending.
    FExitAsked = true;
    QCoreApplication::exit(0);
}

void TApplication::Run()
{
    // The show comes first, so a Terminate from the main form's show handler still stops Run
    // before the loop.
    if (FMainForm)
        FMainForm->show();
    if (FTerminated)
        return;
    FRunning = true;
    QApplication::exec();
    FRunning = false;
}

void TApplication::ShowException(const std::exception &error)
{
    if (dynamic_cast<const EAbort *>(&error))
        return;
    QString text = ExceptionText(error);
    // "Disk full" ends in "l", above ".", and becomes "Disk full."; "Done." ends in "." itself and
    // stays as it is.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    MessageBox(text, FTitle, MB_OK | MB_ICONERROR);
}

void TApplication::ShowException(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        ShowException(caught);
    } catch (...) {
        // Anything not derived from std::exception shows the fixed text.
        ShowException(Exception(QStringLiteral("Ismeretlen hiba")));
    }
}

void TApplication::HandleEvent(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        ShowException(std::current_exception());
    }
}

void TApplication::CloseOnTerminationSignals()
{
    // A second call keeps the first notifier.
    if (FSignalNotifier)
        return;
    // The Qt application object owns the notifier and deletes it with itself; the QPointer then
    // reads null.
    FSignalNotifier = new QSocketNotifier(TerminationRequestDescriptor(), QSocketNotifier::Read,
                                          QCoreApplication::instance());
    QObject::connect(FSignalNotifier, &QSocketNotifier::activated, FSignalNotifier, [this] {
        // The descriptor stays readable: one close per request.
        FSignalNotifier->setEnabled(false);
        CloseOnSignal();
    });
    // Once the notifier is gone, nothing handles requests, so the next signal ends the program at
    // once.
    QObject::connect(FSignalNotifier, &QObject::destroyed, [] { SetTerminationHandled(false); });
    SetTerminationHandled(true);
}

void TApplication::CloseOnSignal()
{
    qWarning("%s: closing on a termination signal", qUtf8Printable(QCoreApplication::applicationName()));
    // Only a visible main form is closed; Close defers the close while the form is being shown.
    if (FMainForm && FMainForm->isVisible())
        FMainForm->Close();
    Terminate();
    // Also the loops of modal windows shown before the message loop runs.
    ExitLoops();
}

void TApplication::RestoreStartupState()
{
    FTitle.clear();
    FHelpFile.clear();
    FMainForm = nullptr;
    FTerminated = false;
    ForgetTerminationRequest();
    // Re-enables a notifier that was switched off at the last request, so the next request is
    // handled.
    if (FSignalNotifier)
        FSignalNotifier->setEnabled(true);
    if (FExitAsked) {
        // Qt keeps an exit asked for, and every later event loop returns at
        // once, until the application's own loop runs again: run it once.
        FExitAsked = false;
        // The zero timer quits the loop right after it starts, so exec returns at once with the
        // pending exit cleared.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

int MainFormZoom()
{
    if (const TForm *main = Application().MainForm()) {
        bool isInt = false;
        // A missing property, or one that does not convert to an int, falls back to the screen's
        // resolution.
        const int zoom = main->property("Nagyitas").toInt(&isInt);
        if (isInt)
            return zoom;
    }
    return Screen().PixelsPerInch();
}

TApplication &Application()
{
    // A function-local static, made on first call, so there is one per program.
    static TApplication application;
    return application;
}

} // namespace tp
