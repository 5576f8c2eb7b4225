/*
 * Shows the records of a dataset as rows with a check mark in front of each, and keeps which rows
 * the user ticked. The choice is either the AllSelected flag or two string lists kept in step:
 * keys in FSelectList and row texts in FList. Mouse and key handlers record whether Ctrl is held.
 * They then call Click, which toggles the current record through TickCurrent, or DblClick, which
 * ticks or unticks all through SetAllSelected. Both TickCurrent and SetAllSelected may walk the
 * whole dataset through ListAllRecords, which puts the cursor back afterwards. Painting asks
 * RowTicked for each row. SetSelectList, SetList, SetAllSelected and Click report through Change,
 * passing the earlier AllSelected.
 */
#include "tallyport/controls/grids/MVDBCheckListBox.h"

#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/Resources.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace tp {

namespace {

// Width given to the check column in the constructor.
constexpr int CheckColumnWidth = 20;
// The mark's offset from the cell's top-left corner.
constexpr int MarkOffset = 2;

// Whether Ctrl counts as held once this key event is done; `pressed` says whether the event is a
// press or a release.
bool CtrlHeld(const QKeyEvent *event, bool pressed)
{
    // The Ctrl key's own event tells the state it leaves behind.
    if (event->key() == Qt::Key_Control)
        return pressed;
    return event->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

// The two check images are loaded once here and reused for every row.
TMVDBCheckListBox::TMVDBCheckListBox(QWidget *parent)
    : TDBGrid(parent), ChkYes(QImage::fromData(ResourceData(QStringLiteral("ChkYes")))),
      ChkNo(QImage::fromData(ResourceData(QStringLiteral("ChkNo"))))
{
    SetRowSelect(true);
    SetIndicator(false);
    SetTitles(false);
    setShowGrid(false);
    SetAlwaysShowSelection(false);
    // Later code tells the check column from the data columns only by this caption, not by its
    // position; see IsCheckColumn.
    TColumn &check = AddColumn(QString());
    check.SetTitleCaption(TQLDBCheckGrid::CheckCaption);
    check.SetWidth(CheckColumnWidth);
}

TMVDBCheckListBox::~TMVDBCheckListBox() = default;

void TMVDBCheckListBox::Loaded()
{
    // FCaptionHidden makes DrawCell cover the check column's title; the header is repainted so
    // that shows at once.
    SetDefaultDrawing(true);
    FCaptionHidden = true;
    horizontalHeader()->viewport()->update();
}

void TMVDBCheckListBox::SetPrimaryKeySelect(bool value)
{
    // The switch changes which list RowTicked searches, so every mark is repainted.
    FPrimaryKeySelect = value;
    viewport()->update();
}

QStringList TMVDBCheckListBox::Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

void TMVDBCheckListBox::SetSelectList(const QString &text)
{
    ReplaceList(FSelectList, text);
}

void TMVDBCheckListBox::SetList(const QString &text)
{
    ReplaceList(FList, text);
}

// The flag is read before the change so that OnChange gets the earlier value; a new list always
// turns AllSelected off, even if it names every record.
void TMVDBCheckListBox::ReplaceList(TStringList &list, const QString &text)
{
    const bool old = FAllSelected;
    list.SetText(text);
    FAllSelected = false;
    Change(old);
    viewport()->update();
}

TDataSet *TMVDBCheckListBox::OpenDataSet() const
{
    // Null while the data link is inactive; callers treat that as having no records.
    return Model().DataLink().Active() ? Model().DataLink().DataSet() : nullptr;
}

QString TMVDBCheckListBox::CurrentKey() const
{
    const TDataSet *dataSet = OpenDataSet();
    return dataSet ? dataSet->FieldByName(FKeyField)->AsString() : QString();
}

QString TMVDBCheckListBox::CurrentRowText() const
{
    QString text;
    // Joins the current record's field texts column by column, and columns without a field add
    // nothing. Without PrimaryKeySelect this has to equal RowText for the same record, or a row
    // ticked by TickCurrent would not show its mark.
    for (int i = 0; i < ColumnCount(); ++i)
        if (const TField *field = Columns(i)->Field())
            text += field->AsString();
    return text;
}

QString TMVDBCheckListBox::RowKey(int row) const
{
    // Painting goes on without a key field: no row is found then.
    const TDataSet *dataSet = OpenDataSet();
    const TField *field = dataSet ? dataSet->FindField(FKeyField) : nullptr;
    return field ? field->TextOf(CellValue(row, field)) : QString();
}

QString TMVDBCheckListBox::RowText(int row) const
{
    QString text;
    // Joins the model's text of every column for that row with no separator, so "ab"+"c" and
    // "a"+"bc" both give "abc".
    for (int i = 0; i < ColumnCount(); ++i)
        text += Model().Text(row, *Columns(i));
    return text;
}

// Returns the index in LookupList, or a negative value when absent: the key is searched with
// PrimaryKeySelect on, the row text otherwise.
int TMVDBCheckListBox::Find(const QString &key, const QString &rowText) const
{
    // The lists' own search: letter case is ignored.
    return const_cast<TStringList &>(LookupList()).IndexOf(FPrimaryKeySelect ? key : rowText);
}

bool TMVDBCheckListBox::RowTicked(int row) const
{
    // The flag alone ticks every row, whatever the lists hold.
    return FAllSelected || Find(RowKey(row), RowText(row)) >= 0;
}

bool TMVDBCheckListBox::IsCheckColumn(const TColumn *column) const
{
    // A null column never counts as the check column.
    return column && column->TitleCaption() == TQLDBCheckGrid::CheckCaption;
}

void TMVDBCheckListBox::ClearLists()
{
    FSelectList.Clear();
    FList.Clear();
}

void TMVDBCheckListBox::TickCurrent(bool toggle)
{
    TDataSet *dataSet = OpenDataSet();
    // Nothing to tick without columns or records.
    if (ColumnCount() == 0 || !dataSet || dataSet->IsEmpty())
        return;
    // All ticked by the flag alone: the lists take every record first, so
    // that unticking one leaves the others ticked.
    if (toggle && FAllSelected && LookupList().Count() != dataSet->RecordCount())
        ListAllRecords();
    // Read after any ListAllRecords has put the cursor back on the current record.
    const QString key = CurrentKey();
    const QString text = CurrentRowText();
    const int found = Find(key, text);
    // Not yet listed, so tick it: both lists get an entry, keeping them in step.
    if (found < 0) {
        FSelectList.Add(key);
        if (!FPrimaryKeySelect)
            FList.Add(text);
    } else if (toggle) {
        // A list loaded on its own may be shorter than the other one.
        if (found < FSelectList.Count())
            FSelectList.Delete(found);
        if (!FPrimaryKeySelect && found < FList.Count())
            FList.Delete(found);
    }
    // Example: 3 records with only the flag set and empty lists. A toggle on B first lists A, B
    // and C, then deletes B; 2 of 3 remain, so the flag goes off. Repeated keys or row texts leave
    // the list shorter than RecordCount, and the flag then stays off.
    FAllSelected = LookupList().Count() == dataSet->RecordCount();
}

void TMVDBCheckListBox::ListAllRecords()
{
    // Rebuilds from scratch. TickCurrent(false) only adds, so a record whose key or row text is
    // already listed adds nothing.
    ClearLists();
    TDataSet *dataSet = OpenDataSet();
    if (!dataSet || dataSet->IsEmpty())
        return;
    // The guard restores the cursor and re-enables controls on any exit, including an exception in
    // the walk.
    const TBookmark position = dataSet->GetBookmark();
    dataSet->DisableControls();
    const TScopeGuard restore([dataSet, position] {
        dataSet->GotoBookmark(position);
        dataSet->EnableControls();
    });
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        TickCurrent(false);
}

void TMVDBCheckListBox::SetAllSelected(bool value)
{
    // A walk that fails (a key field the list lacks) leaves the choice as it was.
    const bool oldAllSelected = FAllSelected;
    const TStringList oldSelectList = FSelectList;
    const TStringList oldList = FList;
    TScopeGuard undo([this, oldAllSelected, oldSelectList, oldList] {
        FAllSelected = oldAllSelected;
        FSelectList = oldSelectList;
        FList = oldList;
        viewport()->update();
    });
    FAllSelected = value;
    if (DataSource()) {
        const TDataSet *dataSet = OpenDataSet();
        // Unticking, or ticking more than AllWalkLimit records (1001 and up), keeps only the flag;
        // 1000 or fewer are walked into the lists.
        if (!value || (dataSet && dataSet->RecordCount() > AllWalkLimit)) {
            ClearLists();
        } else if (dataSet) {
            ListAllRecords();
            // ListAllRecords leaves the flag at "list count equals RecordCount", which may be
            // false; the requested value is set again.
            FAllSelected = value;
        }
    } else if (!value) {
        // Without a data source, ticking all only sets the flag and the lists stay as they were.
        ClearLists();
    }
    undo.Dismiss();
    // Reports the opposite of the new value as the earlier AllSelected.
    Change(!value);
    viewport()->update();
}

void TMVDBCheckListBox::Click()
{
    if (OnClick)
        OnClick(this);
    // OnClick runs for every click; the tick follows only with Ctrl held or CtrlClickSelect off.
    if (FIsCtrlPressed || !FCtrlClickSelect) {
        const bool old = FAllSelected;
        TickCurrent(true);
        Change(old);
        viewport()->update();
    }
}

void TMVDBCheckListBox::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
    if (FIsCtrlPressed || !FCtrlClickSelect)
        SetAllSelected(!FAllSelected);
}

void TMVDBCheckListBox::Change(bool oldAllSelected)
{
    if (OnChange)
        OnChange(this, oldAllSelected);
}

void TMVDBCheckListBox::DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column,
                                       TGridDrawState state)
{
    static_cast<void>(state);
    if (!IsCheckColumn(column)) {
        DefaultDrawColumnCell(canvas, rect, row, *column);
        return;
    }
    canvas.FillRect(rect);
    // The cell is filled with the brush first, so the previous mark does not show through.
    canvas.Draw(rect.left() + MarkOffset, rect.top() + MarkOffset, RowTicked(row) ? ChkYes : ChkNo);
}

