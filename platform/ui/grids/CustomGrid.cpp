#include "platform/ui/grids/CustomGrid.h"

#include "platform/ui/app/Application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tp {

TCustomGrid::TCustomGrid(QWidget *parent) : TControl<QFrame>(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
}

void TCustomGrid::SetColCount(int value)
{
    FColCount = std::max(value, 1);
    FColWidths.resize(std::min<qsizetype>(FColWidths.size(), FColCount));
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    update();
}

void TCustomGrid::SetRowCount(int value)
{
    FRowCount = std::max(value, 1);
    FRowHeights.resize(std::min<qsizetype>(FRowHeights.size(), FRowCount));
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
    update();
}

void TCustomGrid::SetFixedCols(int value)
{
    FFixedCols = std::clamp(value, 0, FColCount - 1);
    FCol = std::max(FCol, FFixedCols);
    update();
}

void TCustomGrid::SetFixedRows(int value)
{
    FFixedRows = std::clamp(value, 0, FRowCount - 1);
    FRow = std::max(FRow, FFixedRows);
    update();
}

void TCustomGrid::SetDefaultColWidth(int value)
{
    FColWidths.clear();
    FDefaultColWidth = value;
    update();
}

void TCustomGrid::SetDefaultRowHeight(int value)
{
    FRowHeights.clear();
    FDefaultRowHeight = value;
    update();
}

int TCustomGrid::ColWidths(int col) const
{
    return col >= 0 && col < FColWidths.size() && FColWidths[col] >= 0 ? FColWidths[col] : FDefaultColWidth;
}

void TCustomGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= FColCount)
        return;
    if (FColWidths.size() <= col)
        FColWidths.resize(col + 1, -1);
    FColWidths[col] = width;
    update();
}

int TCustomGrid::RowHeights(int row) const
{
    return row >= 0 && row < FRowHeights.size() && FRowHeights[row] >= 0 ? FRowHeights[row] : FDefaultRowHeight;
}

void TCustomGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= FRowCount)
        return;
    if (FRowHeights.size() <= row)
        FRowHeights.resize(row + 1, -1);
    FRowHeights[row] = height;
    update();
}

void TCustomGrid::SetGridLineWidth(int value)
{
    FGridLineWidth = std::max(value, 0);
    update();
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    FOptions = value;
    update();
}

void TCustomGrid::SetFixedColor(TColor value)
{
    FFixedColor = value;
    update();
}

void TCustomGrid::SetDefaultDrawing(bool value)
{
    FDefaultDrawing = value;
    update();
}

void TCustomGrid::SetBorderSingle(bool value)
{
    setFrameStyle(value ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

int TCustomGrid::ColLeft(int col) const
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += ColWidths(c) + FGridLineWidth;
    return left;
}

int TCustomGrid::RowTop(int row) const
{
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += RowHeights(r) + FGridLineWidth;
    return top;
}

QRect TCustomGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount)
        return {};
    return QRect(ColLeft(col), RowTop(row), ColWidths(col), RowHeights(row));
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const
{
    TGridCoord cell;
    for (int c = 0, left = 0; c < FColCount && cell.X < 0; ++c) {
        left += ColWidths(c) + FGridLineWidth;
        if (x >= 0 && x < left)
            cell.X = c;
    }
    for (int r = 0, top = 0; r < FRowCount && cell.Y < 0; ++r) {
        top += RowHeights(r) + FGridLineWidth;
        if (y >= 0 && y < top)
            cell.Y = r;
    }
    if (cell.X < 0 || cell.Y < 0)
        return {};
    return cell;
}

bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

void TCustomGrid::Click()
{
    if (OnClick)
        OnClick();
}

bool TCustomGrid::MoveCurrent(int col, int row)
{
    if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount)
        return false;
    if (!SelectCell(col, row))
        return false;
    FCol = col;
    FRow = row;
    update();
    return true;
}

