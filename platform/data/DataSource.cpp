/*
 * Attaches a data source to one dataset by putting it in that dataset's FDataSources list, and
 * hands the dataset's data events on to its own data links and events. State changes get through
 * even while the source is disabled or inactive, so the links learn when it goes inactive. Every
 * other event is dropped then.
 */
#include "tallyport/platform/data/DataSource.h"

#include "tallyport/platform/data/DataLink.h"

namespace tp {

TDataSource::TDataSource(QObject *owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    // Leaves the dataset first, which sends the last state change. The links are then walked from
    // a copy, because detaching them may change FDataLinks.
    SetDataSet(nullptr);
    const QList<TDataLink *> links = FDataLinks;
    for (TDataLink *link : links)
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->FDataSources.removeOne(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->FDataSources.append(this);
    // State depends on the dataset and on FEnabled, so each change is checked here.
    DataEvent(TDataEvent::deUpdateState, 0);
}

void TDataSource::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    DataEvent(TDataEvent::deUpdateState, 0);
}

TDataSetState TDataSource::State() const
{
    return FDataSet && FEnabled ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info)
{
    // Only a real change is passed on. For example, disabling a source over a browsing dataset
    // turns dsBrowse into dsInactive and notifies once; disabling it again changes nothing.
    if (event == TDataEvent::deUpdateState) {
        if (State() == FState)
            return;
        FState = State();
        NotifyLinks(event, info);
        if (OnStateChange)
            OnStateChange(this);
        return;
    }
    if (!FEnabled || FState == TDataSetState::dsInactive)
        return;
    NotifyLinks(event, info);
    switch (event) {
    case TDataEvent::deFieldChange: case TDataEvent::deRecordChange: case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll: case TDataEvent::deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, event == TDataEvent::deFieldChange ? reinterpret_cast<TField *>(info) : nullptr);
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info)
{
    // A link that an earlier handler removed is skipped, because the copy is checked against the
    // live list.
    const QList<TDataLink *> links = FDataLinks;
    for (TDataLink *link : links)
        if (FDataLinks.contains(link))
            link->DataEvent(event, info);
}

} // namespace tp
