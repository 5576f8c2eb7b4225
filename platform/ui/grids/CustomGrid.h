#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/controls/ScrollStyle.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/grids/GridTypes.h"

#include <QFrame>
#include <QVector>
#include <functional>

class QScrollBar;

namespace tp {

enum class TGridOption {
    goFixedVertLine = 1,
    goFixedHorzLine = 2,
    goVertLine = 4,
    goHorzLine = 8,
    // The current cell of a focused grid is drawn as selected, without a focus frame.
    goDrawFocusSelected = 16
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// A grid of cells that draws itself: ColCount x RowCount cells, the first
// FixedCols columns and FixedRows rows fixed (titles, in FixedColor, never
// current), the others in Color. Every column and row has the default size
// unless given its own; setting a default size drops the own sizes. A grid
// line of GridLineWidth follows every column and row. One cell is current
// (and selected); the user moves it with the mouse or the arrow keys, and
// SelectCell may refuse a cell. Click follows a mouse selection (at the
// release) and every keyboard move, refused or not. Descendants draw the
// cells in DrawCell; Canvas is the drawing surface while a cell is drawn.
// The fixed cells stay in place while the others scroll: TopRow and LeftCol
// are the first shown row and column after the fixed ones; the scroll bars
// that ScrollBars allows show when the cells do not fit, and the current
// cell is kept in view.
class TCustomGrid : public TControl<QFrame> {
    Q_OBJECT
public:
    explicit TCustomGrid(QWidget *parent = nullptr);

    int ColCount() const { return FColCount; }
    void SetColCount(int value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    // Whether descendants draw the cells' contents; off, cells show only their colour.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value);
    // With a single border the cells sit inside a sunken frame.
    bool BorderSingle() const { return frameShape() != QFrame::NoFrame; }
    void SetBorderSingle(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // The area of the cells: inside the frame, beside the scroll bars.
    QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }

    // The first row and column shown after the fixed ones.
    int TopRow() const { return FTopRow; }
    void SetTopRow(int value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int value);

    // The current cell.
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    void SetCol(int col) { MoveCurrent(col, FRow); }
    void SetRow(int row) { MoveCurrent(FCol, row); }

    // The cell's rectangle in client coordinates (grid line not included);
    // empty outside the grid and for a cell scrolled out of view.
    QRect CellRect(int col, int row) const;
    // The cell under a point of the client area; -1, -1 where there is none.
    TGridCoord MouseCoord(int x, int y) const;
    // The drawing surface while a cell is drawn; null otherwise.
    TCanvas *Canvas() const { return FCanvas; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;

protected:
    // Draws one cell; the canvas brush holds the cell's colour (Color,
    // FixedColor or the highlight) and its font the grid's font.
    virtual void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) = 0;
    // Whether the cell may become current.
    virtual bool SelectCell(int col, int row);
    virtual void Click();
    // Makes the cell current when it lies in the non-fixed part and
    // SelectCell allows it; returns whether it did.
    bool MoveCurrent(int col, int row);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The left edge of a shown column, the top of a shown row; -1 for one
    // scrolled out of view.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    // The width of the fixed columns and the height of the fixed rows, grid lines included.
    int FixedWidth() const;
    int FixedHeight() const;
    // The last TopRow and LeftCol: from them on, the rest fits.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void MakeVisible(int col, int row);
    // The grid's size or layout changed: the scroll bars and the picture follow.
    void LayoutChanged();
    void UpdateScrollBars();
    void DrawLines(QPainter &painter, const QRect &cell, bool fixed) const;
    // Moves by the keyboard to a cell, then clicks.
    void FocusCell(int col, int row);

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    QVector<int> FColWidths;
    QVector<int> FRowHeights;
    int FGridLineWidth = 1;
    TGridOptions FOptions = TGridOption::goFixedVertLine | TGridOption::goFixedHorzLine | TGridOption::goVertLine
                            | TGridOption::goHorzLine;
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    int FCol = 1;
    int FRow = 1;
    int FTopRow = 1;
    int FLeftCol = 1;
    TScrollStyle FScrollBars = TScrollStyle::Both;
    QScrollBar *FVertBar;
    QScrollBar *FHorzBar;
    bool FSelecting = false;
    TCanvas *FCanvas = nullptr;
};

} // namespace tp
