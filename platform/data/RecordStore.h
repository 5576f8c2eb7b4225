#pragma once

#include "platform/rtl/Variant.h"

#include <functional>
#include <vector>

namespace tp {

// The rows of an in-memory dataset: each row a list of column values, kept in
// the order they were added, and a display order over them that sorting
// changes and a filter narrows. A row's id (its place in the order of adding)
// stays the same whatever the display order, so it serves as a bookmark; a
// removed row's id is never given again.
class TRecordStore {
public:
    using TRecord = std::vector<Variant>;
    using TFilter = std::function<bool(const TRecord &)>;

    // Rows of the display order (those the filter accepts).
    int Count() const { return static_cast<int>(FOrder.size()); }
    bool IsEmpty() const { return FOrder.empty(); }
    // Appends at the end of both orders; returns the new row's id.
    int Append(TRecord record);
    // Puts a new row before display position `position` (at the end when it is
    // Count()); returns its id.
    int Insert(int position, TRecord record);
    // Removes the row at display position `position`.
    void Remove(int position);
    void Clear();

    // The row at `position` of the display order.
    const TRecord &At(int position) const { return FRecords[static_cast<std::size_t>(IdAt(position))]; }
    TRecord &At(int position) { return FRecords[static_cast<std::size_t>(IdAt(position))]; }
    int IdAt(int position) const { return FOrder[static_cast<std::size_t>(position)]; }
    // The display position of row `id`; -1 when there is no such row or the filter hides it.
    int PositionOf(int id) const;

    // Sorts the rows; rows that compare equal keep the order of adding.
    void Sort(const std::function<bool(const TRecord &, const TRecord &)> &less);
    // Back to the order in which the rows were added.
    void RestoreAddOrder();
    // Shows only the rows `accept` answers true for (every row when it is empty);
    // applied again by every sort and by SetFilter itself, not on Append or Insert.
    void SetFilter(TFilter accept);

private:
    void ApplyFilter();

    std::vector<TRecord> FRecords;
    std::vector<bool> FLive;
    std::vector<int> FSorted; // every live row, in the sorted order
    std::vector<int> FOrder;  // the rows shown: FSorted narrowed by the filter
    TFilter FFilter;
};

} // namespace tp
