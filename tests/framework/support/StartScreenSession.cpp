/*
 * Builds and tears down the global state that start screen tests need, and adds two helpers for
 * menus and windows. The constructor adds the start screen tables, points the global Hot_M at the
 * member data module, sets workstation 7, puts in an empty open-window list and installs the
 * parts. The destructor clears the start form services, restores the application's start-up state
 * and clears Hot_M. It does this while the members still exist.
 */
#include "framework/support/StartScreenSession.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartScreenParts.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "support/FrameworkTables.h"

#include <QApplication>
#include <memory>

namespace tptest {

using namespace tp;

StartScreenSession::StartScreenSession()
{
    AddStartScreenTables(Db.Db());
    Hot_M() = &HotM;
    Session().WorkstationId = 7;
    // Replaces whatever list was there before with an empty one.
    OpenWindows() = std::make_unique<TOpenWindowList>();
    InstallStartScreenParts();
}

StartScreenSession::~StartScreenSession()
{
    StartFormServices() = {};
    Application().RestoreStartupState();
    // Cleared in the destructor body, before the HotM member is destroyed, so Hot_M never points
    // at a destroyed module.
    Hot_M() = nullptr;
}

TMenuItem *AddMenuItem(QObject *owner, TMenuItem *parent, const char *name, const char *caption)
{
    auto *item = new TMenuItem(owner);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(QString::fromUtf8(caption));
    parent->Add(item);
    return item;
}

QList<QPointer<QWidget>> TopLevelWindows(const std::function<bool(QWidget *)> &isOne)
{
    QList<QPointer<QWidget>> windows;
    // Each QPointer becomes null if its window is deleted after the list is made.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (isOne(window))
            windows << window;
    return windows;
}

} // namespace tptest
