/*
 * A string grid whose title row chooses an active column and sorts the data rows by that column's
 * text. A left press in row 0 maps its x position to a column, and SetActiveIndex stores that
 * column and calls SortByActive. SortByActive moves whole rows, texts and cell objects together,
 * through ExchangeRows. Title texts live in FSzoveg and reach row 0 only through SetSzoveg,
 * ReReadTitle or a WM_USER message. DrawCell gives the active title its own colour and lets
 * onAllowChangeString rewrite any cell's text and alignment before it is drawn.
 */
#include "tallyport/controls/grids/MVClickGrid.h"

#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QApplication>
#include <QMouseEvent>

namespace tp {

namespace {

constexpr TColor ActiveTitleColor = 0x0000FF;
constexpr TColor TitleColor = 0xFF0000;
constexpr int DesignRowHeight = 18;

} // namespace

TMVClickGrid::TMVClickGrid(QWidget *parent) : TStringGrid(parent)
{
    // The design row height is scaled by TDesignScale for the grid's font.
    SetDefaultRowHeight(TDesignScale(font()).Height(DesignRowHeight));
    SetColor(clInfoBk);
    SetFixedCols(0);
    // Row 0 starts with each of the first five columns' index as its title.
    for (int col = 0; col < 5; ++col)
        SetCells(col, 0, QString::number(col));
    SetActiveIndex(0);
}

void TMVClickGrid::SetActiveIndex(int value)
{
    // A value outside the columns leaves the active column and the row order unchanged; with 3
    // columns, 3 is ignored.
    if (value < 0 || value > ColCount() - 1)
        return;
    FIndex = value;
    SortByActive();
    update();
}

void TMVClickGrid::SetSortOrder(TOrderType value)
{
    // Only repaints; the rows keep their order until SetActiveIndex sorts them again.
    FOrder = value;
    update();
}

void TMVClickGrid::SetSzoveg(const TStringList &value)
{
    FSzoveg = value;
    // Line i becomes the title of column i; columns past the end of the list keep their current
    // title.
    for (int i = 0; i < FSzoveg.Count(); ++i)
        SetCells(i, 0, FSzoveg.Strings(i));
}

QStringList TMVClickGrid::TitleLines() const
{
    QStringList lines;
    for (int i = 0; i < FSzoveg.Count(); ++i)
        lines << FSzoveg.Strings(i);
    return lines;
}

void TMVClickGrid::SetTitleLines(const QStringList &lines)
{
    // Only the list changes; row 0 follows on ReReadTitle, Loaded or WM_USER.
    FSzoveg.Clear();
    for (const QString &line : lines)
        FSzoveg.Add(line);
}

void TMVClickGrid::SetTextAllign(TAlignment value)
{
    FTextAllign = value;
    update();
}

void TMVClickGrid::ReReadTitle()
{
    for (int i = 0; i < FSzoveg.Count(); ++i)
        SetCells(i, 0, FSzoveg.Strings(i));
}

void TMVClickGrid::SortByActive()
{
    // Every pair of data rows is compared and exchanged when out of order:
    // the title row never moves.
    for (int r = 1; r < RowCount() - 1; ++r) {
        for (int s = r + 1; s < RowCount(); ++s) {
            // QString::compare is case-sensitive by default, so "B" sorts before "a". Example:
            // rows b, a, c ascending: at r = 1, b and a are exchanged, giving a, b, c, and no
            // later pair is out of order.
            const int order = Cells(FIndex, r).compare(Cells(FIndex, s));
            // For descending order the rows are exchanged when the earlier one is the smaller.
            if (FOrder == TOrderType::Ascending ? order > 0 : order < 0)
                ExchangeRows(r, s);
        }
    }
}

void TMVClickGrid::ExchangeRows(int a, int b)
{
    for (int col = 0; col < ColCount(); ++col) {
        const QString text = Cells(col, a);
        // The cell objects move with the texts, so any data attached to a cell stays with its row.
        const std::intptr_t object = Objects(col, a);
        SetCells(col, a, Cells(col, b));
        SetObjects(col, a, Objects(col, b));
        SetCells(col, b, text);
        SetObjects(col, b, object);
    }
}

void TMVClickGrid::DrawCell(int col, int row, const QRect &rect, TGridDrawState state)
{
    // With DefaultDrawing off, nothing is drawn here.
    if (!DefaultDrawing())
        return;
    TCanvas &canvas = *Canvas();
    QString text = Cells(col, row);
    TAlignment alignment = FTextAllign;
    // Without fixed rows, no font or colour is set and no background is filled.
    if (FixedRows() > 0) {
        if (row == 0) {
            // The titles keep the design font whatever the grid's own font is.
            QFont title = QApplication::font();
            title.setBold(false);
            canvas.SetFont(title);
            canvas.SetFontColor(col == FIndex ? ActiveTitleColor : TitleColor);
        } else {
            canvas.SetFont(font());
            const bool selected = state.testFlag(TGridDrawStateFlag::gdSelected);
            canvas.SetBrushColor(selected ? clHighlight : Color());
            canvas.SetFontColor(selected ? clHighlightText : DrawnTextColor());
            canvas.FillRect(rect);
        }
    }
    // If the handler empties the text, only the background is drawn.
    if (onAllowChangeString)
        onAllowChangeString(this, col, row, text, alignment);
    if (text.isEmpty())
        return;
    // The text is centred vertically in the cell.
    const int y = rect.top() + (rect.height() - canvas.TextHeight(text)) / 2;
    const int right = rect.left() + rect.width();
    int x = rect.left() + 4;
    // Example: a cell with left 10 and width 100 and text 30 wide: left alignment gives x 14,
    // right gives 110 - 4 - 30 = 76, and centre gives 10 + 50 - 15 = 45.
    if (alignment == TAlignment::taRightJustify)
        x = right - 4 - canvas.TextWidth(text);
    else if (alignment == TAlignment::taCenter)
        x = rect.left() + (right - rect.left()) / 2 - canvas.TextWidth(text) / 2;
    canvas.TextRect(rect, x, y, text);
}

void TMVClickGrid::mousePressEvent(QMouseEvent *event)
{
    // The point is taken relative to the client rectangle's top-left.
    const QPoint point = event->position().toPoint() - ClientRect().topLeft();
    if (event->button() == Qt::LeftButton && FixedRows() > 0 && point.y() <= RowHeights(0)) {
        // The column under the press by its width alone, grid lines not
        // counted, from the first column in view.
        int right = 0;
        // Example: with LeftCol 2 and widths 50 and 60, x = 70 first exceeds the running right
        // edge at 110, so column 3 becomes active. A press past the last column sets nothing.
        for (int col = LeftCol(); col < ColCount(); ++col) {
            right += ColWidths(col);
            if (right > point.x()) {
                SetActiveIndex(col);
                break;
            }
        }
        if (onIndexChange)
            onIndexChange(this);
    }
    // The base grid still handles the press, so the usual selection also happens.
    TStringGrid::mousePressEvent(event);
}

bool TMVClickGrid::event(QEvent *event)
{
    // WM_USER copies the Title lines into row 0 again, and the event counts as handled.
    if (event->type() == TMessageEvent::EventType() && static_cast<TMessageEvent *>(event)->Msg() == WM_USER) {
        ReReadTitle();
        return true;
    }
    return TStringGrid::event(event);
}

} // namespace tp
