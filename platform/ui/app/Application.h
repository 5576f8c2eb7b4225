#pragma once

#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QSocketNotifier;
class QWidget;

namespace tp {

class TForm;

// The application object: title, main window and message loop. The Qt
// application object must exist before it is used.
class TApplication {
public:
    QString Title() const { return FTitle; }
    void SetTitle(const QString &title) { FTitle = title; }
    // The name of the program's help file, which the windows' help topics
    // are looked up in.
    QString HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString &helpFile) { FHelpFile = helpFile; }

    // The main window: the first form created through CreateForm. Closing it
    // ends the message loop.
    TForm *MainForm() const { return FMainForm; }
    void SetMainForm(TForm *form) { FMainForm = form; }
    // Creates a form, runs its create handler and makes it the main window
    // when there is none yet.
    template <class F, class... Args>
    F *CreateForm(Args &&...args);

    // Minimises every shown window of the program together; when the user
    // restores any of them, the others come back with it.
    void Minimize();

    // Handles the pending window messages, then returns.
    void ProcessMessages();
    // Ends the message loop; before the loop runs, Run returns at once after
    // showing the main window.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Shows the main window and runs the message loop until Terminate.
    void Run();

    // The default error display: the error's text (a full stop added when it
    // ends in a letter or digit) in an error box with the title as caption;
    // an EAbort shows nothing.
    void ShowException(const std::exception &error);
    // The same for an error caught as it is; one that is no exception of the
    // program's kind shows a fixed text.
    void ShowException(const std::exception_ptr &error);
    // Runs work whose error must not leave the caller: one after which its
    // caller goes on (a handler on a Qt control's signal goes through
    // ConnectHandler, SignalHandler.h, which runs it here). The error goes to
    // the default error display. Errors of event handlers need no such
    // wrapper: the application's event dispatch shows them.
    void HandleEvent(const std::function<void()> &work);

    // From now on, while the Qt application object lives, SIGTERM and SIGINT
    // close the program as closing its main window does: windows shown
    // modally end as cancelled, the main window closes, and the message loop
    // ends even when no window closes (before it runs or while only a modal
    // window is up); a second signal ends the program at once. The program's
    // Qt application object (TQtApplication) calls it when it is made.
    void CloseOnTerminationSignals();

    // Back to the state at start-up: no title, no main window, not terminated,
    // no termination request (tests).
    void RestoreStartupState();

private:
    void CloseOnSignal();
    // Ends every running event loop of the user-interface thread.
    void ExitLoops();

    QString FTitle;
    QString FHelpFile;
    TForm *FMainForm = nullptr;
    bool FTerminated = false;
    bool FRunning = false;
    bool FExitAsked = false;
    QPointer<QSocketNotifier> FSignalNotifier;
};

TApplication &Application();

// The zoom that pictures, buttons and dialogs follow, in dots per inch (96 =
// 100 %): the main window's integer property "Nagyitas" when it has one,
// else the screen's pixels per inch.
int MainFormZoom();

} // namespace tp

#include "tallyport/platform/ui/app/Form.h"

template <class F, class... Args>
F *tp::TApplication::CreateForm(Args &&...args)
{
    F *form = TForm::Create<F>(std::forward<Args>(args)...);
    if (!FMainForm)
        FMainForm = form;
    return form;
}
