#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace tp {

// A framed group of radio buttons, one per item, of which at most one is
// chosen. A class of its own, not a TGroupBox.
class TCustomRadioGroup : public TControl<QGroupBox> {
    Q_OBJECT
public:
    explicit TCustomRadioGroup(QWidget *parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
    QStringList Items() const;
    // Replaces the items; no item is chosen afterwards.
    void SetItems(const QStringList &items);
    // Changes the text of one item; the choice stays.
    void SetItem(int index, const QString &text);
    // -1 when no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup *FButtons;
};

} // namespace tp
