#pragma once

#include "tallyport/controls/grids/EmbeddedSort.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/grids/DBGrid.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>

namespace tp {

class TQLDBCheckGrid;

using TCheckGridNotifyEvent = std::function<void(TQLDBCheckGrid *)>;
// Before the text of a data cell is drawn; setting `drawed` suppresses the text.
using TOnDrawCell = std::function<void(TColumn *, bool &drawed)>;
// Before a focused cell is drawn, so that the handler can change the canvas.
using TOnDrawActiveCell = std::function<void(TColumn *, TGridDrawState)>;
// After a title click inverted AllSelected.
using TOnAllClick = std::function<void(TColumn *)>;
// The user asked to sort by the column; the handler reorders the data.
using TEmbeddedSortEvent = std::function<void(TQLDBCheckGrid *, TColumn *)>;
using TColumnClickEvent = std::function<void(TColumn *)>;

// A data grid with a check column in front of the data columns. Ticked rows
// are remembered by a key built from the KeyField fields, so the selection
// survives scrolling and re-ordering as long as the keys stay the same. The
// selection is either the flag AllSelected (every row, the key list empty) or
// the sorted key list SelectionList (exactly the listed rows). Opening or
// closing the dataset empties it.
class TQLDBCheckGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TQLDBCheckGrid(QWidget *parent = nullptr);
    ~TQLDBCheckGrid() override;

    // The title that marks the check column.
    static const QString CheckCaption;

    // Ties the grid and its selection to the data source.
    void SetDataSource(TDataSource *source);

    bool AllSelected() const { return FAllSelected; }
    void SetAllSelected(bool value);
    // The keys of the ticked rows, for reading; written through SetSelectList.
    TStringList &SelectionList() { return FSelectList; }
    // Replaces the list by the lines of `value` (repeats dropped); AllSelected goes off.
    void SetSelectList(const QString &value);

    QString KeyField() const { return FKeyField; }
    void SetKeyField(const QString &value);
    bool StrictKeyField() const { return FStrictKeyField; }
    void SetStrictKeyField(bool value) { FStrictKeyField = value; }
    // The number of key fields found in the dataset.
    int KeyFieldCount() const { return static_cast<int>(FKeyFields.size()); }

    bool MVGagyi() const { return FMVGagyi; }
    void SetMVGagyi(bool value);
    bool ShowDisplayText() const { return FShowDisplayText; }
    // Data cells show the field's display text, else its plain text.
    void SetShowDisplayText(bool value);
    bool OnlyFirstColClick() const { return FOnlyFirstColClick; }
    void SetOnlyFirstColClick(bool value) { FOnlyFirstColClick = value; }
    bool UseEmbeddedTitleClick() const { return FUseEmbeddedTitleClick; }
    void SetUseEmbeddedTitleClick(bool value) { FUseEmbeddedTitleClick = value; }
    int OrderColumn() const { return FSort.OrderColumn(); }
    void SetOrderColumn(int value);
    bool DescOrder() const { return FSort.DescOrder(); }
    void SetDescOrder(bool value);
    int LastOrderColumn() const { return FSort.LastOrderColumn(); }
    bool LastDescOrder() const { return FSort.LastDescOrder(); }
    bool Checkable() const { return FCheckable; }
    void SetCheckable(bool value);
    bool UseRightOneSelect() const { return FUseRightOneSelect; }
    void SetUseRightOneSelect(bool value) { FUseRightOneSelect = value; }
    // Kept with the grid's settings; the grid itself does not use it.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString &value) { FDatabaseName = value; }

    // The key of the dataset's current record, and of any data row.
    QString GetRowKey() const;
    QString RowKey(int row) const;
    // A data row counts as ticked when all are or its key is listed.
    bool RowTicked(int row) const;
    // Ticks or unticks the current record (from Space, Enter and clicks).
    void ToggleCurrentRow();

    // The column-cell painter of the grid.
    void NewDraw(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state);

    TCheckGridNotifyEvent OnChange;
    // Hides the grid's any-cell drawing event, which the check grid uses itself.
    TOnDrawCell OnDrawCell;
    TOnDrawActiveCell OnDrawActiveCell;
    TOnAllClick OnAllClick;
    TEmbeddedSortEvent OnEmbeddedSort;
    // The ordinary cell-click event (OnTitleClick is the ordinary title-click event).
    TColumnClickEvent OnCellClick;

protected:
    // A left click on a data cell, or a right click in single-select mode;
    // `point` is where the click happened, in grid coordinates.
    virtual void CellClick(TColumn *column, const QPoint &point);
    void TitleClick(TColumn *column) override;
    void LinkActive(bool active) override;
    // Draws the check column's title and the sort triangle over the grid's own drawing.
    void DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state) override;

    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    void ResolveKeyFields();
    void CreateBitmaps();
    // The selection list's own search: the comparison that keeps it sorted.
    int FindSelectKey(const QString &key);
    bool IsCheckColumn(const TColumn *column) const;
    QString BuildKey(const std::function<Variant(const TField *)> &value) const;
    void Change();

    bool FAllSelected = false;
    TStringList FSelectList;
    QString FKeyField;
    QList<QPointer<TField>> FKeyFields;
    bool FMVGagyi = false;
    bool FOnlyFirstColClick = false;
    QString FDatabaseName;
    bool FShowDisplayText = false;
    bool FUseEmbeddedTitleClick = false;
    TEmbeddedSort FSort;
    bool FStrictKeyField = false;
    bool FCheckable = true;
    bool FUseRightOneSelect = false;
    bool FRightClick = false;
    bool FTitlePressed = false;
    QImage YesBmp;
    QImage NoBmp;
};

} // namespace tp
