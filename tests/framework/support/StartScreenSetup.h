#pragma once

#include "core/Hot_M.h"
#include "framework/support/LoginDatabase.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace tp {
class TMenuItem;
}

namespace tptest {

// What a start screen needs around it while the object lives: the start
// screen's tables in the login database, the framework's data module on it,
// workstation 7, an empty list of open windows and the start screen's parts.
// When it goes, the start screen's services, the application's startup state
// and the data module are reset.
class StartScreenSetup {
public:
    explicit StartScreenSetup(LoginDatabase &db);
    ~StartScreenSetup();
    StartScreenSetup(const StartScreenSetup &) = delete;
    StartScreenSetup &operator=(const StartScreenSetup &) = delete;

private:
    tp::THot_M FHotM;
};

// A menu item named `name` with the UTF-8 `caption`, owned by `owner`, added
// under `parent`.
tp::TMenuItem *AddMenuItem(QObject *owner, tp::TMenuItem *parent, const char *name, const char *caption);

// The top-level windows `isOne` picks.
QList<QPointer<QWidget>> TopLevelWindows(const std::function<bool(QWidget *)> &isOne);

} // namespace tptest
