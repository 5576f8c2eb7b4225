// The suite host: what a suite program built on the framework looks like. It
// starts the framework session and opens its start screen, which lets the
// user in through the login dialog (the database is the one morvane.ini
// beside the program names) and offers the framework's windows in its menu.
#include "tallyport/examples/suite-host/SuiteHostForm.h"
#include "tallyport/examples/suite-host/SuiteHostSession.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/QtLanguage.h"

#include <memory>

int main(int argc, char **argv)
{
    tp::TQtApplication qt(argc, argv);
    // Qt's own dialogs speak Hungarian like the rest of the program.
    tp::InstallQtHungarian();
    tp::Application().SetTitle(QStringLiteral("Tallyport keretrendszer-bemutató"));
    tp::StartSuiteHostSession(&qt);
    // The program frees its window before it ends.
    const std::unique_ptr<tp::TSuiteHostForm> form(tp::Application().CreateForm<tp::TSuiteHostForm>());
    // A cancelled login ends the program.
    if (tp::Application().Terminated())
        return 1;
    tp::Application().Run();
    return 0;
}
