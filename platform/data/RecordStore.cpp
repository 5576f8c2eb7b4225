/*
 * Packs each dataset row into one malloc'd block, filed by id, with two id lists over the blocks:
 * FSorted holds every live row in sort order, and FOrder holds the rows the filter lets through,
 * in that same order. TRowBuilder gathers a row's type bytes, cells and text bytes, and Pack lays
 * them out as a single block. Reads go from a display position through FOrder to an id and its
 * block, and decode only the columns asked for. Sort and SetFilter rebuild FOrder from FSorted
 * through ApplyFilter. Append, Insert and Remove edit both lists in place, and Replace only swaps
 * a block.
 */
#include "tallyport/platform/data/RecordStore.h"

#include "tallyport/platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tp {

namespace {

// A row's block: its width (16 bits), a type byte per column, then from the
// next multiple of 8 a cell of 8 bytes per column, then the texts' bytes. A
// text's cell holds its offset among the texts (low 32 bits) and its length.
// The type byte is the Variant type; a text adds its encoding and whether it
// was a null QString.
constexpr std::uint8_t TypeBits = 0x0F;
// The low four bits of the type byte hold the Variant type, bits 4 and 5 the encoding, and bit 6
// the null-text flag; MaxWidth is the most the 16-bit width can hold.
constexpr int EncodingShift = 4;
constexpr std::uint8_t EncodingBits = 0x30;
constexpr std::uint8_t NullText = 0x40;
constexpr std::size_t CellSize = 8;
constexpr std::size_t MaxWidth = 0xFFFF;

// Offset of the first cell: the 2-byte width plus one type byte per column, rounded up to a
// multiple of CellSize; width 3 gives (2+3+7)/8*8 = 8, and width 7 gives 16.
std::size_t CellsAt(std::size_t width)
{
    return (2 + width + CellSize - 1) / CellSize * CellSize;
}

int WidthOf(const std::uint8_t *row)
{
    std::uint16_t width = 0;
    std::memcpy(&width, row, sizeof width);
    return width;
}

template <typename T>
std::uint64_t CellOf(T value)
{
    static_assert(sizeof(T) <= CellSize);
    // Zeroed first, so a value narrower than 8 bytes leaves the rest of the cell 0.
    std::uint64_t cell = 0;
    std::memcpy(&cell, &value, sizeof value);
    return cell;
}

template <typename T>
T FromCell(std::uint64_t cell)
{
    T value;
    std::memcpy(&value, &cell, sizeof value);
    return value;
}

std::uint64_t CellAt(const std::uint8_t *row, int width, int column)
{
    std::uint64_t cell = 0;
    // Cells follow one another CellSize bytes apart, starting at CellsAt(width).
    std::memcpy(&cell, row + CellsAt(static_cast<std::size_t>(width)) + CellSize * static_cast<std::size_t>(column),
                CellSize);
    return cell;
}

// The bytes of a text value, where the row keeps them.
QByteArrayView TextAt(const std::uint8_t *row, int width, std::uint64_t cell)
{
    const std::size_t cells = CellsAt(static_cast<std::size_t>(width));
    // The texts start after the last cell; with width 2 they begin at 8 + 16 = 24, so a cell with
    // offset 3 and length 5 views bytes 27 to 31 of the block.
    const char *texts = reinterpret_cast<const char *>(row) + cells + CellSize * static_cast<std::size_t>(width);
    return QByteArrayView(texts + static_cast<std::uint32_t>(cell), static_cast<qsizetype>(cell >> 32));
}

TTextEncoding EncodingOf(std::uint8_t type)
{
    return static_cast<TTextEncoding>((type & EncodingBits) >> EncodingShift);
}

Variant ValueOf(const std::uint8_t *row, int column)
{
    const int width = WidthOf(row);
    // A column beyond the width the row was stored with reads Null, so a narrower row still
    // answers every column.
    if (column < 0 || column >= width)
        return Variant::Null();
    const std::uint8_t type = row[2 + column];
    const std::uint64_t cell = CellAt(row, width, column);
    // Only the low four bits choose the case; a type byte that matches none of them falls through
    // to Null.
    switch (static_cast<Variant::Type>(type & TypeBits)) {
    case Variant::Type::Empty: return Variant();
    case Variant::Type::Null: return Variant::Null();
    // SetValue stores all three integer types as int64, so the narrower ones are cut back to their
    // own width here.
    case Variant::Type::SmallInt: return static_cast<std::int16_t>(FromCell<std::int64_t>(cell));
    case Variant::Type::Integer: return static_cast<std::int32_t>(FromCell<std::int64_t>(cell));
    case Variant::Type::Int64: return FromCell<std::int64_t>(cell);
    case Variant::Type::Double: return FromCell<double>(cell);
    case Variant::Type::Currency: return Currency::FromRaw(FromCell<std::int64_t>(cell));
    case Variant::Type::DateTime: return TDateTime(FromCell<double>(cell));
    case Variant::Type::Boolean: return cell != 0;
    case Variant::Type::String: {
        // A null QString keeps no bytes, and only this flag tells it apart from an empty one.
        if (type & NullText)
            return QString();
        return DecodeText(TextAt(row, width, cell), EncodingOf(type));
    }
    }
    return Variant::Null();
}

TRecordStore::TRecord Unpack(const std::uint8_t *row)
{
    const int width = WidthOf(row);
    TRecordStore::TRecord record;
    record.reserve(static_cast<std::size_t>(width));
    for (int column = 0; column < width; ++column)
        record.push_back(ValueOf(row, column));
    return record;
}

} // namespace

