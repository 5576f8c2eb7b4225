/*
 * Lays out and draws a grid whose fixed columns and rows stay put while the others scroll from
 * TopRow and LeftCol. Sizes come from per-index vectors, where a negative or missing entry means
 * the default. The count and size setters go through LayoutChanged to UpdateScrollBars, which
 * decides which bars show, clamps the scroll position and sets the bar ranges. A bar's
 * valueChanged calls back into SetTopRow or SetLeftCol, which write the bar back under a signal
 * blocker. Painting walks every cell through CellRect, and mouse and keys move the current cell
 * through MoveCurrent, SelectCell and MakeVisible.
 */
#include "tallyport/platform/ui/grids/CustomGrid.h"

#include "tallyport/platform/rtl/ScopeGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace tp {

namespace {

// Along one direction of the grid (rows or columns, `size` giving each one's
// extent): the highest first shown of the scrolling ones, behind `fixed`
// fixed ones, that still shows the last in `room`; the last one's own grid
// line may fall outside.
template <typename Size> int LastFirstShown(int count, int fixed, int room, int line, Size size)
{
    int first = count - 1;
    int used = size(first);
    while (first > fixed && used + size(first - 1) + line <= room)
        used += size(--first) + line;
    // If the last one alone is larger than the room, it is returned by itself; the max keeps the
    // result out of the fixed ones.
    return std::max(first, fixed);
}

// The far edge of `index` when `first` is the first shown of the scrolling
// ones, which start at `start`.
template <typename Size> int FarEdge(int start, int first, int index, int line, Size size)
{
    // For an index before first the loop adds nothing, and only the index's own size is counted.
    int edge = start;
    for (int i = first; i < index; ++i)
        edge += size(i) + line;
    return edge + size(index);
}

} // namespace

TCustomGrid::TCustomGrid(QWidget *parent)
    : TControl<QFrame>(parent), FVertBar(new QScrollBar(Qt::Vertical, this)),
      FHorzBar(new QScrollBar(Qt::Horizontal, this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
    // The bars take no focus, so keys stay with the grid; they start hidden and UpdateScrollBars
    // shows them when needed.
    for (QScrollBar *bar : {FVertBar, FHorzBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    // A bar's value counts scrolling rows or columns, so the fixed count is added back; SetTopRow
    // and SetLeftCol clamp the result.
    connect(FVertBar, &QScrollBar::valueChanged, this, [this](int value) { SetTopRow(FFixedRows + value); });
    connect(FHorzBar, &QScrollBar::valueChanged, this, [this](int value) { SetLeftCol(FFixedCols + value); });
}

void TCustomGrid::SetColCount(int value)
{
    FColCount = std::max(value, 1);
    // Own widths past the new count are dropped; the vector is never grown here.
    FColWidths.resize(std::min<qsizetype>(FColWidths.size(), FColCount));
    // At least one column stays scrolling: with a single column, none is fixed.
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    // The current cell and the first shown column are pulled back into the scrolling range, so
    // neither points past the end or into the fixed part.
    FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, FColCount - 1);
    LayoutChanged();
}

void TCustomGrid::SetRowCount(int value)
{
    FRowCount = std::max(value, 1);
    FRowHeights.resize(std::min<qsizetype>(FRowHeights.size(), FRowCount));
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
    FTopRow = std::clamp(FTopRow, FFixedRows, FRowCount - 1);
    LayoutChanged();
}

void TCustomGrid::SetFixedCols(int value)
{
    // Clamped so that one scrolling column remains; the scroll position restarts at the first
    // scrolling column, and a current cell that became fixed moves right.
    FFixedCols = std::clamp(value, 0, FColCount - 1);
    FCol = std::max(FCol, FFixedCols);
    FLeftCol = FFixedCols;
    LayoutChanged();
}

void TCustomGrid::SetFixedRows(int value)
{
    // As SetFixedCols, for rows and TopRow.
    FFixedRows = std::clamp(value, 0, FRowCount - 1);
    FRow = std::max(FRow, FFixedRows);
    FTopRow = FFixedRows;
    LayoutChanged();
}

void TCustomGrid::SetDefaultColWidth(int value)
{
    // Dropping every own width makes all columns take the new default.
    FColWidths.clear();
    FDefaultColWidth = value;
    LayoutChanged();
}

void TCustomGrid::SetDefaultRowHeight(int value)
{
    FRowHeights.clear();
    FDefaultRowHeight = value;
    LayoutChanged();
}

int TCustomGrid::ColWidths(int col) const
{
    // Indices past the vector and negative entries, whether the -1 padding of SetColWidths or a
    // negative width set on purpose, fall back to DefaultColWidth.
    return col >= 0 && col < FColWidths.size() && FColWidths[col] >= 0 ? FColWidths[col] : FDefaultColWidth;
}

void TCustomGrid::SetColWidths(int col, int width)
{
    // Out-of-range columns are ignored without a layout pass.
    if (col < 0 || col >= FColCount)
        return;
    // Columns between the old end and col are padded with -1, so they keep the default.
    if (FColWidths.size() <= col)
        FColWidths.resize(col + 1, -1);
    FColWidths[col] = width;
    LayoutChanged();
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
    LayoutChanged();
}

void TCustomGrid::SetGridLineWidth(int value)
{
    FGridLineWidth = std::max(value, 0);
    LayoutChanged();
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
    LayoutChanged();
}

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    LayoutChanged();
}

QRect TCustomGrid::ClientRect() const
{
    QRect client = contentsRect();
    // isHidden, not isVisible: a bar counts as shown once UpdateScrollBars showed it, even before
    // the grid itself is on screen.
    if (!FVertBar->isHidden())
        client.setRight(client.right() - FVertBar->width());
    if (!FHorzBar->isHidden())
        client.setBottom(client.bottom() - FHorzBar->height());
    return client;
}

int TCustomGrid::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < FFixedCols; ++c)
        width += ColWidths(c) + FGridLineWidth;
    return width;
}

