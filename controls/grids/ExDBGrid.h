#pragma once

#include "tallyport/controls/grids/EmbeddedSort.h"
#include "tallyport/controls/grids/ExHintWindow.h"
#include "tallyport/platform/ui/data/DBMemo.h"
#include "tallyport/platform/ui/grids/DBGrid.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace tp {

class TDataSet;
class TExDBGrid;

enum class TMemoViewType { WordWrapOn, ScrollBarsOn };

// Lets the owner set the canvas colours of an unselected data cell.
using TCellAttribute = std::function<void(TExDBGrid *, TField *, TCanvas &, TGridDrawState)>;
// The last word on a cell hint's text.
using TOnCellHint = std::function<void(TExDBGrid *, TColumn *, TDataSet *, QString &text)>;
// The user asked to sort by the column; the handler reorders the data.
using TExEmbeddedSortEvent = std::function<void(TExDBGrid *, TColumn *)>;
using TExGridNotifyEvent = std::function<void(TExDBGrid *)>;

// The library's general data grid: it draws each cell by its field's kind
// (text, memo text, a check box for Boolean fields, pictures for binary
// ones), shows nulls as NullText, sizes its columns to their contents
// (GridAutoSize) or to the window (GridAutoWidth), wraps long titles, draws
// the sort triangle of the requested sort column and a plus sign in the
// indicator of rows whose CheckField is set, toggles Boolean cells by click,
// Space or Enter, copies and pastes a cell with Ctrl+C and Ctrl+V, and shows
// hints for cells whose text does not fit.
class TExDBGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TExDBGrid(QWidget *parent = nullptr);
    ~TExDBGrid() override;

    bool AllowAutoAppend() const { return FAllowAutoAppend; }
    void SetAllowAutoAppend(bool value) { FAllowAutoAppend = value; }
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool value) { FAllowDelete = value; }
    bool AllowInsert() const { return FAllowInsert; }
    void SetAllowInsert(bool value) { FAllowInsert = value; }
    TColor EditColor() const { return FEditColor; }
    void SetEditColor(TColor value) { FEditColor = value; }
    // Also sets the title row to the height of its text; 0 keeps the current
    // height. The height is kept when the grid's layout or font changes.
    void SetDefaultRowHeight(int value);
    bool DisplayImages() const { return FDisplayImages; }
    void SetDisplayImages(bool value);
    bool DisplayMemo() const { return FDisplayMemo; }
    void SetDisplayMemo(bool value);
    bool DisplayBoolean() const { return FDisplayBoolean; }
    void SetDisplayBoolean(bool value);
    bool DisplayNull() const { return FDisplayNull; }
    void SetDisplayNull(bool value);
    bool DisplayBoolNull() const { return FDisplayBoolNull; }
    void SetDisplayBoolNull(bool value);
    bool GridAutoSize() const { return FGridAutoSize; }
    // On switches GridAutoWidth off; off gives the columns their default widths again.
    void SetGridAutoSize(bool value);
    bool GridAutoWidth() const { return FGridAutoWidth; }
    // On switches GridAutoSize off.
    void SetGridAutoWidth(bool value);
    bool FullSizeMemo() const { return FFullSizeMemo; }
    void SetFullSizeMemo(bool value);
    bool Cells3D() const { return FCells3D; }
    void SetCells3D(bool value);
    bool CellHints() const { return FCellHints; }
    void SetCellHints(bool value) { FCellHints = value; }
    bool MultiLineTitles() const { return FMultiLineTitles; }
    void SetMultiLineTitles(bool value);
    int OrderColumn() const { return FSort.OrderColumn(); }
    void SetOrderColumn(int value);
    bool DescOrder() const { return FSort.DescOrder(); }
    void SetDescOrder(bool value);
    int LastOrderColumn() const { return FSort.LastOrderColumn(); }
    bool LastDescOrder() const { return FSort.LastDescOrder(); }
    QString NullText() const { return FNullText; }
    void SetNullText(const QString &value) { SetAndRepaint(FNullText, value); }
    bool DrawFocusRect() const { return FDrawFocusRect; }
    void SetDrawFocusRect(bool value) { SetAndRepaint(FDrawFocusRect, value); }
    bool EnterAsTab() const { return FEnterAsTab; }
    void SetEnterAsTab(bool value) { FEnterAsTab = value; }
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value) { SetAndRepaint(FHighlightColor, value); }
    TColor ImageHighlightColor() const { return FImageHighlightColor; }
    void SetImageHighlightColor(TColor value) { SetAndRepaint(FImageHighlightColor, value); }
    TColor HighlightFontColor() const { return FHighlightFontColor; }
    void SetHighlightFontColor(TColor value) { SetAndRepaint(FHighlightFontColor, value); }
    TMemoViewType MemoViewType() const { return FMemoViewType; }
    void SetMemoViewType(TMemoViewType value) { SetAndRepaint(FMemoViewType, value); }
    bool ShowMemoEllipsis() const { return FShowMemoEllipsis; }
    void SetShowMemoEllipsis(bool value) { SetAndRepaint(FShowMemoEllipsis, value); }
    QString CheckField() const { return FCheckField; }
    void SetCheckField(const QString &value) { FCheckField = value; }
    bool UseEmbeddedTitleClick() const { return FUseEmbeddedTitleClick; }
    void SetUseEmbeddedTitleClick(bool value) { FUseEmbeddedTitleClick = value; }
    bool DontUseMVDrawColumnCell() const { return FDontUseMVDrawColumnCell; }
    void SetDontUseMVDrawColumnCell(bool value) { SetAndRepaint(FDontUseMVDrawColumnCell, value); }
    // Opens at the mouse on a right press, unless OnRightClick is assigned.
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *menu) { FPopupMenu = menu; }

    // The width the grid would need, at most its parent's (client) width.
    int OptWidth() const;
    // The title row's height for the titles (MultiLineTitles) or the plain one.
    void UpdateTitleHeight();
    // The text a data cell shows: NullText or "[NULL]" for a null with
    // DisplayNull on (unless the field makes its own text), else the display text.
    QString GetCellDisplayText(int row, const TColumn &column) const;
    // The number of columns showing a Boolean field.
    int CountBooleanColumns() const;
    // The rectangle a picture of that size takes in the cell: scaled to fit
    // keeping its proportions, centred.
    static QRect FitPicture(const QRect &cell, const QSize &picture);
    // The hint of a data cell: its text (the template's when the column has
    // one) and title; reads the row without moving the dataset.
    QString CellHintText(int row, TColumn &column, QString &title) const;
    // Where a hint of that size goes: at the cell's top-left corner, 1 pixel
    // up and left, moved back inside the screen.
    static QPoint PlaceHint(const QPoint &cellTopLeft, const QSize &hint, const QSize &screen);
    // Shows or hides the hint for the cell under a point of the grid.
    void ShowCellHint(const QPoint &point);
    TExHintWindow *HintWindow() const { return FHintWnd; }
    // The current column became current (or the grid's look changed): the
    // grid scrolls back to its first column when that is current, and
    // in-place editing is on for the column's field unless the field is
    // Boolean, binary or memo or the grid cannot write; then OnColEnter.
    void ColEnter() { EnterColumn(false); }
    // The memo editor over the current memo cell; null until first opened.
    TDBMemo *DBMemo() const { return FDBMemo; }

    // A right press while a popup menu is assigned; the press then goes on
    // as any other and the menu does not open.
    TExGridNotifyEvent OnRightClick;
    TCellAttribute OnApplyCellAttribute;
    TOnCellHint OnCellHint;
    // A click on the plus sign of a row (its CheckField set).
    TExGridNotifyEvent OnPlusClick;
    TExEmbeddedSortEvent OnEmbeddedSort;
    TExGridNotifyEvent OnColumnResize;
    // Raised where the owner opens a cell's content (a picture, a memo that the grid does not show).
    TExGridNotifyEvent OnDblClick;
    TExGridNotifyEvent OnColEnter;

