// The suite host: what a suite program built on the framework looks like. It
// starts the framework session on a suite database (the first argument; the
// demo database suite.fdb of the working folder without one), logs the demo
// user in and opens the main window with the framework's windows in its menu.
#include "core/CoreUnits.h"
#include "examples/suite-host/SuiteHostForm.h"
#include "examples/suite-host/SuiteHostSession.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    tp::InitializeCoreUnits();
    QApplication qt(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString database = args.size() > 1 ? args[1] : QStringLiteral("suite.fdb");
    tp::Application().SetTitle(QStringLiteral("Tallyport keretrendszer-bemutató"));
    try {
        if (!tp::StartSuiteHostSession(database, tp::SuiteHostDemoUser, tp::SuiteHostDemoPassword, &qt)) {
            std::fprintf(stderr, "tp-suite-host: the demo user cannot log in to %s\n", qPrintable(database));
            return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tp-suite-host: %s\n", error.what());
        return 1;
    }
    tp::Application().CreateForm<tp::TSuiteHostForm>();
    tp::Application().Run();
    return 0;
}
