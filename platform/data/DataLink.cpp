/*
 * Each link registers itself in its data source's FDataLinks list, and the source forwards each
 * dataset event to DataEvent. DataEvent updates Active, Editing and the row window before calling
 * the matching virtual. The row readers all go through DataSet() and return 0, -1 or null while
 * the link is inactive.
 */
#include "tallyport/platform/data/DataLink.h"

#include "tallyport/platform/data/DataSource.h"

#include <algorithm>

namespace tp {

TDataLink::~TDataLink()
{
    // Leaving the source's list keeps the source from calling a destroyed link.
    if (FDataSource)
        FDataSource->FDataLinks.removeOne(this);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source == FDataSource)
        return;
    if (FDataSource)
        FDataSource->FDataLinks.removeOne(this);
    FDataSource = source;
    if (FDataSource)
        FDataSource->FDataLinks.append(this);
    // UpdateActive runs first because the window depends on Active. With these updates a control
    // sees the new source's state at once.
    UpdateActive();
    UpdateWindow();
    UpdateEditing();
}

TDataSet *TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

int TDataLink::RecordCount() const
{
    return FActive ? DataSet()->RecordCount() : 0;
}

Variant TDataLink::RowValue(int position, const TField *field) const
{
    return FActive ? DataSet()->RecordValue(position, field) : Variant::Null();
}

int TDataLink::ActiveRow() const
{
    // RecNo is 1-based, so RecNo 3 is display position 2.
    return FActive ? DataSet()->RecNo() - 1 : -1;
}

void TDataLink::SetBufferCount(int count)
{
    FBufferCount = std::max(count, 0);
    UpdateWindow();
}

int TDataLink::BufferRecordCount() const
{
    if (!FActive)
        return 0;
    // Example: with 25 records, first row 20 and BufferCount 10, 5 rows hold records. With
    // BufferCount 0, every row from the first row to the end counts.
    const int rows = DataSet()->RecordCount() - FFirstRow;
    return FBufferCount > 0 ? std::clamp(rows, 0, FBufferCount) : std::max(rows, 0);
}

int TDataLink::ActiveRecord() const
{
    if (!FActive)
        return 0;
    const int read = DataSet()->ReadPosition();
    // A read position chosen through SetActiveRecord wins. Otherwise it is the current record's
    // row, or 0 without records.
    return (read >= 0 ? read : std::max(ActiveRow(), 0)) - FFirstRow;
}

void TDataLink::SetActiveRecord(int row)
{
    if (!FActive)
        return;
    // Example: window row 2 with first row 10 reads position 12.
    const int position = FFirstRow + row;
    // The current record's row reads the current record: also without records, where ActiveRecord gives row 0.
    DataSet()->SetReadPosition(position == std::max(ActiveRow(), 0) ? -1 : position);
}

void TDataLink::UpdateWindow()
{
    if (!FActive || FBufferCount <= 0) {
        FFirstRow = 0;
        return;
    }
    // Example with BufferCount 10 and first row 0: moving to row 12 sets the first row to 3, and
    // going back to row 1 sets it to 1. With only 8 records the last line pulls it to 0.
    const int current = std::max(ActiveRow(), 0);
    if (current < FFirstRow)
        FFirstRow = current;
    else if (current >= FFirstRow + FBufferCount)
        FFirstRow = current - FBufferCount + 1;
    FFirstRow = std::max(std::min(FFirstRow, DataSet()->RecordCount() - FBufferCount), 0);
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
    // A source that lost its dataset has no rows for the window to follow.
    if (event == TDataEvent::deUpdateState)
        UpdateActive();
    // The window is recomputed for every event except a field change, which leaves the cursor
    // where it is.
    if (event != TDataEvent::deFieldChange)
        UpdateWindow();
    switch (event) {
    case TDataEvent::deUpdateState:
        UpdateActive();
        UpdateEditing();
        break;
    case TDataEvent::deFieldChange:
        RecordChanged(reinterpret_cast<TField *>(info));
        break;
    case TDataEvent::deRecordChange:
        RecordChanged(nullptr);
        break;
    case TDataEvent::deDataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        DataSetScrolled(static_cast<int>(info));
        break;
    case TDataEvent::deLayoutChange:
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    }
}

void TDataLink::UpdateActive()
{
    const bool active = FDataSource && FDataSource->State() != TDataSetState::dsInactive;
    // Only a change of Active resets the window to the top and calls ActiveChanged.
    if (active == FActive)
        return;
    FActive = active;
    FFirstRow = 0;
    UpdateWindow();
    ActiveChanged();
}

void TDataLink::UpdateEditing()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : TDataSetState::dsInactive;
    const bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
    if (editing == FEditing)
        return;
    FEditing = editing;
    EditingChanged();
}

} // namespace tp
