#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tp;

// The focus rectangle inverts every other pixel of the outline, on any
// colour, leaves the inside alone, and a second one takes it away.
TEST(Canvas, TheFocusRectangleInvertsEveryOtherOutlinePixelAndASecondTakesItAway)
{
    const QRect rect(3, 2, 11, 6);
    for (const QColor background : {QColor(Qt::white), QColor(0x30, 0x8c, 0xc6)}) {
        QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        const QImage before = image;
        const QColor inverted(255 - background.red(), 255 - background.green(), 255 - background.blue());
        {
            QPainter painter(&image);
            TCanvas(painter).DrawFocusRect(rect);
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool outline = rect.contains(x, y) && !rect.adjusted(1, 1, -1, -1).contains(x, y);
                const bool dot = outline && (x - rect.left() + y - rect.top()) % 2 == 0;
                EXPECT_EQ(image.pixelColor(x, y), dot ? inverted : background) << x << ',' << y;
            }
        }
        {
            QPainter painter(&image);
            TCanvas(painter).DrawFocusRect(rect);
        }
        EXPECT_EQ(image, before);
    }
}

// Text in a rectangle is clipped to it, and never drawn beyond the clip the
// painter already has (a control's client area): a cell wider than the area
// left for it ends where the area ends.
TEST(Canvas, TextInARectangleStaysInsideThePaintersClip)
{
    for (const bool clipped : {false, true}) {
        QImage image(40, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (clipped)
                painter.setClipRect(QRect(0, 0, 20, 12));
            TCanvas canvas(painter);
            canvas.SetBrushColor(clBlack);
            canvas.TextRect(QRect(5, 2, 30, 8), 6, 2, QString());
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool painted = QRect(5, 2, clipped ? 15 : 30, 8).contains(x, y);
                EXPECT_EQ(image.pixelColor(x, y), painted ? QColor(Qt::black) : QColor(Qt::white))
                    << clipped << ": " << x << ',' << y;
            }
        }
    }
}
