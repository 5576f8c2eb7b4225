#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/ui/app/MenuItem.h"

namespace tp {

// A menu component: the tree of its items hangs under the root item Items
// (which has no caption of its own). The menu owns the root; the items
// under it are owned by whoever created them (usually the form).
class TMenu : public TComponent {
    Q_OBJECT
public:
    explicit TMenu(QObject *owner = nullptr);

    TMenuItem *Items() const { return FItems; }

private:
    TMenuItem *FItems;
};

// A form's main menu: a menu tree that the form reads; no menu bar shows it.
class TMainMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
};

} // namespace tp