protected:
    void DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state) override;
    void DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state) override;
    virtual void ApplyCellAttribute(TField *field, TCanvas &canvas, TGridDrawState state);
    virtual void CellClick(TColumn *column);
    void TitleClick(TColumn *column) override;
    // The platform's editor in EditColor.
    QLineEdit *CreateEditor(QWidget *parent, TColumn *column) override;
    // With EnterAsTab, Enter in the editor moves on as Tab does.
    int EditorKey(int key) const override;
    // The two phases of one key: the key itself, then its character.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers modifiers);
    virtual void KeyPress();
    // The columns or the font changed: the kept row height is applied again
    // and multi-line titles are measured again.
    virtual void LayoutChanged();
    // A row's height changed (the user dragged its lower edge in the
    // indicator column): every row takes it.
    virtual void RowHeightsChanged(int row);

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    template <class T>
    void SetAndRepaint(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        viewport()->update();
    }
    // A display switch: a change runs the column-enter rule again and repaints.
    void SetDisplaySwitch(bool &member, bool value);
    // The grid's data are there and its columns are its own defaults.
    bool CanSizeColumns() const;
    void ApplyAutoSize();
    void ApplyAutoWidth();
    void RestoreColumns();
    // The raised look: Cells3D with the cell lines shown.
    bool Raised() const { return FCells3D && showGrid(); }
    void ApplyLookColor();
    bool Writable() const;
    void ToggleBoolean(TColumn *column);
    void DrawCheckBox(TCanvas &canvas, const QRect &rect, Qt::CheckState state);
    void DrawPicture(TCanvas &canvas, const QRect &rect, int row, TColumn &column, TGridDrawState state);
    void RaiseDblClick();
    // A click in the indicator column of a row with a plus sign.
    void PlusClicked();
    void HideHint();
    // ColEnter; the user's entering a lookup column (dropLookup) also opens
    // the editor with its pick list dropped down.
    void EnterColumn(bool dropLookup);
    // The memo editor, created on first need, over the current cell in the
    // grid's font, EditColor and MemoViewType.
    void PlaceMemo();
    // Binds the memo editor to the current field and focuses it, its text
    // selected whole or the caret at its end.
    void OpenMemo(bool caretAtEnd);
    // No data source and no field (its typed text in the field first).
    void UnbindMemo();
    // Hidden and unbound; the grid takes the focus.
    void CloseMemo();
    int VisibleRows() const;
    // A right press: OnRightClick, or the popup menu opened at the mouse
    // (true: the press is spent).
    bool RightPress(QMouseEvent *event);
    // The rows and titles follow a new font; a font taller than the rows'
    // minimum sets the row height.
    void FontChanged();
    // Every row in that height.
    void ApplyRowHeight(int height);

    bool FAllowAutoAppend = true;
    bool FAllowDelete = false;
    bool FAllowInsert = false;
    TColor FEditColor = clWindow;
    bool FDisplayImages = true;
    bool FDisplayMemo = true;
    bool FDisplayBoolean = true;
    bool FDisplayNull = false;
    bool FDisplayBoolNull = false;
    bool FGridAutoSize = false;
    bool FGridAutoWidth = false;
    bool FFullSizeMemo = false;
    bool FCells3D = false;
    bool FCellHints = false;
    bool FMultiLineTitles = false;
    TEmbeddedSort FSort;
    QString FNullText;
    bool FDrawFocusRect = false;
    bool FEnterAsTab = false;
    TColor FHighlightColor = 0x800000;
    TColor FImageHighlightColor = clWindow;
    TColor FHighlightFontColor = 0xFFFFFF;
    TMemoViewType FMemoViewType = TMemoViewType::WordWrapOn;
    bool FShowMemoEllipsis = false;
    QString FCheckField;
    bool FUseEmbeddedTitleClick = false;
    bool FDontUseMVDrawColumnCell = false;
    QPointer<TExHintWindow> FHintWnd;
    QPointer<TDBMemo> FDBMemo;
    // The row height last set; 0 until one is set (the rows follow the font).
    int FNewDefaultRowHeight = 0;
    bool FInRowHeights = false;
    bool FEnteringColumn = false;
    QPointer<QMenu> FPopupMenu;
    // The links to this part's own handlers, cut when it goes: the base grid
    // lets go of its dataset afterwards, which resets the model.
    QMetaObject::Connection FOwnLinks[6];
    // The current record's arrow in the indicator column ("DBGARROW").
    QImage FIndicatorArrow;
};

} // namespace tp
