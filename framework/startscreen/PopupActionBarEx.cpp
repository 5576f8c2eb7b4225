/*
 * Shows a TMenu's item tree as a Qt popup built afresh for each showing. Popup creates the QMenu,
 * and LoadMenu turns the items into actions, separators and placeholder sub-menus. A triggered
 * action is only recorded in FChosen. Once exec returns, the menu is scheduled for deletion and
 * the recorded action runs its item's click handler. Sub-menus are filled by PopupHandler only
 * when they are about to show.
 */
#include "tallyport/framework/startscreen/PopupActionBarEx.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QMenu>
#include <utility>

namespace tp {

namespace {

// The empty entry that stands in a sub-menu until it opens.
const char *const PlaceholderProperty = "tpPlaceholder";

} // namespace

TMenuAction::TMenuAction(QObject *owner, TMenuItem *menuItem) : QAction(owner), FMenuItem(menuItem) {}

bool TMenuAction::Execute()
{
    // FMenuItem is a QPointer, so an item deleted meanwhile is skipped.
    if (FMenuItem && FMenuItem->OnClick)
        FMenuItem->OnClick(FMenuItem);
    return true;
}

TCustomPopupActionBarEx::TCustomPopupActionBarEx(QObject *owner) : TMenu(owner) {}

TCustomPopupActionBarEx::~TCustomPopupActionBarEx()
{
    // This pointer is non-null only while a popup shows.
    delete FPopupMenu;
}

void TCustomPopupActionBarEx::Popup(int x, int y)
{
    // A call during a showing does nothing, so OnPopup does not run twice.
    if (FPopupMenu)
        return;
    if (OnPopup)
        OnPopup(this);
    QPointer<TMenuAction> chosen;
    {
        FPopupMenu = new QMenu;
        // The guard also runs if LoadMenu or exec throws, so FPopupMenu never stays set and later
        // popups are not blocked.
        TScopeGuard freeMenu([this] {
            // Deleted later: the menu may still be delivering the event that closed it.
            FPopupMenu->deleteLater();
            FPopupMenu = nullptr;
        });
        LoadMenu(FPopupMenu, Items());
        FChosen = nullptr;
        FPopupMenu->exec(QPoint(x, y));
        // exchange leaves FChosen null for the next showing. The QPointer turns null if the action
        // was deleted meanwhile.
        chosen = std::exchange(FChosen, nullptr);
    }
    // The choice acts once the menu has closed: a window it brings up keeps
    // the activation that the closing menu hands back.
    if (chosen)
        Application().HandleEvent([&chosen] { chosen->Execute(); });
}

void TCustomPopupActionBarEx::PopupHandler(QMenu *subMenu, TMenuItem *item)
{
    const QList<QAction *> entries = subMenu->actions();
    // Only a sub-menu that still holds just its placeholder is filled. Reopening it therefore
    // neither reruns the click handler nor duplicates its entries.
    if (entries.size() != 1 || !entries.first()->property(PlaceholderProperty).toBool())
        return;
    if (item->OnClick)
        item->OnClick(item);
    // clear() drops the placeholder before the real entries go in.
    subMenu->clear();
    LoadMenu(subMenu, item);
}

void TCustomPopupActionBarEx::LoadMenu(QMenu *menu, TMenuItem *items)
{
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem *item = items->Items(i);
        if (item->Caption() == QLatin1String("-")) {
            if (item->Visible())
                menu->addSeparator();
            continue;
        }
        // An invisible item with sub-items falls through and is added as a hidden plain action.
        if (item->Count() > 0 && item->Visible()) {
            QMenu *subMenu = menu->addMenu(item->Caption());
            subMenu->menuAction()->setEnabled(item->Enabled());
            subMenu->menuAction()->setShortcut(item->shortcut());
            QAction *placeholder = subMenu->addAction(QString());
            placeholder->setProperty(PlaceholderProperty, true);
            // The QPointer lets the handler skip an item that was deleted before the sub-menu
            // opens.
            QPointer<TMenuItem> source = item;
            ConnectHandler(subMenu, &QMenu::aboutToShow, subMenu, [this, subMenu, source] {
                if (source)
                    PopupHandler(subMenu, source);
            });
            continue;
        }
        if (item->Caption().isEmpty())
            continue;
        // The action is parented to the menu, so it goes when the menu is deleted.
        auto *action = new TMenuAction(menu, item);
        connect(action, &QAction::triggered, this, [this, action] { FChosen = action; });
        action->setText(item->Caption());
        action->setCheckable(item->isCheckable());
        action->setChecked(item->Checked());
        action->setShortcut(item->shortcut());
        action->setEnabled(item->Enabled());
        action->setVisible(item->Visible());
        action->setIcon(item->icon());
        action->setProperty("Tag", item->Tag());
        menu->addAction(action);
    }
}

} // namespace tp
