#include "core/CoreUnits.h"
#include "core/MVFileVersion.h"
#include "exporter/DM.h"
#include "exporter/fMain.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/QtLanguage.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The library's start-up comes first: Boolean words, then the date setting.
    tp::InitializeCoreUnits();
    QApplication qt(argc, argv);
    // Qt's own dialogs speak Hungarian like the rest of the program.
    tp::InstallQtHungarian();
    tp::Application().SetTitle(QStringLiteral("Morvane számla exportáló (v") + tp::GetExeVersion() + QStringLiteral(")"));
    tp::DM() = new tp::TDM;
    const tp::TfMain *form = tp::Application().CreateForm<tp::TfMain>();
    tp::Application().Run();
    // Closed because it could not connect or prepare the database: an error for whoever started it.
    const int exitCode = form->Started() ? 0 : 1;
    delete tp::DM();
    return exitCode;
}
