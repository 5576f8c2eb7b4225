#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace tp {

TCanvas::TCanvas(QPainter &painter) : FPainter(painter), FFont(painter.font()) {}

void TCanvas::FillRect(const QRect &rect)
{
    FPainter.fillRect(rect, ColorToQColor(FBrushColor));
}

void TCanvas::Rectangle(const QRect &rect)
{
    FPainter.fillRect(rect, ColorToQColor(FBrushColor));
    FPainter.save();
    FPainter.setPen(ColorToQColor(FPenColor));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawRect(rect.adjusted(0, 0, -1, -1));
    FPainter.restore();
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    const QFontMetrics metrics(FFont);
    const QRect area(x, y, metrics.horizontalAdvance(text), metrics.height());
    FPainter.fillRect(area, ColorToQColor(FBrushColor));
    FPainter.setFont(FFont);
    FPainter.setPen(ColorToQColor(FFontColor));
    FPainter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TCanvas::TextRect(const QRect &rect, int x, int y, const QString &text)
{
    FPainter.save();
    // Within the painter's own clip (a control's client area), as the
    // system's clipped text stays within the device's clipping.
    FPainter.setClipRect(rect, Qt::IntersectClip);
    FPainter.fillRect(rect, ColorToQColor(FBrushColor));
    FPainter.setFont(FFont);
    FPainter.setPen(ColorToQColor(FFontColor));
    const QFontMetrics metrics(FFont);
    FPainter.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    FPainter.restore();
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(FFont).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &text) const
{
    // The line height of the font, whatever the characters, as the system measures text.
    static_cast<void>(text);
    return QFontMetrics(FFont).height();
}

void TCanvas::Frame3D(QRect &rect, TColor topLeft, TColor bottomRight, int width)
{
    const QColor light = ColorToQColor(topLeft);
    const QColor dark = ColorToQColor(bottomRight);
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        FPainter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
        FPainter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
        FPainter.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 1, 1), dark);
        FPainter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 1), dark);
        rect.adjust(1, 1, -1, -1);
    }
}

void TCanvas::Draw(int x, int y, const QImage &picture)
{
    FPainter.drawImage(x, y, picture);
}

void TCanvas::DrawFocusRect(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    // Each outline pixel once, so that no corner is inverted twice.
    QPolygon dots;
    const auto dot = [&dots, &rect](int x, int y) {
        if ((x - rect.left() + y - rect.top()) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        if (rect.height() > 1)
            dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.width() > 1)
            dot(rect.right(), y);
    }
    FPainter.save();
    FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FPainter.setPen(QPen(Qt::white, 0));
    FPainter.drawPoints(dots);
    FPainter.restore();
}

} // namespace tp
