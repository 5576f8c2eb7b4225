#include "tallyport/exporter/ExporterProgram.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/QtLanguage.h"

int main(int argc, char **argv)
{
    tp::TQtApplication qt(argc, argv);
    // Qt's own dialogs speak Hungarian like the rest of the program.
    tp::InstallQtHungarian();
    return tp::RunExporterProgram();
}
