#include "framework/support/StartScreenSession.h"

#include "core/Session.h"
#include "framework/startscreen/StartForm.h"
#include "framework/startscreen/StartScreenParts.h"
#include "platform/ui/app/Application.h"
#include "support/FrameworkTables.h"

#include <memory>

namespace tptest {

using namespace tp;

StartScreenSession::StartScreenSession()
{
    AddStartScreenTables(Db.Db());
    Hot_M() = &HotM;
    Session().WorkstationId = 7;
    OpenWindows() = std::make_unique<TOpenWindowList>();
    InstallStartScreenParts();
}

StartScreenSession::~StartScreenSession()
{
    StartFormServices() = {};
    Application().RestoreStartupState();
    Hot_M() = nullptr;
}

} // namespace tptest
