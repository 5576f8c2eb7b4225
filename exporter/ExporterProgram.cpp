#include "tallyport/exporter/ExporterProgram.h"

#include "tallyport/core/MVFileVersion.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/ui/app/Application.h"

#include <memory>

namespace tp {

int RunExporterProgram()
{
    Application().SetTitle(QStringLiteral("Morvane számla exportáló (v") + GetExeVersion() + QStringLiteral(")"));
    DM() = new TDM;
    std::unique_ptr<TfMain> form(Application().CreateForm<TfMain>());
    Application().Run();
    // Closed because it could not connect or prepare the database: an error for whoever started it.
    const int exitCode = form->Started() ? 0 : 1;
    // The windows go while the connection is still there.
    form.reset();
    delete DM();
    return exitCode;
}

} // namespace tp
