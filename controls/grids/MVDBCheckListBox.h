#pragma once

#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/grids/DBGrid.h"

#include <QImage>
#include <functional>

namespace tp {

// Raised after the choice changed, with AllSelected as it was before.
using TExtNotify = std::function<void(QObject *sender, bool oldAllSelected)>;

// A list of the records of a dataset with a check mark in front of each: a
// data grid without titles, indicator or lines whose first column, the
// check column, shows the mark. A click (or Enter) ticks or unticks the
// current record; a double click (or Space) ticks or unticks all of them.
// With CtrlClickSelect only clicks and keys with Ctrl held do so.
//
// The choice is either the flag AllSelected or lists: SelectionList holds
// the key (KeyField's value) of every ticked record; without
// PrimaryKeySelect, Select2List holds the row text (the texts of the shown
// fields, joined) at the same position, and a record counts as ticked when
// its row text is listed. Up to AllWalkLimit records, ticking all fills the
// lists as well; above it only the flag is kept until a record is unticked.
class TMVDBCheckListBox : public TDBGrid {
    Q_OBJECT
    Q_PROPERTY(bool AllSelected READ AllSelected WRITE SetAllSelected)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(bool PrimaryKeySelect READ PrimaryKeySelect WRITE SetPrimaryKeySelect)
    Q_PROPERTY(bool CtrlClickSelect READ CtrlClickSelect WRITE SetCtrlClickSelect)
    Q_PROPERTY(QStringList SelectionList READ SelectionLines)
    Q_PROPERTY(QStringList Select2List READ Select2Lines)
public:
    explicit TMVDBCheckListBox(QWidget *parent = nullptr);
    ~TMVDBCheckListBox() override;

    // The most records that ticking all walks to fill the lists.
    static constexpr int AllWalkLimit = 1000;

    // After the layout has set the properties: the grid draws its cells
    // itself again and the check column's title shows no caption.
    void Loaded();

    bool AllSelected() const { return FAllSelected; }
    void SetAllSelected(bool value);
    QString KeyField() const { return FKeyField; }
    void SetKeyField(const QString &value) { FKeyField = value; }
    bool PrimaryKeySelect() const { return FPrimaryKeySelect; }
    void SetPrimaryKeySelect(bool value);
    bool CtrlClickSelect() const { return FCtrlClickSelect; }
    void SetCtrlClickSelect(bool value) { FCtrlClickSelect = value; }
    const TStringList &SelectionList() const { return FSelectList; }
    const TStringList &Select2List() const { return FList; }
    QStringList SelectionLines() const { return Lines(FSelectList); }
    QStringList Select2Lines() const { return Lines(FList); }

    // Replace SelectionList or Select2List by the lines of `text`; AllSelected goes off.
    void SetSelectList(const QString &text);
    void SetList(const QString &text);

    // The key and the row text of the current record, and of any data row.
    QString CurrentKey() const;
    QString CurrentRowText() const;
    QString RowKey(int row) const;
    QString RowText(int row) const;
    // A data row shows the mark.
    bool RowTicked(int row) const;

    TExtNotify OnChange;
    std::function<void(QObject *)> OnClick;
    std::function<void(QObject *)> OnDblClick;

protected:
    // The user's click (and Enter) and double click (and Space): the
    // ordinary events, then the tick when Ctrl is held or CtrlClickSelect is off.
    virtual void Click();
    virtual void DblClick();
    // The check column's mark; the other columns as the grid draws them.
    void DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state) override;
    void DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // A tick acts on the release of the press that started on a row; the
    // release that ends a double click ticks nothing (the double click ticks all).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    static QStringList Lines(const TStringList &list);
    void ReplaceList(TStringList &list, const QString &text);
    // The list that decides whether a record is ticked.
    const TStringList &LookupList() const { return FPrimaryKeySelect ? FSelectList : FList; }
    int Find(const QString &key, const QString &rowText) const;
    bool IsCheckColumn(const TColumn *column) const;
    TDataSet *OpenDataSet() const;
    // Ticks or unticks (`toggle`) or only ticks the current record.
    void TickCurrent(bool toggle);
    // Both lists hold every record (the dataset walked from first to last).
    void ListAllRecords();
    void ClearLists();
    void Change(bool oldAllSelected);

    bool FAllSelected = false;
    TStringList FSelectList;
    QString FKeyField;
    bool FPrimaryKeySelect = false;
    bool FIsCtrlPressed = false;
    bool FCtrlClickSelect = false;
    bool FCaptionHidden = false;
    bool FInDoubleClick = false;
    // A press on a row waits for its release to tick.
    bool FTickOnRelease = false;
    QImage ChkYes;
    QImage ChkNo;
    TStringList FList;
};

} // namespace tp
