/*
 * Creates each menu's root item, owned by the menu as its QObject parent.
 */
#include "tallyport/platform/ui/app/Menu.h"

namespace tp {

TMenu::TMenu(QObject *owner) : TComponent(owner), FItems(new TMenuItem(this))
{
    FItems->SetName(QStringLiteral("Items"));
}

} // namespace tp
