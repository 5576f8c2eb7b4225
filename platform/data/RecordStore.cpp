#include "platform/data/RecordStore.h"

#include <algorithm>

namespace tp {

int TRecordStore::Append(TRecord record)
{
    FRecords.push_back(std::move(record));
    const int id = static_cast<int>(FRecords.size()) - 1;
    FOrder.push_back(id);
    return id;
}

void TRecordStore::Clear()
{
    FRecords.clear();
    FOrder.clear();
}

int TRecordStore::PositionOf(int id) const
{
    const auto it = std::find(FOrder.begin(), FOrder.end(), id);
    return it == FOrder.end() ? -1 : static_cast<int>(it - FOrder.begin());
}

void TRecordStore::Sort(const std::function<bool(const TRecord &, const TRecord &)> &less)
{
    RestoreAddOrder();
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
        return less(FRecords[static_cast<std::size_t>(a)], FRecords[static_cast<std::size_t>(b)]);
    });
}

void TRecordStore::RestoreAddOrder()
{
    std::sort(FOrder.begin(), FOrder.end());
}

} // namespace tp
