#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QComboBox>
#include <QStringList>

class QStyleOptionComboBox;
class QStylePainter;

namespace tp {

// A drop-down list of fixed items.
class TComboBox : public TControl<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);

    QStringList Items() const;
    // Replaces the items; no item is selected afterwards.
    void SetItems(const QStringList &items);
    // -1 when no item is selected.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The face of an owner-drawn combo box (`option` as the box fills it): its
// frame and drop button drawn without the text; the rectangle where the
// chosen item is to be drawn.
QRect PaintComboBoxFace(const QComboBox &combo, QStylePainter &painter, QStyleOptionComboBox option);
// A closed combo box as its user sees it (`option` as the box fills it): the
// field in the box's colour (Color), enabled or not, with the chosen item's
// text, beside the drop button. An editable box shows its own edit there.
void PaintComboBoxInColor(const QComboBox &combo, QStylePainter &painter, const QStyleOptionComboBox &option);

} // namespace tp
