#pragma once

#include "platform/rtl/Variant.h"

#include <functional>
#include <vector>

namespace tp {

// The rows of an in-memory dataset: each row a list of column values, kept in
// the order they were added, and a display order over them that sorting
// changes. A row's id (its place in the order of adding) stays the same
// whatever the display order, so it serves as a bookmark.
class TRecordStore {
public:
    using TRecord = std::vector<Variant>;

    int Count() const { return static_cast<int>(FOrder.size()); }
    bool IsEmpty() const { return FOrder.empty(); }
    // Appends at the end of both orders; returns the new row's id.
    int Append(TRecord record);
    void Clear();

    // The row at `position` of the display order.
    const TRecord &At(int position) const { return FRecords[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(position)])]; }
    int IdAt(int position) const { return FOrder[static_cast<std::size_t>(position)]; }
    // The display position of row `id`; -1 when there is no such row.
    int PositionOf(int id) const;

    // Sorts the display order; rows that compare equal keep the order of adding.
    void Sort(const std::function<bool(const TRecord &, const TRecord &)> &less);
    // Back to the order in which the rows were added.
    void RestoreAddOrder();

private:
    std::vector<TRecord> FRecords;
    std::vector<int> FOrder;
};

} // namespace tp
