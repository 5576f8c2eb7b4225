// buttonart <folder>: draws the button pictures of the controls library. A
// glyph is two images side by side, normal and disabled (greyed), on a white
// background that the buttons treat as transparent; an LED is 9 x 9 on white.
// The progress pictures "K0" to "K10" show a bar filled to tenths. The combo
// select's buttons, 17 x 21 in the 16 colours of the system palette, are a
// raised face ("DropUp", "CS_DROPUP") and a pressed one ("DropDown",
// "CS_DROPDOWN"): an arrow for the drop-down list, two ticks for all records.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &, int size)>;

// Outline colour of the PRINT, DELETE, NEW and EDIT glyphs, and the fill of the pencil tip in
// EDIT.
const QColor Ink(40, 40, 40);
// A light grey rather than white. Only pure white counts as background, so parts painted with
// Paper stay opaque, and Greyed greys them like any other colour.
const QColor Paper(216, 216, 216);

// Makes the disabled half of a glyph. Each pixel that is not pure white becomes a grey of 120 plus
// a third of its grey level, so every result lies between 120 and 205 and never reaches the white
// background. For example, Paper (grey level 216) becomes 192 and black becomes 120.
QImage Greyed(const QImage &image)
{
    // The conversion returns a separate image, so rewriting its pixels leaves the normal half as
    // drawn.
    QImage grey = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = grey.pixelColor(x, y);
            // The test is for exact white. Antialiased edge pixels that are almost white are
            // greyed too: a grey level of 254 comes out as 204.
            if (c == Qt::white)
                continue;
            // Lighter greys, kept clear of the white background.
            const int v = 120 + qGray(c.rgb()) / 3;
            grey.setPixelColor(x, y, QColor(v, v, v));
        }
    return grey;
}

// Renders one drawing on a size x size white square, then returns a strip twice as wide: the
// drawing on the left and its Greyed copy on the right, so 64 x 32 at the usual size of 32.
// Antialiasing starts off, so drawings that want smooth edges switch it on themselves.
QImage Glyph(int size, const Drawing &draw)
{
    QImage normal(size, size, QImage::Format_RGB32);
    normal.fill(Qt::white);
    {
        QPainter painter(&normal);
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter, size);
    }
    // The strip is not filled, because the two halves together cover every one of its pixels.
    QImage strip(size * 2, size, QImage::Format_RGB32);
    QPainter painter(&strip);
    painter.drawImage(0, 0, normal);
    painter.drawImage(size, 0, Greyed(normal));
    return strip;
}

// Outline of an arrow pointing up in a size x size box, turned by angle degrees about the box's
// centre. With Qt's downward y axis a positive angle turns clockwise, so 90 points right and 180
// points down. At size 32 the tip is at (16, 3.84), the head's base is at y 16.64, and the shaft
// runs from x 11.52 to 20.48 down to y 28.16.
QPolygonF Arrow(int size, double angle)
{
    const double s = size;
    QPolygonF shape({{s * 0.5, s * 0.12}, {s * 0.88, s * 0.52}, {s * 0.64, s * 0.52}, {s * 0.64, s * 0.88},
                     {s * 0.36, s * 0.88}, {s * 0.36, s * 0.52}, {s * 0.12, s * 0.52}});
    QTransform turn;
    // The last call applies to each point first: move the centre to the origin, rotate, then move
    // it back.
    turn.translate(s / 2, s / 2).rotate(angle).translate(-s / 2, -s / 2);
    return turn.map(shape);
}

Drawing GoldTriangle(bool up, bool bar)
{
    return [up, bar](QPainter &p, int s) {
        p.setPen(QPen(QColor(140, 100, 0), 1));
        p.setBrush(QColor(230, 170, 20));
        const double top = bar ? s * 0.34 : s * 0.22;
        const double bottom = s * 0.78;
        QPolygonF triangle = up ? QPolygonF({{s * 0.5, top}, {s * 0.86, bottom}, {s * 0.14, bottom}})
                                : QPolygonF({{s * 0.14, top}, {s * 0.86, top}, {s * 0.5, bottom}});
        p.drawPolygon(triangle);
        if (bar) {
            const double y = up ? s * 0.18 : s * 0.84;
            p.drawRect(QRectF(s * 0.14, y - s * 0.06, s * 0.72, s * 0.1));
        }
    };
}

