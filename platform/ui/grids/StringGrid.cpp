#include "platform/ui/grids/StringGrid.h"

namespace tp {

TStringGrid::TStringGrid(QWidget *parent) : TCustomGrid(parent) {}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    FCells.insert(Key(col, row), text);
    update(CellRect(col, row).translated(contentsRect().topLeft()));
}

void TStringGrid::DrawCell(int col, int row, const QRect &rect, TGridDrawState)
{
    if (DefaultDrawing())
        Canvas()->TextRect(rect, rect.left() + 2, rect.top() + 2, Cells(col, row));
}

} // namespace tp
