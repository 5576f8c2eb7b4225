#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QStringList>
#include <QTreeWidget>

namespace tp {

// A list of rows under captioned columns (the report view).
class TListView : public TControl<QTreeWidget> {
    Q_OBJECT
public:
    explicit TListView(QWidget *parent = nullptr);

    int ColumnCount() const { return columnCount(); }
    // Replaces the columns by one per caption.
    void SetColumns(const QStringList &captions);
    QString ColumnCaption(int index) const;
    void SetColumnCaption(int index, const QString &caption);
};

} // namespace tp