// A green arrow turned by angle as in Arrow, drawn with antialiasing so its slanted head stays
// smooth.
Drawing GreenArrow(double angle)
{
    return [angle](QPainter &p, int s) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0, 90, 20), 1));
        p.setBrush(QColor(40, 170, 60));
        p.drawPolygon(Arrow(s, angle));
    };
}

// A 9 x 9 disc. The ellipse's box runs from 0.5 to 8.5, so the 1-pixel rim is centred on the
// outermost pixels and stays inside the image.
QImage Led(const QColor &fill, const QColor &rim)
{
    QImage led(9, 9, QImage::Format_RGB32);
    led.fill(Qt::white);
    QPainter p(&led);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
    return led;
}

// Writes name.jpg at JPEG quality 100. On failure it prints the path to stderr and returns false,
// so main carries on with the remaining pictures.
bool Save(const QDir &folder, const char *name, const QImage &image)
{
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".jpg"));
    if (image.save(path, "JPG", 100))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Same as Save, but writes name.png, a lossless format, for the combo buttons and the progress
// pictures.
bool SavePng(const QDir &folder, const QString &name, const QImage &image)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A progress picture, 108 x 72: ten cells of a bar filled up to the level,
// the percentage above them.
QImage ProgressLevel(int level)
{
    QImage image(108, 72, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(120, 130, 140), 1));
    p.setBrush(QColor(236, 240, 244));
    // Frame of the bar, 100 x 24 from (3.5, 38.5). The half-pixel offsets centre the 1-pixel pen
    // on whole pixels.
    p.drawRoundedRect(QRectF(3.5, 38.5, 100, 24), 4, 4);
    // The cells are rectangles on whole pixels, so antialiasing is turned off again for them.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 10; ++i) {
        // Cells below level get a green whose hue and brightness grow with the index, from hue
        // 100, value 175 for cell 0 to hue 127, value 220 for cell 9. A level below 0 fills no
        // cell and one above 10 fills all of them.
        const QColor fill = i < level ? QColor::fromHsv(100 + i * 3, 170, 175 + i * 5) : QColor(214, 220, 226);
        // Cell i starts at 7 + 9i + i/2 with integer division, so one extra pixel follows every
        // second cell. Cells 0 to 3 start at 7, 16, 26 and 35, and cell 9 covers 92 to 99, inside
        // the frame.
        p.fillRect(QRect(7 + i * 9 + i / 2, 42, 8, 17), fill);
    }
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    // Only level 10 prints its figure in green. The figure is level times ten, so level 7 prints
    // 70%.
    p.setPen(level == 10 ? QColor(20, 120, 40) : QColor(50, 60, 70));
    p.drawText(QRect(0, 6, 108, 28), Qt::AlignCenter, QStringLiteral("%1%").arg(level * 10));
    return image;
}

// A button face of the combo select, raised or pressed, with its symbol
// drawn one pixel further right and down when pressed.
QImage ComboButton(bool pressed, const std::function<void(QPainter &, int shift)> &symbol)
{
    // These colours, the arrow's black and the ticks' (0, 128, 0) are all in the 16-colour system
    // palette. With antialiasing off, no blended colours appear before the image is cut down to
    // indexed colour.
    const QColor face(192, 192, 192);
    const QColor light(255, 255, 255);
    const QColor shadow(128, 128, 128);
    const QColor dark(0, 0, 0);
    QImage image(17, 21, QImage::Format_RGB32);
    image.fill(face);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // r = 16 and b = 20, the last column and row.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    // Pressed: one grey frame on the outermost pixels. drawRect with a 1-pixel pen covers columns
    // 0 to 16 and rows 0 to 20.
    if (pressed) {
        p.setPen(shadow);
        p.drawRect(0, 0, r, b);
    } else {
        // Raised: the white lines stop one pixel short, so the black outline owns the top-right
        // and bottom-left corners. The grey lines sit one pixel inside the black.
        p.setPen(light);
        p.drawLine(0, 0, r - 1, 0);
        p.drawLine(0, 0, 0, b - 1);
        p.setPen(dark);
        p.drawLine(0, b, r, b);
        p.drawLine(r, 0, r, b);
        p.setPen(shadow);
        p.drawLine(1, b - 1, r - 1, b - 1);
        p.drawLine(r - 1, 1, r - 1, b - 1);
    }
    // The symbol is drawn after the frame so it lies on top, and it is shifted by 1 when pressed.
    symbol(p, pressed ? 1 : 0);
    // Stored as 8-bit indexed colour. Threshold dithering maps each pixel to one palette entry
    // instead of spreading errors over its neighbours.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// A black triangle 7 wide and 4 high, starting at (5, 8) on the raised face and one pixel lower
// and further right when pressed.
void DropArrow(QPainter &p, int shift)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int x = 5 + shift;
    const int y = 8 + shift;
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 7, y), QPoint(x + 3, y + 4)}));
}

