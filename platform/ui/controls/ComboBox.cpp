/*
 * A drop-down list that paints itself through PaintComboBoxInColor. The style first draws its
 * frame and button with the text removed; a non-editable box then fills the edit field with its
 * own colour and draws the label over it. Both painting functions take any QComboBox, so other
 * owner-drawn boxes can use them.
 */
#include "tallyport/platform/ui/controls/ComboBox.h"

#include "tallyport/platform/ui/graphics/Color.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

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
    // Adding items to an empty box selects the first one; this clears that choice.
    setCurrentIndex(-1);
}

void TComboBox::paintEvent(QPaintEvent *event)
{
    static_cast<void>(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboBoxInColor(*this, painter, option);
}

QRect PaintComboBoxFace(const QComboBox &combo, QStylePainter &painter, QStyleOptionComboBox option)
{
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
}

void PaintComboBoxInColor(const QComboBox &combo, QStylePainter &painter, const QStyleOptionComboBox &option)
{
    const QRect field = PaintComboBoxFace(combo, painter, option);
    if (combo.isEditable())
        return;
    painter.fillRect(field, ColorToQColor(WidgetColor(&combo)));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace tp
