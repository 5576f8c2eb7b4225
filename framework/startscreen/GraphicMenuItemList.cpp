#include "tallyport/framework/startscreen/GraphicMenuItemList.h"

#include "tallyport/framework/startscreen/GraphicMenuItem.h"

namespace tp {

TGraphicMenuItemList::~TGraphicMenuItemList()
{
    for (const QPointer<TGraphicMenuItem> &button : FItems)
        delete button.data();
}

TGraphicMenuItem *TGraphicMenuItemList::Items(int index) const
{
    return FItems.at(index);
}

int TGraphicMenuItemList::Add(TGraphicMenuItem *button)
{
    FItems.append(button);
    return Count() - 1;
}

void TGraphicMenuItemList::Clear()
{
    for (const QPointer<TGraphicMenuItem> &button : FItems) {
        if (!button)
            continue;
        // Out of sight and out of the owner's components, so that the new
        // buttons of the same names are the ones found.
        button->hide();
        button->SetName(QString());
        button->SetOwner(nullptr);
        button->deleteLater();
    }
    FItems.clear();
}

} // namespace tp
