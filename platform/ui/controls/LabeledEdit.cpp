/*
 * Keeps a label, made a sibling under the edit's parent, just above the edit: the edit's move,
 * show and hide events re-place, show or hide it, and a left-button double click runs OnDblClick.
 */
#include "tallyport/platform/ui/controls/LabeledEdit.h"

#include "tallyport/platform/ui/panels/Label.h"

#include <QMouseEvent>

namespace tp {

TLabeledEdit::TLabeledEdit(QWidget *parent) : TControl<QLineEdit>(parent), FLabel(new TLabel(parent))
{
    FLabel->SetAutoSize(true);
    FLabel->SetFocusControl(this);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    // An edit at y 50 with a 15-pixel-high label puts the label at y 32.
    FLabel->move(x(), y() - FLabel->sizeHint().height() - 3);
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    TControl<QLineEdit>::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent *event)
{
    TControl<QLineEdit>::showEvent(event);
    PlaceLabel();
    FLabel->show();
}

void TLabeledEdit::hideEvent(QHideEvent *event)
{
    TControl<QLineEdit>::hideEvent(event);
    // Only the edit's own hiding hides the label.
    if (!isVisibleTo(parentWidget()))
        FLabel->hide();
}

void TLabeledEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl<QLineEdit>::mouseDoubleClickEvent(event);
    // A double click is the left button's; the others' second press is a press.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

} // namespace tp
