#include "tallyport/platform/data/RecordStore.h"
#include "tallyport/platform/rtl/Cp1250.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tp;

namespace {

using TRecord = TRecordStore::TRecord;

// Equal values of the same type; a text also keeps whether it was a null QString.
void ExpectSame(const Variant &stored, const Variant &read, const std::string &what)
{
    ASSERT_EQ(read.VarType(), stored.VarType()) << what;
    switch (stored.VarType()) {
    case Variant::Type::Double: {
        const double a = stored.AsDouble(), b = read.AsDouble();
        EXPECT_TRUE((std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b))) << what;
        break;
    }
    case Variant::Type::String:
        EXPECT_EQ(read.AsString(), stored.AsString()) << what;
        EXPECT_EQ(read.AsString().isNull(), stored.AsString().isNull()) << what;
        break;
    default:
        EXPECT_TRUE(read == stored) << what;
    }
}

QString LongText()
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Árvíztűrő tükörfúrógép %1; ").arg(i);
    return text;
}

// Every kind of value a record holds, with its edge cases.
const std::vector<std::pair<const char *, Variant>> &Values()
{
    static const std::vector<std::pair<const char *, Variant>> values = {
        {"empty", Variant()},
        {"null", Variant::Null()},
        {"smallest smallint", Variant(std::numeric_limits<std::int16_t>::min())},
        {"largest smallint", Variant(std::numeric_limits<std::int16_t>::max())},
        {"negative integer", Variant(std::int32_t(-123456789))},
        {"largest integer", Variant(std::numeric_limits<std::int32_t>::max())},
        {"64-bit beyond 32", Variant(std::int64_t(5000000000LL))},
        {"smallest 64-bit", Variant(std::numeric_limits<std::int64_t>::min())},
        {"double", Variant(1234.5678)},
        {"negative zero", Variant(-0.0)},
        {"infinity", Variant(std::numeric_limits<double>::infinity())},
        {"not a number", Variant(std::numeric_limits<double>::quiet_NaN())},
        {"currency", Variant(Currency::FromRaw(-12345678))},
        {"largest currency", Variant(Currency::FromRaw(std::numeric_limits<std::int64_t>::max()))},
        {"date before 1899", Variant(TDateTime(-700000.25))},
        {"date and time", Variant(TDateTime(45351.5729166))},
        {"true", Variant(true)},
        {"false", Variant(false)},
        {"null text", Variant(QString())},
        {"empty text", Variant(QStringLiteral(""))},
        {"ASCII text", Variant(QStringLiteral("Kovacs Kft"))},
        {"accented text", Variant(QStringLiteral("Kovács és Társa Bt. Őrség"))},
        {"text beyond the basic plane", Variant(QStringLiteral("Kávé \U0001F375 és 漢字"))},
        {"text with a broken surrogate pair", Variant(QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00))},
        {"text with a NUL character", Variant(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))},
        {"long text", Variant(LongText())},
    };
    return values;
}

} // namespace

TEST(RecordStore, EveryKindOfValueReadsBackAsItWasStored)
{
    TRecordStore store;
    TRecord record;
    for (const auto &value : Values())
        record.push_back(value.second);
    store.Append(record);
    // A value at a time and the whole record.
    const TRecord read = store.Record(0);
    ASSERT_EQ(read.size(), record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        ExpectSame(record[i], store.Value(0, static_cast<int>(i)), Values()[i].first);
        ExpectSame(record[i], read[i], Values()[i].first);
    }
    // Each value alone in a row of its own.
    for (const auto &[what, value] : Values()) {
        const int id = store.Append({value});
        ExpectSame(value, store.Value(store.PositionOf(id), 0), what);
    }
}

TEST(RecordStore, ARowOfNoColumnsIsStoredAndReadsNullBeyondIt)
{
    TRecordStore store;
    const int id = store.Append(TRecord());
    TRecordStore::TRowBuilder row;
    row.Start(0);
    store.Append(row);
    ASSERT_EQ(store.Count(), 2);
    for (int position = 0; position < store.Count(); ++position) {
        EXPECT_TRUE(store.Record(position).empty());
        EXPECT_TRUE(store.Value(position, 0).IsNull());
    }
    EXPECT_EQ(store.PositionOf(id), 0);
}