void TMVDBCheckListBox::DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state)
{
    TDBGrid::DrawCell(canvas, col, row, rect, state);
    // The check column's title in its own colour: its caption does not show.
    if (FCaptionHidden && row == 0 && Titles() && state.testFlag(TGridDrawStateFlag::gdFixed)
        && col >= IndicatorOffset() && IsCheckColumn(Model().VisibleColumn(col - IndicatorOffset()))) {
        // Fills all but the last pixel row and column, so the cell's right and bottom edges stay
        // as the grid drew them. The constructor turns titles off, so this shows only if they are
        // turned on again.
        canvas.SetBrushColor(FixedColor());
        canvas.FillRect(rect.adjusted(0, 0, -1, -1));
    }
}

QItemSelectionModel::SelectionFlags TMVDBCheckListBox::selectionCommand(const QModelIndex &index,
                                                                        const QEvent *event) const
{
    // Ctrl is the tick's key here: the current row stays selected.
    QItemSelectionModel::SelectionFlags flags = TDBGrid::selectionCommand(index, event);
    // A Deselect, as a Ctrl-click would ask, becomes a plain selection of the row.
    if (flags.testFlag(QItemSelectionModel::Deselect))
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}

void TMVDBCheckListBox::keyPressEvent(QKeyEvent *event)
{
    // Set before the base class and before Click or DblClick run, since they read it.
    FIsCtrlPressed = CtrlHeld(event, true);
    TDBGrid::keyPressEvent(event);
    const int key = event->key();
    // Space ticks or unticks all, Enter the current record.
    if (key == Qt::Key_Space) {
        event->accept();
        DblClick();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        Click();
    }
}