int TCustomGrid::FixedHeight() const
{
    int height = 0;
    for (int r = 0; r < FFixedRows; ++r)
        height += RowHeights(r) + FGridLineWidth;
    return height;
}

int TCustomGrid::ColLeft(int col) const
{
    // Columns between the fixed part and LeftCol are scrolled out of view.
    if (col >= FFixedCols && col < FLeftCol)
        return -1;
    int left = 0;
    for (int c = 0; c < col; ++c)
        if (c < FFixedCols || c >= FLeftCol)
            left += ColWidths(c) + FGridLineWidth;
    return left;
}

int TCustomGrid::RowTop(int row) const
{
    // As ColLeft, for rows and TopRow.
    if (row >= FFixedRows && row < FTopRow)
        return -1;
    int top = 0;
    for (int r = 0; r < row; ++r)
        if (r < FFixedRows || r >= FTopRow)
            top += RowHeights(r) + FGridLineWidth;
    return top;
}

QRect TCustomGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount)
        return {};
    const int left = ColLeft(col);
    const int top = RowTop(row);
    // A negative edge from ColLeft or RowTop means the cell is scrolled out of view.
    if (left < 0 || top < 0)
        return {};
    return QRect(left, top, ColWidths(col), RowHeights(row));
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const
{
    TGridCoord cell;
    for (int c = 0, left = 0; c < FColCount && cell.X < 0; ++c) {
        if (c >= FFixedCols && c < FLeftCol)
            continue;
        left += ColWidths(c) + FGridLineWidth;
        if (x >= 0 && x < left)
            cell.X = c;
    }
    for (int r = 0, top = 0; r < FRowCount && cell.Y < 0; ++r) {
        if (r >= FFixedRows && r < FTopRow)
            continue;
        top += RowHeights(r) + FGridLineWidth;
        if (y >= 0 && y < top)
            cell.Y = r;
    }
    // Both coordinates must be found; otherwise the empty coord is returned.
    if (cell.X < 0 || cell.Y < 0)
        return {};
    return cell;
}

