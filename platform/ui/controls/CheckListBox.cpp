/*
 * A list box whose items each carry a check box, held as Qt list items addressed by row. Reading
 * or writing a row that does not exist does nothing or reports unchecked.
 */
#include "tallyport/platform/ui/controls/CheckListBox.h"

namespace tp {

TCheckListBox::TCheckListBox(QWidget *parent) : TControl<QListWidget>(parent) {}

QStringList TCheckListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TCheckListBox::SetItems(const QStringList &items)
{
    clear();
    for (const QString &text : items) {
        auto *entry = new QListWidgetItem(text, this);
        // Without the user-checkable flag the user could not toggle the box, and Qt draws a check
        // box only for an item whose check state has been set.
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
}

void TCheckListBox::SetItem(int index, const QString &text)
{
    if (QListWidgetItem *entry = item(index))
        entry->setText(text);
}

bool TCheckListBox::Checked(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem *entry = item(index))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace tp
