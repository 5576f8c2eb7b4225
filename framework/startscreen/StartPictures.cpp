/*
 * Loads the start screen's pictures from GIF resources and, when a resource is missing, paints a
 * plain picture of the same kind instead. Every painted picture starts from Band, a top-to-bottom
 * gradient. PlainPicture takes its size from the name's prefix through DesignSizeOf and its shade
 * from markers in the name. It then frames the picture and adds a title-bar sign through DrawSign.
 * The header and about pictures reuse the same bands and line colour.
 */
#include "tallyport/framework/startscreen/StartPictures.h"

#include "tallyport/core/Session.h"

#include <QLinearGradient>
#include <QPainter>

namespace tp {

namespace {

const QColor LightTop(0xF2, 0xEC, 0xD6);
const QColor LightBottom(0xC8, 0xB8, 0x8C);
const QColor DarkTop(0x46, 0x5A, 0x8C);
const QColor DarkBottom(0x28, 0x47, 0x68);
const QColor PushedTop(0xD8, 0xC8, 0x9C);
const QColor PushedBottom(0xB0, 0x9C, 0x6C);
const QColor Line(0x68, 0x47, 0x28);

QImage Band(QSize size, const QColor &top, const QColor &bottom)
{
    // expandedTo takes the larger value per side, so a 0×5 request gives a 1×5 image and the
    // painter and gradient always have at least one pixel.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // The gradient runs along y only, from row 0 to the full height, so each row is one colour.
    QLinearGradient band(0, 0, 0, picture.height());
    band.setColorAt(0, top);
    band.setColorAt(1, bottom);
    painter.fillRect(picture.rect(), band);
    return picture;
}

// The design size of a picture of the suite's artwork, by its kind.
QSize DesignSizeOf(const QString &name)
{
    // Prefixes are tested in this order; any other name, such as a title-bar button, gets 21×21.
    if (name.startsWith(QLatin1String("MAIN_MENU")))
        return {116, 42};
    if (name.startsWith(QLatin1String("SUB_MENU")))
        return {200, 23};
    if (name.startsWith(QLatin1String("MAIN_BACKGROUND")))
        return {124, 50};
    return {21, 21};
}

// A sign for the title-bar buttons.
void DrawSign(QPainter &painter, const QString &name, const QRect &area)
{
    // The sign is inset 6 px per side; for a 21×21 rect (right edge 20) it spans 6 to 14.
    const QRect sign = area.adjusted(6, 6, -6, -6);
    if (name.startsWith(QLatin1String("EXIT"))) {
        painter.drawLine(sign.topLeft(), sign.bottomRight());
        painter.drawLine(sign.topRight(), sign.bottomLeft());
    } else if (name.startsWith(QLatin1String("MAX"))) {
        painter.drawRect(sign);
    } else if (name.startsWith(QLatin1String("REST"))) {
        // Two frames, each 2 px shorter and narrower, offset to the upper right and lower left so
        // they overlap.
        painter.drawRect(sign.adjusted(2, 0, 0, -2));
        painter.drawRect(sign.adjusted(0, 2, -2, 0));
    } else if (name.startsWith(QLatin1String("MIN"))) {
        painter.drawLine(sign.bottomLeft(), sign.bottomRight());
    }
}

QImage PlainPicture(const QString &name)
{
    const QSize size = DesignSizeOf(name);
    // The logo gets only the dark band, lightened when the name has _ON_, with no frame or sign.
    if (name.startsWith(QLatin1String("MAIN_BACKGROUND")))
        return name.contains(QLatin1String("_ON_")) ? Band(size, DarkTop.lighter(130), DarkBottom.lighter(130))
                                                    : Band(size, DarkTop, DarkBottom);
    // PUSHED_OFF is tested before this flag, so it decides the band. The sign's pen still follows
    // this flag.
    const bool hovered = name.contains(QLatin1String("_ON_")) || name.endsWith(QLatin1String("_A"));
    QImage picture = name.contains(QLatin1String("PUSHED_OFF")) ? Band(size, PushedTop, PushedBottom)
                     : hovered                                   ? Band(size, DarkTop, DarkBottom)
                                                                 : Band(size, LightTop, LightBottom);
    QPainter painter(&picture);
    painter.setPen(Line);
    // Shrinking by one keeps the frame's right and bottom edges inside the image.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    // Hovered pictures get a white 2-px sign so it shows on the dark band.
    painter.setPen(QPen(hovered ? QColor(Qt::white) : Line, 2));
    DrawSign(painter, name, picture.rect());
    return picture;
}

} // namespace

QImage StartPicture(const QString &resName)
{
    const QImage picture = LoadGifResource(resName);
    // A null image from the loader means the resource is absent.
    return picture.isNull() ? PlainPicture(resName) : picture;
}

QImage PlainHeaderPicture(int width, int height)
{
    QImage picture = Band(QSize(width, height), LightTop, LightBottom);
    QPainter painter(&picture);
    painter.setPen(Line);
    // A single line along the bottom row, under the band.
    painter.drawLine(0, picture.height() - 1, picture.width() - 1, picture.height() - 1);
    return picture;
}

QImage PlainAboutPicture(const QSize &size, int logoWidth, int headerHeight)
{
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Clamping keeps at least one row for the panel. With a height of 50 and headerHeight 80, the
    // band is 49 and the panel is 1 row.
    const int band = qBound(0, headerHeight, picture.height() - 1);
    // Only the logo area is painted; the rest of the top band keeps the black fill.
    painter.drawImage(0, 0, Band(QSize(qMax(1, logoWidth), qMax(1, band)), DarkTop, DarkBottom));
    const QRect panel(0, band, picture.width(), picture.height() - band);
    painter.drawImage(panel.topLeft(), Band(panel.size(), LightTop.lighter(104), LightTop));
    painter.setPen(Line);
    painter.drawRect(panel.adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace tp
