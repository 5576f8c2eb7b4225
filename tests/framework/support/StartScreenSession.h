#pragma once

#include "tallyport/core/Hot_M.h"
#include "framework/support/LoginDatabase.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace tp {
class TMenuItem;
}

namespace tptest {

// What the tests' start screens stand on: the login database with the start
// screen's tables behind the settings data module, workstation 7, an empty
// list of open windows and the start screen's parts installed. When it goes,
// the start screen's services and the application's start-up state come
// back.
class StartScreenSession {
public:
    StartScreenSession();
    ~StartScreenSession();
    StartScreenSession(const StartScreenSession &) = delete;
    StartScreenSession &operator=(const StartScreenSession &) = delete;

    LoginDatabase Db;
    tp::THot_M HotM{&Db.Db()};
};

// A menu item named `name` with the UTF-8 `caption`, owned by `owner`, added
// under `parent`.
tp::TMenuItem *AddMenuItem(QObject *owner, tp::TMenuItem *parent, const char *name, const char *caption);

// The top-level windows `isOne` picks.
QList<QPointer<QWidget>> TopLevelWindows(const std::function<bool(QWidget *)> &isOne);

} // namespace tptest
