#include "platform/data/DataLink.h"

#include "platform/data/DataSource.h"

namespace tp {

TDataLink::~TDataLink()
{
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
    UpdateActive();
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
    return FActive ? DataSet()->RecNo() - 1 : -1;
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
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
    if (active == FActive)
        return;
    FActive = active;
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
