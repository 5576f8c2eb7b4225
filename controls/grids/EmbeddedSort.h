#pragma once

#include <QRect>

class QPainter;

namespace tp {

// The sort request of a grid with embedded title-click sorting: the grid
// only records which column the user asked to sort by and in which
// direction, and draws the triangle in that column's title; its owner
// reorders the data.
class TEmbeddedSort {
public:
    int OrderColumn() const { return FOrderColumn; }
    bool DescOrder() const { return FDescOrder; }
    int LastOrderColumn() const { return FLastOrderColumn; }
    bool LastDescOrder() const { return FLastDescOrder; }
    // Each returns whether the value changed.
    bool SetOrderColumn(int value);
    bool SetDescOrder(bool value);

    // A title click on the column of that index: the same column turns the
    // direction round, another one sorts ascending by itself; the state
    // before is kept as the last one.
    void Request(int column);

    // The sort triangle at the right of a title cell.
    static void DrawTriangle(QPainter &painter, const QRect &rect, bool descending);

private:
    int FOrderColumn = -1;
    bool FDescOrder = false;
    int FLastOrderColumn = -1;
    bool FLastDescOrder = false;
};

} // namespace tp
