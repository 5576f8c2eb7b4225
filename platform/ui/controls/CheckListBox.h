#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QListWidget>
#include <QStringList>

namespace tp {

// A list of items, each with a check box.
class TCheckListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget *parent = nullptr);

    QStringList Items() const;
    // Replaces the items, all unchecked.
    void SetItems(const QStringList &items);
    // Changes the text of one item; its check stays.
    void SetItem(int index, const QString &text);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
};

} // namespace tp
