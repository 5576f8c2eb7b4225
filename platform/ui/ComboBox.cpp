/*
 * Reads and replaces a combo box's item texts as one string list.
 */
#include "platform/ui/ComboBox.h"

namespace tp {

TComboBox::TComboBox(QWidget *parent) : TControl<QComboBox>(parent) {}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList &items)
{
    clear();
    addItems(items);
    // addItems picks the first item of an empty box, so -1 leaves none chosen.
    setCurrentIndex(-1);
}

} // namespace tp