TEST(RecordStore, FetchedTextIsDecodedFromItsEncodingWhenRead)
{
    const QString accented = QStringLiteral("Šárka Őze");
    const QByteArray cp1250 = ToCp1250(accented);
    const QByteArray latin1 = QByteArray("caf\xE9", 4);
    const QString wide = QStringLiteral("kő\U0001F600");
    const struct {
        const char *what;
        QByteArray bytes;
        TTextEncoding encoding;
        QString text;
    } cases[] = {
        {"UTF-8", accented.toUtf8(), TTextEncoding::Utf8, accented},
        {"code page 1250", cp1250, TTextEncoding::Cp1250, accented},
        {"Latin-1", latin1, TTextEncoding::Latin1, QString::fromLatin1(latin1)},
        {"UTF-16", QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2), TTextEncoding::Utf16,
         wide},
        {"empty UTF-8", QByteArray(""), TTextEncoding::Utf8, QStringLiteral("")},
    };
    TRecordStore store;
    TRecordStore::TRowBuilder row;
    for (const auto &c : cases) {
        // The text between two other values of the row.
        row.Start(3);
        row.SetValue(0, Variant(std::int32_t(7)));
        row.SetText(1, c.bytes, c.encoding);
        row.SetValue(2, Variant(QStringLiteral("utána")));
        const int position = store.PositionOf(store.Append(row));
        EXPECT_EQ(store.Value(position, 1).VarType(), Variant::Type::String) << c.what;
        EXPECT_EQ(store.Value(position, 1).AsString(), c.text) << c.what;
        EXPECT_FALSE(store.Value(position, 1).AsString().isNull()) << c.what;
        EXPECT_EQ(store.Value(position, 0).AsInteger(), 7) << c.what;
        EXPECT_EQ(store.Value(position, 2).AsString(), QStringLiteral("utána")) << c.what;
        // The same text as the row keeps it, without decoding.
        QByteArrayView bytes;
        TTextEncoding encoding = TTextEncoding::Latin1;
        ASSERT_TRUE(store.StoredText(position, 1, bytes, encoding)) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
        EXPECT_FALSE(store.StoredText(position, 0, bytes, encoding)) << "a number has no text bytes";
        EXPECT_FALSE(store.StoredText(position, 3, bytes, encoding)) << "beyond the row";
    }
    // Columns the row was started with and never given stay Null.
    row.Start(2);
    row.SetText(1, "x", TTextEncoding::Latin1);
    const int position = store.PositionOf(store.Append(row));
    EXPECT_TRUE(store.Value(position, 0).IsNull());
    QByteArrayView bytes;
    TTextEncoding encoding = TTextEncoding::Latin1;
    EXPECT_FALSE(store.StoredText(position, 0, bytes, encoding)) << "a NULL has no text bytes";
    // A null QString of the program reads as one: it has no bytes to give.
    const int nullText = store.PositionOf(store.Append(TRecordStore::TRecord{Variant(QString())}));
    EXPECT_TRUE(store.Value(nullText, 0).AsString().isNull());
    EXPECT_FALSE(store.StoredText(nullText, 0, bytes, encoding));
}

TEST(RecordStore, RowsKeepTheirWidthAndIdsThroughEdits)
{
    TRecordStore store;
    const int a = store.Append({Variant(1), Variant(QStringLiteral("egy"))});
    const int b = store.Append({Variant(2)});
    const int c = store.Insert(1, {Variant(3), Variant(QStringLiteral("három")), Variant(true)});
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.PositionOf(a), 0);
    EXPECT_EQ(store.PositionOf(c), 1);
    EXPECT_EQ(store.PositionOf(b), 2);
    // A column beyond a row's width reads Null; a row replaced by a wider one reads all of it.
    EXPECT_TRUE(store.Value(2, 1).IsNull());
    EXPECT_TRUE(store.Value(0, 5).IsNull());
    EXPECT_EQ(store.Record(2).size(), 1u);
    store.Replace(2, {Variant(2), Variant(QStringLiteral("kettő")), Variant(false), Variant(2.5)});
    EXPECT_EQ(store.Record(2).size(), 4u);
    EXPECT_EQ(store.Value(2, 1).AsString(), QStringLiteral("kettő"));
    EXPECT_EQ(store.IdAt(2), b);
    // A removed row's id is not given again.
    store.Remove(1);
    EXPECT_EQ(store.PositionOf(c), -1);
    const int d = store.Append({Variant(4)});
    EXPECT_NE(d, c);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(store.Value(store.PositionOf(d), 0).AsInteger(), 4);
    // Moved whole, as a loaded table hands its rows over.
    TRecordStore moved = std::move(store);
    EXPECT_EQ(moved.Count(), 3);
    EXPECT_EQ(moved.Value(1, 1).AsString(), QStringLiteral("kettő"));
    moved.Clear();
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(RecordStore, SortingKeepsEqualRowsInTheirOrderAndAFilterNarrowsIt)
{
    TRecordStore store;
    const QStringList names{QStringLiteral("Zoltán"), QStringLiteral("Ágnes"), QStringLiteral("Béla"),
                            QStringLiteral("Ágnes"), QStringLiteral("Anna")};
    for (int i = 0; i < names.size(); ++i)
        store.Append({Variant(i), Variant(names[i]), Variant(double(i % 2))});
    // By the third column, then the second.
    store.Sort({2, 1}, [](const TRecord &x, const TRecord &y) {
        if (x[0].AsDouble() != y[0].AsDouble())
            return x[0].AsDouble() < y[0].AsDouble();
        return x[1].AsString() < y[1].AsString();
    });
    QList<int> order;
    for (int i = 0; i < store.Count(); ++i)
        order << store.Value(i, 0).AsInteger();
    EXPECT_EQ(order, (QList<int>{4, 2, 0, 1, 3}));
    // A filter narrows the sorted order; back to the order of adding under the same filter.
    store.SetFilter([](const TRecord &r) { return r[1].AsString() != QStringLiteral("Béla"); });
    EXPECT_EQ(store.Count(), 4);
    store.RestoreAddOrder();
    order.clear();
    for (int i = 0; i < store.Count(); ++i)
        order << store.Value(i, 0).AsInteger();
    EXPECT_EQ(order, (QList<int>{0, 1, 3, 4}));
}
