#include "core/CoreUnits.h"
#include "exporter/ExporterProgram.h"
#include "platform/ui/app/QtApplication.h"
#include "platform/ui/app/QtLanguage.h"

int main(int argc, char **argv)
{
    // The library's start-up comes first: Boolean words, then the date setting.
    tp::InitializeCoreUnits();
    tp::TQtApplication qt(argc, argv);
    // Qt's own dialogs speak Hungarian like the rest of the program.
    tp::InstallQtHungarian();
    return tp::RunExporterProgram();
}
