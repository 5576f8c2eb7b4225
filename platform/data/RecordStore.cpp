#include "platform/data/RecordStore.h"

#include <algorithm>

namespace tp {

int TRecordStore::Append(TRecord record)
{
    return Insert(Count(), std::move(record));
}

int TRecordStore::Insert(int position, TRecord record)
{
    FRecords.push_back(std::move(record));
    FLive.push_back(true);
    const int id = static_cast<int>(FRecords.size()) - 1;
    if (position >= Count()) {
        FSorted.push_back(id);
        FOrder.push_back(id);
        return id;
    }
    const int before = IdAt(position);
    FSorted.insert(std::find(FSorted.begin(), FSorted.end(), before), id);
    FOrder.insert(FOrder.begin() + position, id);
    return id;
}

void TRecordStore::Remove(int position)
{
    const int id = IdAt(position);
    FOrder.erase(FOrder.begin() + position);
    FSorted.erase(std::find(FSorted.begin(), FSorted.end(), id));
    FLive[static_cast<std::size_t>(id)] = false;
    FRecords[static_cast<std::size_t>(id)] = TRecord();
}

void TRecordStore::Clear()
{
    FRecords.clear();
    FLive.clear();
    FSorted.clear();
    FOrder.clear();
}

int TRecordStore::PositionOf(int id) const
{
    const auto it = std::find(FOrder.begin(), FOrder.end(), id);
    return it == FOrder.end() ? -1 : static_cast<int>(it - FOrder.begin());
}

void TRecordStore::Sort(const std::function<bool(const TRecord &, const TRecord &)> &less)
{
    std::sort(FSorted.begin(), FSorted.end());
    std::stable_sort(FSorted.begin(), FSorted.end(), [&](int a, int b) {
        return less(FRecords[static_cast<std::size_t>(a)], FRecords[static_cast<std::size_t>(b)]);
    });
    ApplyFilter();
}

void TRecordStore::RestoreAddOrder()
{
    std::sort(FSorted.begin(), FSorted.end());
    ApplyFilter();
}

void TRecordStore::SetFilter(TFilter accept)
{
    FFilter = std::move(accept);
    ApplyFilter();
}

void TRecordStore::ApplyFilter()
{
    if (!FFilter) {
        FOrder = FSorted;
        return;
    }
    FOrder.clear();
    for (int id : FSorted)
        if (FFilter(FRecords[static_cast<std::size_t>(id)]))
            FOrder.push_back(id);
}

} // namespace tp