// Two ticks with their tops at rows 4 and 11. Each goes down 3 pixels from (x, y + 2) to (x + 3, y
// + 5), then up to (x + 9, y), so at x = 3 it spans columns 3 to 12.
void TwoTicks(QPainter &p, int shift)
{
    p.setPen(QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const int top : {4, 11}) {
        const int x = 3 + shift;
        const int y = top + shift;
        p.drawPolyline(QPolygon({QPoint(x, y + 2), QPoint(x + 3, y + 5), QPoint(x + 9, y)}));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is made, so no display is needed. A QGuiApplication is still
    // needed for QPainter's text in ProgressLevel.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 2, and any failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: buttonart <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Usual glyph size: SEARCH uses 36 and the LITTLE_GREEN glyphs use 22.
    constexpr int G = 32;
    struct Picture {
        const char *Name;
        int Size;
        Drawing Draw;
    };
    const Picture glyphs[] = {
        {"CLOSE", G,
         [](QPainter &p, int s) {
             p.setBrush(QColor(200, 30, 30));
             p.setPen(QPen(QColor(120, 0, 0), 1));
             p.drawEllipse(QRect(3, 3, s - 7, s - 7));
             p.setPen(QPen(Paper, 4));
             // A 4-pixel pen in Paper, so the cross stays opaque light grey inside the red disc.
             p.drawLine(10, 10, s - 11, s - 11);
             p.drawLine(s - 11, 10, 10, s - 11);
         }},
        {"PRINT", G,
         [](QPainter &p, int s) {
             p.setPen(QPen(Ink, 1));
             p.setBrush(Paper);
             p.drawRect(9, 3, s - 19, 10);
             p.setBrush(QColor(90, 90, 110));
             p.drawRect(3, 12, s - 7, 12);
             p.setBrush(Paper);
             p.drawRect(9, 20, s - 19, 9);
             p.setPen(QPen(QColor(60, 160, 60), 2));
             p.drawPoint(s - 8, 16);
         }},
        {"SAVE", G,
         [](QPainter &p, int s) {
             p.setPen(QPen(QColor(10, 30, 90), 1));
             p.setBrush(QColor(40, 80, 170));
             p.drawRect(4, 4, s - 9, s - 9);
             p.setBrush(Paper);
             p.drawRect(9, 4, s - 19, 9);
             p.setBrush(QColor(150, 150, 150));
             p.drawRect(8, 18, s - 17, s - 23);
         }},
        {"CANCEL", G,
         [](QPainter &p, int s) {
             p.setPen(QPen(QColor(220, 110, 0), 4));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRect(5, 5, s - 11, s - 11));
             p.drawLine(9, s - 10, s - 10, 9);
         }},
        {"DELETE", G,
         [](QPainter &p, int s) {
             p.setPen(QPen(Ink, 1));
             p.setBrush(QColor(120, 120, 130));
             p.drawRect(6, 6, s - 13, 4);
             p.drawRect(13, 3, 6, 3);
             p.setBrush(QColor(160, 160, 170));
             p.drawRect(8, 10, s - 17, s - 14);
             p.setPen(QPen(QColor(60, 60, 70), 2));
             // For s = 32 this draws lines at x 12, 16 and 20.
             for (int x = 12; x < s - 10; x += 4)
                 p.drawLine(x, 13, x, s - 7);
         }},
        {"NEW", G,
         [](QPainter &p, int s) {
             p.setPen(QPen(Ink, 1));
             p.setBrush(Paper);
             p.drawRect(6, 3, s - 14, s - 7);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(30, 150, 40));
             // Plus sign: a bar at x 16 to 19 and y 10 to 23, and a crossbar at x 11 to 24 and y
             // 15 to 18, both centred on (18, 17) for s = 32.
             p.drawRect(s - 16, s - 22, 4, 14);
             p.drawRect(s - 21, s - 17, 14, 4);
         }},
        {"EDIT", G,
         [](QPainter &p, int s) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(110, 80, 0), 1));
             p.setBrush(QColor(240, 190, 30));
             p.drawPolygon(QPolygonF({{s - 9.0, 4}, {s - 4.0, 9}, {11, s - 4.0}, {4, s - 4.0}, {4, s - 11.0}}));
             p.setBrush(Ink);
             p.drawPolygon(QPolygonF({{4, s - 11.0}, {11, s - 4.0}, {4, s - 4.0}}));
         }},
        {"VIEW", G,
         [](QPainter &p, int s) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(60, 60, 60), 3));
             p.setBrush(QColor(150, 200, 235));
             p.drawEllipse(QRectF(4, 4, 17, 17));
             p.setPen(QPen(QColor(100, 60, 20), 5));
             p.drawLine(QPointF(19, 19), QPointF(s - 5, s - 5));
         }},
        {"OK", G,
         [](QPainter &p, int s) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(20, 150, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({{5, s * 0.55}, {s * 0.4, s - 7.0}, {s - 5.0, 6}}));
         }},
        {"NO", G,
         [](QPainter &p, int s) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(190, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // Angles are in sixteenths of a degree. The arc starts at the top and sweeps 230
             // degrees clockwise, and the triangle below is its arrowhead.
             p.drawArc(QRectF(7, 7, s - 13, s - 11), 90 * 16, -230 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(190, 30, 30));
             p.drawPolygon(QPolygonF({{s * 0.5, 2}, {s * 0.5, 13}, {s * 0.28, 7.5}}));
         }},
        {"SEARCH", 36,
         [](QPainter &p, int s) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(40, 40, 60), 3));
             p.setBrush(QColor(170, 215, 245));
             p.drawEllipse(QRectF(4, 4, s * 0.55, s * 0.55));
             p.setPen(QPen(QColor(110, 70, 20), 6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s - 5.0, s - 5.0));
         }},
        {"ARROW_UP", G, GoldTriangle(true, false)},
        {"ARROW_DOWN", G, GoldTriangle(false, false)},
        {"ARROW_FIRST", G, GoldTriangle(true, true)},
        {"ARROW_LAST", G, GoldTriangle(false, true)},
        {"GREEN_ARROW_DOWN", G, GreenArrow(180)},
        {"GREEN_ARROW_UP", G, GreenArrow(0)},
        {"GREEN_ARROW_RIGHT", G, GreenArrow(90)},
        {"GREEN_ARROW_LEFT", G, GreenArrow(270)},
        {"LITTLE_GREEN_DOWN", 22, GreenArrow(180)},
        {"LITTLE_GREEN_UP", 22, GreenArrow(0)},
        {"LITTLE_GREEN_RIGHT", 22, GreenArrow(90)},
        {"LITTLE_GREEN_LEFT", 22, GreenArrow(270)},
    };
    bool ok = true;
    // Save stands before && so it runs for every picture even after a failure. ok only records
    // whether any write failed.
    for (const Picture &glyph : glyphs)
        ok = Save(folder, glyph.Name, Glyph(glyph.Size, glyph.Draw)) && ok;
    ok = Save(folder, "LEDFEL", Led(QColor(40, 200, 60), QColor(0, 110, 20))) && ok;
    ok = Save(folder, "LEDFLAT", Led(QColor(250, 220, 40), QColor(150, 120, 0))) && ok;
    ok = Save(folder, "LEDLE", Led(QColor(230, 40, 30), QColor(130, 0, 0))) && ok;
    ok = Save(folder, "LEDOFF", Led(QColor(150, 150, 150), QColor(90, 90, 90))) && ok;
    ok = SavePng(folder, QStringLiteral("DropUp"), ComboButton(false, DropArrow)) && ok;
    ok = SavePng(folder, QStringLiteral("DropDown"), ComboButton(true, DropArrow)) && ok;
    ok = SavePng(folder, QStringLiteral("CS_DROPUP"), ComboButton(false, TwoTicks)) && ok;
    ok = SavePng(folder, QStringLiteral("CS_DROPDOWN"), ComboButton(true, TwoTicks)) && ok;
    // Eleven progress pictures, K0 to K10.
    for (int level = 0; level <= 10; ++level)
        ok = SavePng(folder, QStringLiteral("K%1").arg(level), ProgressLevel(level)) && ok;
    return ok ? 0 : 1;
}
