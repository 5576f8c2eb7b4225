/*
 * Keeps the grid's requested sort column and direction, and the pair that was in force before the
 * last title click. It also paints the direction triangle in a title cell. The setters report
 * whether anything changed, so the grid repaints its titles only then.
 */
#include "tallyport/controls/grids/EmbeddedSort.h"

#include "tallyport/platform/ui/graphics/Color.h"

#include <QPainter>

namespace tp {

namespace {

// The triangle's two edge colours; each orientation draws some edges in one colour and some in the
// other.
constexpr TColor TriangleShade = 0x808080;
constexpr TColor TriangleLight = 0xFFFFFF;

void Line(QPainter &painter, TColor color, int x1, int y1, int x2, int y2)
{
    painter.setPen(ColorToQColor(color));
    painter.drawLine(x1, y1, x2, y2);
}

} // namespace

bool TEmbeddedSort::SetOrderColumn(int value)
{
    if (value == FOrderColumn)
        return false;
    FOrderColumn = value;
    return true;
}

bool TEmbeddedSort::SetDescOrder(bool value)
{
    if (value == FDescOrder)
        return false;
    FDescOrder = value;
    return true;
}

void TEmbeddedSort::Request(int column)
{
    // The old pair is saved before any change. Example: column 2 ascending, then Request(2), gives
    // column 2 descending with last 2 ascending; a following Request(4) gives column 4 ascending
    // with last 2 descending.
    FLastOrderColumn = FOrderColumn;
    FLastDescOrder = FDescOrder;
    if (column == FOrderColumn) {
        FDescOrder = !FDescOrder;
    } else {
        FDescOrder = false;
        FOrderColumn = column;
    }
}

void TEmbeddedSort::DrawTriangle(QPainter &painter, const QRect &rect, bool descending)
{
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();
    const int r = rect.left() + rect.width();
    // This margin centres a 7-pixel-high triangle vertically. Example: a rect at top 0 with height
    // 17 gives bottom 17, d 5, t 5 and b 12; horizontally the triangle spans r-10 to r-3.
    const int d = (bottom - top - 7) / 2;
    const int t = top + d;
    const int b = bottom - d;
    if (descending) {
        Line(painter, TriangleShade, r - 3, t, r - 10, t);
        Line(painter, TriangleShade, r - 10, t, r - 7, b);
        Line(painter, TriangleLight, r - 3, t, r - 7, b);
    } else {
        Line(painter, TriangleShade, r - 10, b, r - 7, t);
        Line(painter, TriangleLight, r - 10, b, r - 3, b);
        Line(painter, TriangleLight, r - 3, b, r - 7, t);
    }
}

} // namespace tp
