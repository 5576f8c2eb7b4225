#pragma once

#include "tallyport/platform/ui/app/Menu.h"

#include <QAction>
#include <QPointer>
#include <functional>

class QMenu;

namespace tp {

// The action a popup shows for one ordinary menu item: running it runs the
// item's click handler with the item as sender.
class TMenuAction : public QAction {
    Q_OBJECT
public:
    TMenuAction(QObject *owner, TMenuItem *menuItem);

    TMenuItem *MenuItem() const { return FMenuItem; }
    // The item's click handler (when it has one); always True.
    bool Execute();

private:
    QPointer<TMenuItem> FMenuItem;
};

// A popup menu of the start screen: its items (captions, check marks,
// shortcuts, separators) are shown in a menu made for each showing. A
// sub-menu is filled only when it opens, after its item's click handler ran,
// so the handler may fill the item's sub-items just in time.
class TCustomPopupActionBarEx : public TMenu {
    Q_OBJECT
public:
    explicit TCustomPopupActionBarEx(QObject *owner = nullptr);
    ~TCustomPopupActionBarEx() override;

    // Run first at every showing (the window list fills itself here).
    std::function<void(QObject *Sender)> OnPopup;
    // A popup is showing.
    bool MenuActive() const { return FPopupMenu != nullptr; }
    // The menu while it shows, else null.
    QMenu *PopupMenu() const { return FPopupMenu; }

    // Shows the items at the point of the screen and returns once the menu
    // has closed, the chosen item's click handler run after the closing;
    // nothing while one shows already.
    virtual void Popup(int x, int y);
    // A sub-menu opens: fills it from its item unless it was filled already.
    void PopupHandler(QMenu *subMenu, TMenuItem *item);

private:
    void LoadMenu(QMenu *menu, TMenuItem *items);

    QMenu *FPopupMenu = nullptr;
    // The item chosen in the showing menu.
    QPointer<TMenuAction> FChosen;
};

class TPopupActionBarEx : public TCustomPopupActionBarEx {
    Q_OBJECT
public:
    using TCustomPopupActionBarEx::TCustomPopupActionBarEx;
};

} // namespace tp
