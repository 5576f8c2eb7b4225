// The suite host: what a suite program built on the framework looks like. It
// starts the framework session, lets the user in through the login dialog
// (the database is the one morvane.ini beside the program names) and opens
// the main window with the framework's windows in its menu.
#include "core/CoreUnits.h"
#include "examples/suite-host/SuiteHostForm.h"
#include "examples/suite-host/SuiteHostSession.h"
#include "framework/JelszoDlg.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    tp::InitializeCoreUnits();
    QApplication qt(argc, argv);
    tp::Application().SetTitle(QStringLiteral("Tallyport keretrendszer-bemutató"));
    tp::StartSuiteHostSession(&qt);
    // The dialog frees itself; a cancelled login ends the program.
    if (!tp::TForm::Create<tp::TJelszoDlg>()->Execute())
        return 1;
    tp::Application().CreateForm<tp::TSuiteHostForm>();
    tp::Application().Run();
    return 0;
}
