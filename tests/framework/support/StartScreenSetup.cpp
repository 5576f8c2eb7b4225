/*
 * Puts the same global start screen state in place for the lifetime of the object, over a login
 * database that the caller owns. FHotM is built on that database in the initializer list, before
 * the constructor body points the global Hot_M at it. The destructor undoes the services, the
 * start-up state and Hot_M in reverse order.
 */
#include "framework/support/StartScreenSetup.h"

#include "core/Session.h"
#include "framework/startscreen/StartForm.h"
#include "framework/startscreen/StartScreenParts.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Menu.h"

#include <QApplication>
#include <memory>

using namespace tp;

namespace tptest {

StartScreenSetup::StartScreenSetup(LoginDatabase &db) : FHotM(&db.Db())
{
    AddStartScreenTables(db.Db());
    Hot_M() = &FHotM;
    Session().WorkstationId = 7;
    OpenWindows() = std::make_unique<TOpenWindowList>();
    InstallStartScreenParts();
}

StartScreenSetup::~StartScreenSetup()
{
    StartFormServices() = {};
    Application().RestoreStartupState();
    // Cleared before FHotM is destroyed, so the global never names a destroyed module.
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
    // Each QPointer becomes null if its window is deleted later.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (isOne(window))
            windows << window;
    return windows;
}

} // namespace tptest
