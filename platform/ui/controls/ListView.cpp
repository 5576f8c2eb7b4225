/*
 * Shows a tree widget as a flat list with no root decoration; columns are set, and their captions
 * are read and written through the header item, counting from 0.
 */
#include "tallyport/platform/ui/controls/ListView.h"

namespace tp {

TListView::TListView(QWidget *parent) : TControl<QTreeWidget>(parent)
{
    setRootIsDecorated(false);
}

void TListView::SetColumns(const QStringList &captions)
{
    setColumnCount(static_cast<int>(captions.size()));
    setHeaderLabels(captions);
}

QString TListView::ColumnCaption(int index) const
{
    return headerItem()->text(index);
}

void TListView::SetColumnCaption(int index, const QString &caption)
{
    headerItem()->setText(index, caption);
}

} // namespace tp