int TCustomGrid::MaxTopRow() const
{
    // The room is what the client area leaves below the fixed rows.
    return LastFirstShown(FRowCount, FFixedRows, ClientHeight() - FixedHeight(), FGridLineWidth,
                          [this](int row) { return RowHeights(row); });
}

int TCustomGrid::MaxLeftCol() const
{
    return LastFirstShown(FColCount, FFixedCols, ClientWidth() - FixedWidth(), FGridLineWidth,
                          [this](int col) { return ColWidths(col); });
}

void TCustomGrid::SetTopRow(int value)
{
    // Values past the last useful top row are pulled back, so the last row is never scrolled above
    // the bottom.
    value = std::clamp(value, FFixedRows, MaxTopRow());
    if (value == FTopRow)
        return;
    FTopRow = value;
    // Without the blocker, the bar's valueChanged would call SetTopRow again from inside itself.
    const QSignalBlocker quiet(FVertBar);
    FVertBar->setValue(FTopRow - FFixedRows);
    update();
}

void TCustomGrid::SetLeftCol(int value)
{
    value = std::clamp(value, FFixedCols, MaxLeftCol());
    if (value == FLeftCol)
        return;
    FLeftCol = value;
    const QSignalBlocker quiet(FHorzBar);
    FHorzBar->setValue(FLeftCol - FFixedCols);
    update();
}

void TCustomGrid::MakeVisible(int col, int row)
{
    const auto height = [this](int r) { return RowHeights(r); };
    const auto width = [this](int c) { return ColWidths(c); };
    // Fixed rows are always shown, so only a scrolling row may move TopRow.
    if (row >= FFixedRows) {
        int top = std::min(FTopRow, row);
        while (top < row && FarEdge(FixedHeight(), top, row, FGridLineWidth, height) > ClientHeight())
            ++top;
        SetTopRow(top);
    }
    // As for rows, with LeftCol and the client width.
    if (col >= FFixedCols) {
        int left = std::min(FLeftCol, col);
        while (left < col && FarEdge(FixedWidth(), left, col, FGridLineWidth, width) > ClientWidth())
            ++left;
        SetLeftCol(left);
    }
}

void TCustomGrid::LayoutChanged()
{
    // The bars come first, because their visibility changes the client area the repaint uses.
    UpdateScrollBars();
    update();
}