void TRecordStore::TRowBuilder::Start(int width)
{
    // The width must fit the 16-bit field that Pack writes; 65536 would otherwise be stored as 0.
    if (width < 0 || static_cast<std::size_t>(width) > MaxWidth)
        throw Exception(QStringLiteral("A record of %1 columns cannot be stored").arg(width));
    // The builder serves row after row, so every vector is reset, and a column that is never set
    // stays Null with a zero cell.
    FTypes.assign(static_cast<std::size_t>(width), static_cast<std::uint8_t>(Variant::Type::Null));
    FCells.assign(static_cast<std::size_t>(width), 0);
    FText.clear();
}

void TRecordStore::TRowBuilder::SetValue(int column, const Variant &value)
{
    const Variant::Type type = value.VarType();
    std::uint64_t cell = 0;
    switch (type) {
    case Variant::Type::Empty: case Variant::Type::Null:
        break;
    case Variant::Type::SmallInt: case Variant::Type::Integer: case Variant::Type::Int64:
        // All three integer types go into the cell as int64, while the type byte keeps which one
        // it was.
        cell = CellOf(value.AsInt64());
        break;
    case Variant::Type::Double:
        cell = CellOf(value.AsDouble());
        break;
    case Variant::Type::Currency:
        cell = CellOf(value.AsCurrency().Raw());
        break;
    case Variant::Type::DateTime:
        cell = CellOf(value.AsDateTime().Value());
        break;
    case Variant::Type::Boolean:
        cell = value.AsBoolean() ? 1 : 0;
        break;
    case Variant::Type::String: {
        const QString text = value.AsString();
        const bool null = text.isNull();
        // SetCell rewrites the whole type byte, so the null flag can only be added after this
        // call.
        SetProgramText(column, text);
        if (null)
            FTypes[static_cast<std::size_t>(column)] |= NullText;
        return;
    }
    }
    FTypes[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(type);
    FCells[static_cast<std::size_t>(column)] = cell;
}

void TRecordStore::TRowBuilder::SetProgramText(int column, const QString &text)
{
    // UTF-8 written in place (plain ASCII read back as Latin-1); a text with a
    // broken surrogate pair, which UTF-8 cannot hold, keeps its code units.
    const std::size_t offset = FText.size();
    const qsizetype size = text.size();
    // constData, unlike utf16, leaves a null text null.
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    // Room for the worst case: one UTF-16 unit takes at most three UTF-8 bytes, and a surrogate
    // pair takes four bytes for its two units.
    FText.resize(offset + 3 * static_cast<std::size_t>(size));
    char *const start = FText.data() + offset;
    char *out = start;
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i) {
        const char32_t c = units[i];
        // A text with only ASCII units is marked Latin-1, which reads the same bytes.
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        ascii = false;
        // Two bytes up to U+07FF; for example, U+00E9 becomes 0xC3 0xA9.
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            // The pre-increment consumes the low surrogate, so the loop does not see it again.
            const char32_t pair = QChar::surrogateToUcs4(static_cast<char16_t>(c), units[++i]);
            *out++ = static_cast<char>(0xF0 | (pair >> 18));
            *out++ = static_cast<char>(0x80 | ((pair >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((pair >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (pair & 0x3F));
        } else {
            // Drops the UTF-8 written so far and stores the whole text as its raw UTF-16 units,
            // two bytes each.
            FText.resize(offset);
            SetText(column, QByteArrayView(reinterpret_cast<const char *>(units), size * 2), TTextEncoding::Utf16);
            return;
        }
    }
    const qsizetype written = out - start;
    // Trims the buffer to the bytes actually written, so the next text starts right after this
    // one.
    FText.resize(offset + static_cast<std::size_t>(written));
    SetCell(column, offset, written, ascii ? TTextEncoding::Latin1 : TTextEncoding::Utf8);
}

void TRecordStore::TRowBuilder::SetText(int column, QByteArrayView bytes, TTextEncoding encoding)
{
    const std::size_t offset = FText.size();
    FText.insert(FText.end(), bytes.begin(), bytes.end());
    SetCell(column, offset, bytes.size(), encoding);
}

void TRecordStore::TRowBuilder::SetCell(int column, std::size_t offset, qsizetype size, TTextEncoding encoding)
{
    // Writing the whole byte clears any NullText flag left from an earlier value of this column.
    FTypes[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(
        static_cast<std::uint8_t>(Variant::Type::String) | (static_cast<std::uint8_t>(encoding) << EncodingShift));
    // Offset in the low 32 bits and length in the high 32, as TextAt reads them; the offset counts
    // from the start of this row's texts.
    FCells[static_cast<std::size_t>(column)] = offset | static_cast<std::uint64_t>(size) << 32;
}

TRecordStore::TRecordStore() = default;
TRecordStore::~TRecordStore() = default;
TRecordStore::TRecordStore(TRecordStore &&) noexcept = default;
TRecordStore &TRecordStore::operator=(TRecordStore &&) noexcept = default;

TRecordStore::TRow TRecordStore::Pack(const TRowBuilder &row)
{
    const std::size_t width = row.FTypes.size();
    const std::size_t cells = CellsAt(width);
    const std::size_t texts = cells + CellSize * width;
    // The whole row is one allocation, freed with std::free through TRow's deleter.
    auto *block = static_cast<std::uint8_t *>(std::malloc(texts + row.FText.size()));
    if (!block)
        throw std::bad_alloc();
    // Start keeps the width at or below 0xFFFF, so this cast loses nothing. For width 2 with the
    // text "ab": types at bytes 2-3, cells at 8-23, text at 24-25, 26 bytes in all.
    const auto stored = static_cast<std::uint16_t>(width);
    std::memcpy(block, &stored, sizeof stored);
    // A row of no columns has no types and cells to copy: its vectors may hold no memory at all.
    if (width > 0) {
        std::memcpy(block + 2, row.FTypes.data(), width);
        std::memcpy(block + cells, row.FCells.data(), CellSize * width);
    }
    if (!row.FText.empty())
        std::memcpy(block + texts, row.FText.data(), row.FText.size());
    return TRow(block);
}

TRecordStore::TRow TRecordStore::Pack(const TRecord &record)
{
    // Goes through the member FPacker, so this overload changes the store's state and cannot be
    // static like the other.
    FPacker.Start(static_cast<int>(record.size()));
    for (std::size_t column = 0; column < record.size(); ++column)
        FPacker.SetValue(static_cast<int>(column), record[column]);
    return Pack(FPacker);
}

int TRecordStore::Append(const TRecord &record)
{
    // Count() is the display count, so the row lands at the end of both lists even when a filter
    // is set, and the filter is not asked about it.
    return Add(Count(), Pack(record));
}

int TRecordStore::Append(const TRowBuilder &row)
{
    return Add(Count(), Pack(row));
}

int TRecordStore::Append(TRow row)
{
    return Add(Count(), std::move(row));
}

int TRecordStore::Insert(int position, const TRecord &record)
{
    return Add(position, Pack(record));
}

int TRecordStore::Add(int position, TRow row)
{
    FRows.push_back(std::move(row));
    // The id is the block's index in FRows, which only grows until Clear, so each new row gets an
    // id higher than every earlier one.
    const int id = static_cast<int>(FRows.size()) - 1;
    if (position >= Count()) {
        FSorted.push_back(id);
        FOrder.push_back(id);
        return id;
    }
    // The new id goes before the row now shown at `position`: in FOrder by index, and in FSorted
    // by finding that row's id.
    const int before = IdAt(position);
    FSorted.insert(std::find(FSorted.begin(), FSorted.end(), before), id);
    FOrder.insert(FOrder.begin() + position, id);
    return id;
}

void TRecordStore::Replace(int position, const TRecord &record)
{
    // Only the block changes; the row keeps its id and place, and the filter is not applied again.
    FRows[static_cast<std::size_t>(IdAt(position))] = Pack(record);
}

void TRecordStore::Remove(int position)
{
    const int id = IdAt(position);
    FOrder.erase(FOrder.begin() + position);
    FSorted.erase(std::find(FSorted.begin(), FSorted.end(), id));
    // The entry is emptied, not erased, so later rows keep their index and their id.
    FRows[static_cast<std::size_t>(id)].reset();
}

void TRecordStore::Clear()
{
    FRows.clear();
    FSorted.clear();
    FOrder.clear();
}

TRecordStore::TRecord TRecordStore::Record(int position) const
{
    return Unpack(RowAt(position));
}

Variant TRecordStore::Value(int position, int column) const
{
    return ValueOf(RowAt(position), column);
}

bool TRecordStore::StoredText(int position, int column, QByteArrayView &bytes, TTextEncoding &encoding) const
{
    const std::uint8_t *row = RowAt(position);
    const int width = WidthOf(row);
    if (column < 0 || column >= width)
        return false;
    const std::uint8_t type = row[2 + column];
    if (static_cast<Variant::Type>(type & TypeBits) != Variant::Type::String || (type & NullText))
        return false;
    // The view points into the row's block and lasts only until that row is replaced or removed,
    // or the store is cleared.
    bytes = TextAt(row, width, CellAt(row, width, column));
    encoding = EncodingOf(type);
    return true;
}

int TRecordStore::PositionOf(int id) const
{
    const auto it = std::find(FOrder.begin(), FOrder.end(), id);
    return it == FOrder.end() ? -1 : static_cast<int>(it - FOrder.begin());
}

void TRecordStore::Sort(const std::vector<int> &columns,
                        const std::function<bool(const TRecord &, const TRecord &)> &less)
{
    // Sorting the ids first restores the order of adding, so stable_sort keeps that order among
    // equal keys whatever the earlier sort was.
    std::sort(FSorted.begin(), FSorted.end());
    // Each row's key is read once, not at every comparison.
    std::vector<TRecord> keys(FRows.size());
    for (int id : FSorted) {
        TRecord &key = keys[static_cast<std::size_t>(id)];
        key.reserve(columns.size());
        for (int column : columns)
            key.push_back(ValueOf(FRows[static_cast<std::size_t>(id)].get(), column));
    }
    std::stable_sort(FSorted.begin(), FSorted.end(), [&](int a, int b) {
        return less(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });
    ApplyFilter();
}

void TRecordStore::RestoreAddOrder()
{
    // Ascending id is the order of adding, so a row put in by Insert goes back after every row
    // added before it.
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
    // Each row is unpacked in full for the filter, so one pass decodes every text of every live
    // row.
    for (int id : FSorted)
        if (FFilter(Unpack(FRows[static_cast<std::size_t>(id)].get())))
            FOrder.push_back(id);
}

} // namespace tp
