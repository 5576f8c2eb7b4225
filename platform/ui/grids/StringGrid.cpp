/*
 * Holds texts and objects in hashes keyed by column and row packed into one 64-bit number, so only
 * cells that have been set take up space. Setting a text repaints just that cell, and DrawCell
 * writes the text unless default drawing is off.
 */
#include "tallyport/platform/ui/grids/StringGrid.h"

namespace tp {

TStringGrid::TStringGrid(QWidget *parent) : TCustomGrid(parent) {}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    // Replaces any text the cell held before.
    FCells.insert(Key(col, row), text);
    // A cell out of view has nothing to repaint.
    if (const QRect rect = CellRect(col, row); !rect.isNull())
        update(rect.translated(ClientRect().topLeft()));
}

void TStringGrid::DrawCell(int col, int row, const QRect &rect, TGridDrawState)
{
    if (DefaultDrawing())
        Canvas()->TextRect(rect, rect.left() + 2, rect.top() + 2, Cells(col, row));
}

} // namespace tp
