/*
 * Keeps menu items as actions linked into a parent and sub-item tree, apart from QObject
 * ownership; adding, removing and destroying items keep both sides of each link in step.
 */
#include "tallyport/platform/ui/app/MenuItem.h"

#include "tallyport/platform/ui/app/SignalHandler.h"

namespace tp {

TMenuItem::TMenuItem(QObject *owner) : QAction(owner)
{
    ComponentModel::SetOwner(this, owner);
    ConnectHandler(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TMenuItem::~TMenuItem()
{
    // Unlinks on both sides, so no pointer to a freed item stays behind; the sub-items are not
    // freed.
    if (FParent)
        FParent->FItems.removeOne(this);
    for (TMenuItem *item : FItems)
        item->FParent = nullptr;
}

void TMenuItem::SetCaption(const QString &caption)
{
    FCaption = caption;
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

void TMenuItem::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    setEnabled(enabled);
}

void TMenuItem::SetChecked(bool checked)
{
    // Once checkable, an item stays so; unchecking a plain item does not make it checkable.
    setCheckable(checked || isCheckable());
    setChecked(checked);
}

void TMenuItem::Add(TMenuItem *item)
{
    // An item stands under one parent at most, so adding an item that is already here moves it to
    // the end.
    if (item->FParent)
        item->FParent->Remove(item);
    item->FParent = this;
    FItems.append(item);
}

void TMenuItem::Remove(TMenuItem *item)
{
    if (FItems.removeOne(item))
        item->FParent = nullptr;
}

void TMenuItem::Clear()
{
    // Each delete runs the destructor, which takes the item out of FItems, so the loop ends.
    while (!FItems.isEmpty())
        delete FItems.last();
}

} // namespace tp
