#pragma once

#include "tallyport/platform/rtl/TextEncoding.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace tp {

// The rows of an in-memory dataset, kept in the order they were added, and a
// display order over them that sorting changes and a filter narrows. A row's
// id (its place in the order of adding) stays the same whatever the display
// order, so it serves as a bookmark; a removed row's id is never given again.
//
// A row is one block of memory: a type byte per column, then the values of
// fixed size (numbers, dates, Booleans) inline, then the texts as bytes in the
// encoding they came in (a fetched text as the engine gave it, a text of the
// program as ASCII or UTF-8). A text becomes a QString only when its value is read.
// Rows go in and out as records (a Variant per column) or value by value; a
// row keeps the width it was stored with, and a column beyond it reads Null.
class TRecordStore {
public:
    using TRecord = std::vector<Variant>;
    using TFilter = std::function<bool(const TRecord &)>;

    // A row put together value by value for Append; it serves row after row.
    class TRowBuilder {
    public:
        // Starts a row of `width` columns, every value Null.
        void Start(int width);
        void SetValue(int column, const Variant &value);
        // A text as bytes in `encoding`, decoded when it is read.
        void SetText(int column, QByteArrayView bytes, TTextEncoding encoding);

    private:
        friend class TRecordStore;
        // A text of the program: as UTF-8, or its code units when UTF-8 cannot hold it.
        void SetProgramText(int column, const QString &text);
        void SetCell(int column, std::size_t offset, qsizetype size, TTextEncoding encoding);

        std::vector<std::uint8_t> FTypes;
        std::vector<std::uint64_t> FCells;
        std::vector<char> FText;
    };

    struct TFree {
        void operator()(std::uint8_t *block) const { std::free(block); }
    };
    // A row put together and packed, not yet stored: what a fetch hands over.
    using TRow = std::unique_ptr<std::uint8_t[], TFree>;
    static TRow Pack(const TRowBuilder &row);

    TRecordStore();
    ~TRecordStore();
    TRecordStore(TRecordStore &&) noexcept;
    TRecordStore &operator=(TRecordStore &&) noexcept;

    // Rows of the display order (those the filter accepts).
    int Count() const { return static_cast<int>(FOrder.size()); }
    bool IsEmpty() const { return FOrder.empty(); }
    // Appends at the end of both orders; returns the new row's id.
    int Append(const TRecord &record);
    int Append(const TRowBuilder &row);
    int Append(TRow row);
    // Puts a new row before display position `position` (at the end when it is
    // Count()); returns its id.
    int Insert(int position, const TRecord &record);
    // Stores `record` in place of the row at display position `position`.
    void Replace(int position, const TRecord &record);
    // Removes the row at display position `position`.
    void Remove(int position);
    void Clear();

    // The row at `position` of the display order.
    TRecord Record(int position) const;
    // One value of that row; Null beyond the row's width.
    Variant Value(int position, int column) const;
    // A text value of that row as its bytes are kept, not made a QString:
    // false for any other value (and for a column beyond the row).
    bool StoredText(int position, int column, QByteArrayView &bytes, TTextEncoding &encoding) const;
    int IdAt(int position) const { return FOrder[static_cast<std::size_t>(position)]; }
    // The display position of row `id`; -1 when there is no such row or the filter hides it.
    int PositionOf(int id) const;

    // Sorts the rows by `less`, which compares the values of `columns` (in
    // that order) of two rows; rows that compare equal keep the order of adding.
    void Sort(const std::vector<int> &columns, const std::function<bool(const TRecord &, const TRecord &)> &less);
    // Back to the order in which the rows were added.
    void RestoreAddOrder();
    // Shows only the rows `accept` answers true for (every row when it is empty);
    // applied again by every sort and by SetFilter itself, not on Append or Insert.
    void SetFilter(TFilter accept);

private:
    TRow Pack(const TRecord &record);
    const std::uint8_t *RowAt(int position) const { return FRows[static_cast<std::size_t>(IdAt(position))].get(); }
    int Add(int position, TRow row);
    void ApplyFilter();

    std::vector<TRow> FRows;  // by id; empty once removed
    std::vector<int> FSorted; // every live row, in the sorted order
    std::vector<int> FOrder;  // the rows shown: FSorted narrowed by the filter
    TFilter FFilter;
    TRowBuilder FPacker;      // puts records into rows
};

} // namespace tp
