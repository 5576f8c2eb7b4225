#include "platform/ui/controls/ComboBox.h"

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
    setCurrentIndex(-1);
}

QRect PaintComboBoxFace(const QComboBox &combo, QStylePainter &painter, QStyleOptionComboBox option)
{
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
}

} // namespace tp
