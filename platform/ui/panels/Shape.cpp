/*
 * Draws a rectangle filled with the brush colour and, if the pen is on, an outline. Each setter
 * stores its value and schedules a repaint.
 */
#include "tallyport/platform/ui/panels/Shape.h"

#include <QPainter>

namespace tp {

TShape::TShape(QWidget *parent) : TGraphicControl(parent) {}

void TShape::SetBrushColor(TColor color)
{
    FBrushColor = color;
    update();
}

void TShape::SetPenVisible(bool visible)
{
    FPenVisible = visible;
    update();
}

void TShape::SetPenColor(TColor color)
{
    FPenColor = color;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FBrushColor));
    if (FPenVisible) {
        painter.setPen(ColorToQColor(FPenColor));
        // The outline is pulled in one pixel on the right and bottom so that it stays inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tp