void TCustomGrid::UpdateScrollBars()
{
    const bool vertAllowed = FScrollBars == TScrollStyle::Vertical || FScrollBars == TScrollStyle::Both;
    const bool horzAllowed = FScrollBars == TScrollStyle::Horizontal || FScrollBars == TScrollStyle::Both;
    // The last grid line may fall outside.
    int allRows = -FGridLineWidth;
    for (int r = 0; r < FRowCount; ++r)
        allRows += RowHeights(r) + FGridLineWidth;
    int allCols = -FGridLineWidth;
    for (int c = 0; c < FColCount; ++c)
        allCols += ColWidths(c) + FGridLineWidth;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect inside = contentsRect();
    // A bar narrows the room of the other: asked twice.
    bool vert = false;
    bool horz = false;
    // Two passes, because a horizontal bar shown in the first pass takes height that may make the
    // vertical one needed in the second. Example: rows 195 high in a height of 200 with columns
    // too wide: pass one gives only horz, and pass two finds 195 greater than 200 minus the bar
    // extent.
    for (int pass = 0; pass < 2; ++pass) {
        vert = vertAllowed && allRows > inside.height() - (horz ? extent : 0);
        horz = horzAllowed && allCols > inside.width() - (vert ? extent : 0);
    }
    // The bars lie along the right and bottom edges inside the frame; each is shortened by the
    // other's thickness when both show.
    FVertBar->setGeometry(inside.right() - extent + 1, inside.top(), extent, inside.height() - (horz ? extent : 0));
    FHorzBar->setGeometry(inside.left(), inside.bottom() - extent + 1, inside.width() - (vert ? extent : 0), extent);
    // Visibility is set before the clamps below, because ClientRect and the Max functions depend
    // on it.
    FVertBar->setVisible(vert);
    FHorzBar->setVisible(horz);
    // The range and value changes below must not call SetTopRow or SetLeftCol back.
    const QSignalBlocker quietVert(FVertBar);
    const QSignalBlocker quietHorz(FHorzBar);
    // A changed client area may leave TopRow past its new maximum; it is clamped directly, so
    // nothing is repainted or sent to a bar from here.
    FTopRow = std::clamp(FTopRow, FFixedRows, MaxTopRow());
    FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    FVertBar->setRange(0, MaxTopRow() - FFixedRows);
    FVertBar->setPageStep(std::max(1, (ClientHeight() - FixedHeight()) / std::max(1, FDefaultRowHeight + FGridLineWidth)));
    FVertBar->setValue(FTopRow - FFixedRows);
    FHorzBar->setRange(0, MaxLeftCol() - FFixedCols);
    // Horizontal paging moves one column.
    FHorzBar->setPageStep(1);
    FHorzBar->setValue(FLeftCol - FFixedCols);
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
    // Fixed cells and cells outside the grid are refused before SelectCell is asked.
    if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount)
        return false;
    if (!SelectCell(col, row))
        return false;
    FCol = col;
    FRow = row;
    // Scrolling follows the new current cell.
    MakeVisible(col, row);
    update();
    return true;
}

void TCustomGrid::FocusCell(int col, int row)
{
    // Click runs even when the move was refused.
    MoveCurrent(col, row);
    Click();
}

void TCustomGrid::DrawLines(QPainter &painter, const QRect &cell, bool fixed) const
{
    // A zero line width draws nothing, and the cells then touch.
    if (FGridLineWidth <= 0)
        return;
    const bool vert = FOptions.testFlag(fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine);
    const bool horz = FOptions.testFlag(fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine);
    // Fixed cells get black lines, the others silver.
    const QColor line = ColorToQColor(fixed ? clBlack : clSilver);
    if (vert)
        painter.fillRect(QRect(cell.right() + 1, cell.top(), FGridLineWidth, cell.height() + FGridLineWidth), line);
    if (horz)
        painter.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width() + FGridLineWidth, FGridLineWidth), line);
}

void TCustomGrid::paintEvent(QPaintEvent *event)
{
    // The frame is drawn first; the clip below keeps the cells off it and off the bars.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = ClientRect();
    painter.setClipRect(client);
    // CellRect is in client coordinates, so the painter's origin moves to the client's corner.
    painter.translate(client.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), client.size()), ColorToQColor(Color()));
    TCanvas canvas(painter);
    FCanvas = &canvas;
    // Also when a cell's drawing fails: the canvas goes with this paint.
    const TScopeGuard release([this] { FCanvas = nullptr; });
    const bool focused = hasFocus();
    for (int row = 0; row < FRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            const QRect rect = CellRect(col, row);
            // Null rects are scrolled-out cells; cells starting past the right or bottom edge are
            // skipped, while cells partly inside are drawn and clipped.
            if (rect.isNull() || rect.left() >= client.width() || rect.top() >= client.height())
                continue;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            TGridDrawState state;
            if (fixed)
                state |= TGridDrawStateFlag::gdFixed;
            // Fixed cells are never current.
            const bool current = !fixed && col == FCol && row == FRow;
            if (current) {
                state |= TGridDrawStateFlag::gdSelected;
                if (focused)
                    state |= TGridDrawStateFlag::gdFocused;
            }
            const bool drawFocusSelected = FOptions.testFlag(TGridOption::goDrawFocusSelected);
            canvas.SetFont(font());
            canvas.SetFontColor(DrawnTextColor());
            if (fixed)
                canvas.SetBrushColor(FFixedColor);
            else if (current && (!focused || drawFocusSelected)) {
                canvas.SetBrushColor(clHighlight);
                canvas.SetFontColor(clHighlightText);
            } else
                canvas.SetBrushColor(Color());
            canvas.FillRect(rect);
            DrawCell(col, row, rect, state);
            // Drawn after DrawCell, so the dotted frame lies over the cell's content.
            if (state.testFlag(TGridDrawStateFlag::gdFocused) && !drawFocusSelected) {
                painter.save();
                painter.setPen(QPen(ColorToQColor(clWindowText), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                // Shrunk by one, so a one-pixel pen stays inside the rect and off the grid line.
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
                painter.restore();
            }
            DrawLines(painter, rect, fixed);
        }
    }
}

