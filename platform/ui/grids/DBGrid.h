#pragma once

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/Variant.h"
#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/controls/ScrollStyle.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/grids/DataSetModel.h"
#include "tallyport/platform/ui/grids/GridTypes.h"

#include <QPointer>
#include <QTableView>
#include <functional>

class QHeaderView;
class QLineEdit;
class QListWidget;

namespace tp {

class TDataSource;
class TDBGrid;
class TField;

// Draws a data cell: the canvas, the cell's rectangle in grid coordinates,
// the cell's row among the data rows (for CellValue), its column and state.
using TDrawColumnCellEvent =
    std::function<void(TDBGrid *, TCanvas &, const QRect &, int row, TColumn *, TGridDrawState)>;
// Draws any cell, fixed cells included, by its grid coordinates, after the
// grid's own drawing of it.
using TDrawCellEvent = std::function<void(TDBGrid *, TCanvas &, int col, int row, const QRect &, TGridDrawState)>;
using TGridMouseEvent = std::function<void(TDBGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
using TGridKeyEvent = std::function<void(TDBGrid *, int &key, Qt::KeyboardModifiers)>;
using TTitleClickEvent = std::function<void(TColumn *)>;

// The data grid: one row per record of its data source's dataset (through
// the dataset model; an open dataset without records shows one empty row,
// drawn as any data row but never current), a title row and a row indicator
// column in the fixed colour, the dataset's current record as the current
// row. Choosing a cell (a click, the arrow keys, the program setting the
// current index) makes its record current and its column the current one; a
// dataset that moves by itself keeps the column. Every cell is drawn by the
// grid (DefaultDrawing) and then by the owner's events.
// Coordinates of the mouse events and of CellRect/MouseCoord are the grid's
// own, title row and indicator included. Ctrl+Delete deletes the current
// record only when the grid is not read-only and the user confirms.
class TDBGrid : public TControl<QTableView> {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    TDataSource *DataSource() const { return FModel.DataSource(); }
    void SetDataSource(TDataSource *source) { FModel.SetDataSource(source); }
    TDataSetModel &Model() { return FModel; }
    const TDataSetModel &Model() const { return FModel; }

    int ColumnCount() const { return FModel.ColumnCount(); }
    TColumn *Columns(int index) const { return FModel.Columns(index); }
    TColumn &AddColumn(const QString &fieldName) { return FModel.AddColumn(fieldName); }

    bool Indicator() const { return FIndicator; }
    void SetIndicator(bool value);
    // The title row; without it the first data row is row 0.
    bool Titles() const { return FTitlesShown; }
    void SetTitles(bool value);
    // Off, the selected row is painted as selected only while the grid has the focus.
    bool AlwaysShowSelection() const { return FAlwaysShowSelection; }
    void SetAlwaysShowSelection(bool value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // In-place editing: a double click, F2 or a typed character opens an
    // editor over a writable cell; Enter posts the record, Escape cancels it.
    bool Editing() const { return FEditing; }
    void SetEditing(bool value);
    // The open in-place editor; null when none is open.
    QLineEdit *InplaceEdit() const;
    bool EditorMode() const { return InplaceEdit() != nullptr; }
    // Opens the editor on the current cell (when it can be edited) or closes
    // it, its text stored in the field.
    void SetEditorMode(bool value);
    // A lookup cell's editor shows the lookup field's text; Alt+Down drops a
    // list of the lookup dataset's result values below it, and choosing one
    // (Enter or a click) sets the record's key fields from the chosen lookup
    // record. Escape closes the list. Null while no list is open.
    QListWidget *PickList() const;
    void DropDownPickList();
    // The scroll bars the grid may show, each only while the rows or columns
    // do not fit.
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor color);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int TitleHeight() const;
    void SetTitleHeight(int height);
    int IndicatorWidth() const { return FIndicatorWidth; }
    int Width() const { return width(); }

    int TitleOffset() const { return FTitlesShown ? 1 : 0; }
    int IndicatorOffset() const { return FIndicator ? 1 : 0; }
    // The number of data rows, the empty row of an empty dataset included.
    int RowCount() const { return FModel.rowCount(); }
    // The cell's rectangle in grid coordinates; empty for a cell not shown.
    QRect CellRect(int col, int row) const;
    // The cell under a point of the grid: the indicator column (when shown)
    // is column 0 and the title row (when shown) row 0.
    TGridCoord MouseCoord(int x, int y) const;
    // A data row's value of a field, as the drawing events need it.
    Variant CellValue(int row, const TField *field) const { return FModel.Value(row, field); }
    // The data row of the dataset's current record; -1 when there is none.
    int CurrentRow() const { return FModel.CurrentRow(); }
    // The column the user is in; it stays while the rows are reloaded.
    int CurrentColumn() const { return FCurrentColumn; }

    TDrawColumnCellEvent OnDrawColumnCell;
    TDrawCellEvent OnDrawCell;
    TTitleClickEvent OnTitleClick;
    TGridMouseEvent OnMouseDown;
    TGridMouseEvent OnMouseUp;
    // The mouse moved over the grid (titles and indicator included), before
    // the grid's own handling of the move.
    TGridMouseEvent OnMouseMove;
    TGridKeyEvent OnKeyDown;

protected:
    // Draws a data cell after the grid's own drawing; raises OnDrawColumnCell.
    virtual void DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state);
    // The grid's own drawing of a data cell: the cell's text on the canvas's
    // colours, aligned as the column says.
    void DefaultDrawColumnCell(TCanvas &canvas, const QRect &rect, int row, const TColumn &column) const;
    // Draws any cell by its grid coordinates after the grid's own drawing of
    // it (a data cell after DrawColumnCell); raises OnDrawCell.
    virtual void DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state);
    // A click on a column's title; raises OnTitleClick.
    virtual void TitleClick(TColumn *column);
    // The dataset opened or closed.
    virtual void LinkActive(bool active) { static_cast<void>(active); }
    // Errors of the handlers go to the default error display, as any error of a window event.
    void Guard(const std::function<void()> &action);
    // Runs `action` with the dataset's fields reading the record of a data
    // row, as the handlers of a row's drawing or hint expect; the current
    // record stays. Only while browsing: an edited record is read as it is.
    // A template: it runs for every painted cell.
    template <class Action>
    void WithRowRecord(int row, Action &&action) const
    {
        TDataSet *const read = ReadRowRecord(row);
        const TScopeGuard current([this, read] { ReadCurrentRecord(read); });
        action();
    }
    // WithRowRecord's halves: the dataset now reading the row's record, if
    // any, and its return to the current record.
    TDataSet *ReadRowRecord(int row) const;
    void ReadCurrentRecord(TDataSet *dataSet) const;
    // The grid is putting its current cell on the dataset's record (after a
    // move of the dataset or a reload of the rows): no cell the user chose.
    bool FollowingData() const { return FFollowing || FReloading; }
    // The in-place editor of a column's cells; the grid fills and reads it.
    virtual QLineEdit *CreateEditor(QWidget *parent, TColumn *column);
    // The key the in-place editor acts on for a key pressed in it (a grid may
    // take Enter for Tab).
    virtual int EditorKey(int key) const { return key; }
    // The heights of a row and of the title row that hold a line of the grid's font.
    int FontRowHeight() const;
    int FontTitleHeight() const;
    // The column's field can be changed through the grid here and now.
    bool CanEditColumn(const TColumn *column) const;