void TCustomGrid::FocusCell(int col, int row)
{
    MoveCurrent(col, row);
    Click();
}

void TCustomGrid::DrawLines(QPainter &painter, const QRect &cell, bool fixed) const
{
    if (FGridLineWidth <= 0)
        return;
    const bool vert = FOptions.testFlag(fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine);
    const bool horz = FOptions.testFlag(fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine);
    const QColor line = ColorToQColor(fixed ? clBlack : clSilver);
    if (vert)
        painter.fillRect(QRect(cell.right() + 1, cell.top(), FGridLineWidth, cell.height() + FGridLineWidth), line);
    if (horz)
        painter.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width() + FGridLineWidth, FGridLineWidth), line);
}

void TCustomGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), client.size()), ColorToQColor(Color()));
    TCanvas canvas(painter);
    FCanvas = &canvas;
    const bool focused = hasFocus();
    for (int row = 0; row < FRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            const QRect rect = CellRect(col, row);
            if (rect.left() >= client.width() || rect.top() >= client.height())
                continue;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            TGridDrawState state;
            if (fixed)
                state |= TGridDrawStateFlag::gdFixed;
            const bool current = !fixed && col == FCol && row == FRow;
            if (current) {
                state |= TGridDrawStateFlag::gdSelected;
                if (focused)
                    state |= TGridDrawStateFlag::gdFocused;
            }
            const bool drawFocusSelected = FOptions.testFlag(TGridOption::goDrawFocusSelected);
            canvas.SetFont(font());
            canvas.SetFontColor(FontColor());
            if (fixed)
                canvas.SetBrushColor(FFixedColor);
            else if (current && (!focused || drawFocusSelected)) {
                canvas.SetBrushColor(clHighlight);
                canvas.SetFontColor(clHighlightText);
            } else
                canvas.SetBrushColor(Color());
            canvas.FillRect(rect);
            DrawCell(col, row, rect, state);
            if (state.testFlag(TGridDrawStateFlag::gdFocused) && !drawFocusSelected) {
                painter.save();
                painter.setPen(QPen(ColorToQColor(clWindowText), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
                painter.restore();
            }
            DrawLines(painter, rect, fixed);
        }
    }
    FCanvas = nullptr;
}

void TCustomGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint() - contentsRect().topLeft();
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
        FSelecting = true;
        MoveCurrent(cell.X, cell.Y);
    }
}

void TCustomGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!FSelecting)
        return;
    const QPoint point = event->position().toPoint() - contentsRect().topLeft();
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    if ((cell.X != FCol || cell.Y != FRow) && cell.X >= 0)
        MoveCurrent(cell.X, cell.Y);
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const bool selecting = FSelecting;
    FSelecting = false;
    const QPoint point = event->position().toPoint() - contentsRect().topLeft();
    Application().HandleEvent([&] {
        if (selecting && event->button() == Qt::LeftButton)
            Click();
        if (OnMouseUp)
            OnMouseUp(event->button(), event->modifiers(), point.x(), point.y());
    });
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (OnDblClick)
        Application().HandleEvent(OnDblClick);
    mousePressEvent(event);
}

void TCustomGrid::keyPressEvent(QKeyEvent *event)
{
    int col = FCol;
    int row = FRow;
    switch (event->key()) {
    case Qt::Key_Left: col = std::max(FCol - 1, FFixedCols); break;
    case Qt::Key_Right: col = std::min(FCol + 1, FColCount - 1); break;
    case Qt::Key_Up: row = std::max(FRow - 1, FFixedRows); break;
    case Qt::Key_Down: row = std::min(FRow + 1, FRowCount - 1); break;
    case Qt::Key_Home: col = FFixedCols; break;
    case Qt::Key_End: col = FColCount - 1; break;
    default: QFrame::keyPressEvent(event); return;
    }
    if (col != FCol || row != FRow)
        Application().HandleEvent([this, col, row] { FocusCell(col, row); });
}

} // namespace tp