void TCustomGrid::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep the base handling and never start a selection.
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Widget coordinates become client ones, as MouseCoord expects.
    const QPoint point = event->position().toPoint() - ClientRect().topLeft();
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    // A press on a fixed cell or outside the cells starts no selection, so its release makes no
    // Click.
    if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
        FSelecting = true;
        MoveCurrent(cell.X, cell.Y);
    }
}

void TCustomGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!FSelecting)
        return;
    const QPoint point = event->position().toPoint() - ClientRect().topLeft();
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    // MouseCoord gives both coordinates or neither, so checking X is enough; MoveCurrent refuses
    // fixed cells dragged into.
    if ((cell.X != FCol || cell.Y != FRow) && cell.X >= 0)
        MoveCurrent(cell.X, cell.Y);
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before the handlers run, so a move during them selects nothing.
    const bool selecting = FSelecting;
    FSelecting = false;
    const QPoint point = event->position().toPoint() - ClientRect().topLeft();
    // Only a left press that started a selection clicks; OnMouseUp follows every release, in
    // client coordinates.
    if (selecting && event->button() == Qt::LeftButton)
        Click();
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), point.x(), point.y());
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click is the left button's; the others' second press is a
    // press. The left one selects nothing: its release makes no click.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (OnDblClick)
        OnDblClick();
}

void TCustomGrid::keyPressEvent(QKeyEvent *event)
{
    int col = FCol;
    int row = FRow;
    switch (event->key()) {
    // Each arrow stays within the scrolling part and the grid; Home and End move along the row
    // only.
    case Qt::Key_Left: col = std::max(FCol - 1, FFixedCols); break;
    case Qt::Key_Right: col = std::min(FCol + 1, FColCount - 1); break;
    case Qt::Key_Up: row = std::max(FRow - 1, FFixedRows); break;
    case Qt::Key_Down: row = std::min(FRow + 1, FRowCount - 1); break;
    case Qt::Key_Home: col = FFixedCols; break;
    case Qt::Key_End: col = FColCount - 1; break;
    // Other keys get the frame's own handling.
    default: QFrame::keyPressEvent(event); return;
    }
    if (col != FCol || row != FRow)
        FocusCell(col, row);
    else
        // The current cell scrolled away comes back into view.
        MakeVisible(col, row);
}

void TCustomGrid::wheelEvent(QWheelEvent *event)
{
    // With no vertical bar the wheel event is ignored, so the parent may scroll.
    if (FVertBar->isHidden()) {
        event->ignore();
        return;
    }
    // The bar scrolls itself, and its valueChanged moves TopRow.
    QCoreApplication::sendEvent(FVertBar, event);
}

void TCustomGrid::resizeEvent(QResizeEvent *event)
{
    TControl<QFrame>::resizeEvent(event);
    // A new size changes the room, and with it the bars and the largest scroll position.
    UpdateScrollBars();
}

} // namespace tp