void TMVDBCheckListBox::keyReleaseEvent(QKeyEvent *event)
{
    FIsCtrlPressed = CtrlHeld(event, false);
    TDBGrid::keyReleaseEvent(event);
}

void TMVDBCheckListBox::mousePressEvent(QMouseEvent *event)
{
    FIsCtrlPressed = event->modifiers().testFlag(Qt::ControlModifier);
    TDBGrid::mousePressEvent(event);
    // A press made inside the double-click handling arms no tick.
    if (!FInDoubleClick && event->button() == Qt::LeftButton)
        FTickOnRelease = indexAt(event->position().toPoint()).isValid();
}

void TMVDBCheckListBox::mouseReleaseEvent(QMouseEvent *event)
{
    FIsCtrlPressed = event->modifiers().testFlag(Qt::ControlModifier);
    TDBGrid::mouseReleaseEvent(event);
    // std::exchange clears the flag, so one press ticks at most once; the release must also land
    // on a row.
    if (event->button() != Qt::LeftButton || !std::exchange(FTickOnRelease, false))
        return;
    if (indexAt(event->position().toPoint()).isValid())
        Click();
}

void TMVDBCheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    FIsCtrlPressed = event->modifiers().testFlag(Qt::ControlModifier);
    // The view may answer a double click with a press of its own; that is no
    // second click, nor is the release that ends it.
    FTickOnRelease = false;
    FInDoubleClick = true;
    {
        const TScopeGuard done([this] { FInDoubleClick = false; });
        TDBGrid::mouseDoubleClickEvent(event);
    }
    // Only a left double click on a row ticks or unticks all.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid())
        return;
    DblClick();
}

} // namespace tp