    using QTableView::edit;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

    // The mouse events of the cells and of the indicator column: a press,
    // double click or release in the indicator comes here too (IndicatorEvent),
    // its position in the cells' coordinates (left of them); a press there
    // makes its row current. The title row's are the header's own.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // The press's own work (the pressed cell or indicator row becomes
    // current) without OnMouseDown, for a grid that tells its owner first.
    void PressCell(QMouseEvent *event);
    void RaiseMouse(const TGridMouseEvent &handler, QWidget *from, QMouseEvent *event);
    // The press that the current release ends began a row's sizing in the indicator column.
    bool RowSizing() const { return FRowSizing; }
    // The mouse event being handled came from the indicator column (a
    // release there of a press in the cells is the cells' own).
    bool IndicatorEvent() const { return FIndicatorEvent; }
    void keyPressEvent(QKeyEvent *event) override;
    // The key's own work after OnKeyDown (deleting, adding a record, moving),
    // for a grid that raises OnKeyDown itself.
    void PressKey(QKeyEvent *event);
    // The rows are being reloaded: a key event now is the view's own, no user's.
    bool Reloading() const { return FReloading; }
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    class THeader;
    class TDelegate;
    friend class THeader;
    friend class TDelegate;

    // The grid's colour, where no cell is: below the last row (indicator
    // column included) and right of the last column (title row included).
    void FillEmptyArea(QWidget *area, const QRect &rect) const;
    void PaintDataCell(QPainter &painter, const QRect &rect, int row, int column, bool selected);
    void PaintFixedCell(QPainter &painter, const QRect &rect, Qt::Orientation orientation, int section);
    void ApplyColumns();
    void FollowCurrent();
    // The view made a cell current (a click, a key, the program): its column
    // becomes the grid's and its record the dataset's. While the grid follows
    // the dataset only the column is taken.
    void CellChosen(const QModelIndex &cell);
    QPoint GridPoint(QWidget *from, const QPointF &position) const;
    // A mouse event of the indicator column: the header's own handling (a
    // row's sizing), then the grid's as for its cells.
    bool IndicatorMouse(QMouseEvent *event);
    // A press at y of the indicator's area lies on a row's edge that sizes it.
    bool IndicatorSizingAt(int y) const;
    void ApplyEditTriggers();
    // With editing on: Insert starts a new record at the current one, Down on
    // the last row one at the end; true when the key was taken.
    bool AddRecordByKey(int key, Qt::KeyboardModifiers modifiers);
    // The editor's text into its field (the record put in edit first); false
    // when the field or the dataset refused it (the error was shown).
    bool StoreEditor(QLineEdit *editor, TColumn *column);
    // Enter: stores and posts; the editor closes only when both succeed.
    void PostEditor(QLineEdit *editor, TColumn *column);
    // Escape: the editor closes and the record's changes are given up.
    void CancelEditor(QLineEdit *editor);
    // The current lookup field takes the keys of the lookup record at that
    // position; the list closes and the editor shows the new text.
    void PickLookup(int lookupRecord);
    void ClosePickList();

    TDataSetModel FModel;
    THeader *FTitles;
    THeader *FIndicators;
    bool FIndicator = true;
    bool FTitlesShown = true;
    bool FAlwaysShowSelection = true;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FEditing = false;
    QPointer<QLineEdit> FInplaceEdit;
    QPointer<QListWidget> FPickList;
    bool FDefaultDrawing = true;
    TScrollStyle FScrollBars = TScrollStyle::Both;
    bool FFollowing = false;
    bool FReloading = false;
    bool FInHeaderEvent = false;
    bool FRowSizing = false;
    bool FIndicatorEvent = false;
    TColor FFixedColor = clBtnFace;
    int FIndicatorWidth = 11;
    // The column the user is in, kept across the model's resets (a record
    // that starts or ends editing reloads the rows).
    int FCurrentColumn = 0;
};

} // namespace tp
