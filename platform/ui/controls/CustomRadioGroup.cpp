/*
 * A group box holding one radio button per item in a vertical layout, with a QButtonGroup that
 * numbers the buttons and reports the checked one. An item's index is its button's id.
 */
#include "tallyport/platform/ui/controls/CustomRadioGroup.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tp {

TCustomRadioGroup::TCustomRadioGroup(QWidget *parent) : TControl<QGroupBox>(parent), FButtons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

QStringList TCustomRadioGroup::Items() const
{
    QStringList items;
    for (QAbstractButton *button : FButtons->buttons())
        items << button->text();
    return items;
}

void TCustomRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *button : FButtons->buttons()) {
        FButtons->removeButton(button);
        delete button;
    }
    for (const QString &item : items) {
        auto *button = new QRadioButton(item, this);
        // The id is the button count before adding, so ids run 0, 1, 2 and match the item indexes.
        FButtons->addButton(button, FButtons->buttons().size());
        layout()->addWidget(button);
    }
}

void TCustomRadioGroup::SetItem(int index, const QString &text)
{
    if (QAbstractButton *button = FButtons->button(index))
        button->setText(text);
}

int TCustomRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

void TCustomRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = FButtons->button(index)) {
        button->setChecked(true);
        return;
    }
    // A radio group lets go of its choice only when no button is exclusive.
    FButtons->setExclusive(false);
    for (QAbstractButton *button : FButtons->buttons())
        button->setChecked(false);
    FButtons->setExclusive(true);
}

} // namespace tp
