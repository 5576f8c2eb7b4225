/*
 * Adds an owner-drawn mode to the combo box, in which both the closed face and each drop-down row
 * are painted by DrawItem from Strings instead of from the item texts. The delegate hands each
 * popup row to DrawItem with its row number and selected state. paintEvent draws the face through
 * DrawItem, using the current index and the rectangle that PaintComboBoxFace returns.
 */
#include "tallyport/controls/labels/XComboBox.h"

#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace tp {

namespace {

// Draws the drop-down list's items through the combo box.
class TXComboBoxDelegate : public QStyledItemDelegate {
public:
    explicit TXComboBoxDelegate(TXComboBox *combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FCombo->DrawItem(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
    }

private:
    TXComboBox *FCombo;
};

} // namespace

TXComboBox::TXComboBox(QWidget *parent) : TComboBox(parent) {}

void TXComboBox::SetStrings(const QStringList &value)
{
    FStrings = value;
    update();
}

void TXComboBox::SetOwnerDrawn(bool value)
{
    // An unchanged value keeps the current delegate.
    if (value == FOwnerDrawn)
        return;
    FOwnerDrawn = value;
    if (value)
        view()->setItemDelegate(new TXComboBoxDelegate(this));
    else
        view()->setItemDelegate(new QStyledItemDelegate(this));
    update();
}

void TXComboBox::DrawItem(QPainter &painter, int index, const QRect &rect, bool selected) const
{
    // Draws nothing, not even the background, while the item count and Strings differ in length,
    // so an index cannot pass the end of Strings.
    if (count() != FStrings.size())
        return;
    TCanvas canvas(painter);
    canvas.SetBrushColor(selected ? clHighlight : clWindow);
    canvas.SetFontColor(selected ? clHighlightText : isEnabled() ? clWindowText : clGrayText);
    canvas.SetFont(font());
    canvas.FillRect(rect);
    // The closed face with no current item passes -1, which fills only the background.
    if (index >= 0)
        canvas.TextOut(rect.left() + 2, rect.top(), FStrings.at(index));
}

void TXComboBox::paintEvent(QPaintEvent *event)
{
    if (!FOwnerDrawn) {
        TComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    DrawItem(painter, currentIndex(), PaintComboBoxFace(*this, painter, option), false);
}

} // namespace tp
