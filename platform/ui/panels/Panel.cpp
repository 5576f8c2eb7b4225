/*
 * Paints a framed, raised panel. The base frame draws first, then any caption is centred in the
 * contents rectangle in the foreground colour. Setting the caption schedules a repaint.
 */
#include "tallyport/platform/ui/panels/Panel.h"

#include <QPainter>

namespace tp {

TPanel::TPanel(QWidget *parent) : TControl<QFrame>(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SetColor(clBtnFace);
}

void TPanel::SetCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    TControl<QFrame>::paintEvent(event);
    if (FCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}

} // namespace tp
