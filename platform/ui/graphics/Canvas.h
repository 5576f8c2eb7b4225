#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace tp {

// The drawing surface handed to owner-drawing events: a brush colour for
// fills, a pen colour for outlines, a font (with its colour) for text, over a
// painter that the control owns for the duration of the event.
class TCanvas {
public:
    explicit TCanvas(QPainter &painter);

    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color) { FBrushColor = color; }
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color) { FPenColor = color; }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color) { FFontColor = color; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont &font) { FFont = font; }
    // Point size of the font.
    int FontSize() const { return FFont.pointSize(); }
    void SetFontSize(int size) { FFont.setPointSize(size); }

    void FillRect(const QRect &rect);
    // The rectangle filled with the brush and outlined with the pen, its
    // outline on the rectangle's outermost pixels.
    void Rectangle(const QRect &rect);
    // Text with its top-left corner at (x, y), on the brush colour.
    void TextOut(int x, int y, const QString &text);
    // Text at (x, y) clipped to `rect`, the rectangle filled with the brush first.
    void TextRect(const QRect &rect, int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // A raised or sunken frame `width` pixels wide just inside the rectangle:
    // top and left edges in one colour, bottom and right in the other; the
    // rectangle shrinks by the frame.
    void Frame3D(QRect &rect, TColor topLeft, TColor bottomRight, int width);
    // The picture unscaled with its top-left corner at (x, y).
    void Draw(int x, int y, const QImage &picture);
    // The focus rectangle on the rectangle's outermost pixels: every other
    // pixel inverted, so that it shows on any colour and drawing it again
    // takes it away.
    void DrawFocusRect(const QRect &rect);

    QPainter &Painter() { return FPainter; }

private:
    QPainter &FPainter;
    TColor FBrushColor = clWindow;
    TColor FPenColor = clBlack;
    TColor FFontColor = clWindowText;
    QFont FFont;
};

} // namespace tp
