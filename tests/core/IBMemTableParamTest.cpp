/*
 * Checks a single table parameter object, which stores a value written through one typed setter
 * together with an SQL type code, a byte size and a scale. The typed getters then convert that
 * value or raise EDatabaseError. Each test builds a fresh select-mode parameter with NewParam,
 * writes to it, and reads it back. The storage and conversion tests are driven by tables of cases,
 * so each case runs against a clean object. The null flag, empty text, code-page encoding and
 * currency scale each get their own test.
 */
#include "tallyport/core/IBMemTableParam.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tp;

namespace {

// Every refused conversion must carry exactly this text; the conversion table compares it against
// the caught exception's Message.
constexpr char InvalidConversion[] = "Invalid data conversion";

// Code page 0 is the default for most tests, and only the encoding test passes another one. Every
// parameter made here has pmSelect as its only mode, as the first test checks.
TIBMemTableParam NewParam(int codePage = 0)
{
    return TIBMemTableParam(TIBMemTableParamMode::pmSelect, codePage);
}

TEST(IBMemTableParamTest, NewParameterIsNullAndReadsAsZero)
{
    TIBMemTableParam p = NewParam();
    // A new parameter is null, yet every getter below answers with a zero or empty value instead
    // of raising.
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.AsInteger(), 0);
    EXPECT_EQ(p.AsDouble(), 0.0);
    EXPECT_EQ(p.AsString(), QString());
    EXPECT_TRUE(p.AsVariant().IsNull());
    EXPECT_EQ(p.SQLMode(), TIBMemTableParamModes(TIBMemTableParamMode::pmSelect));
}

// One row of the storage table: the setter to run, and the type code, Size and Scale the parameter
// must report afterwards.
struct StorageCase {
    const char *name;
    std::function<void(TIBMemTableParam &)> write;
    int sqlType;
    int size;
    int scale;
};

TEST(IBMemTableParamTest, EachWriterStoresItsTypeSizeAndScale)
{
    // Currency and int64 share one type code and differ only in scale, -4 against 0. A boolean and
    // a 16-bit variant both land on the 4-byte integer code, so narrow variants are widened. Text
    // size is the encoded byte count: "ABC" gives 3, and the two accented letters give 2 under
    // code page 0.
    const StorageCase cases[] = {
        {"currency", [](TIBMemTableParam &p) { p.SetAsCurrency(Currency::FromRaw(123456)); }, 580, 8, -4},
        {"date-time", [](TIBMemTableParam &p) { p.SetAsDateTime(TDateTime(45000.5)); }, 510, 8, 0},
        {"double", [](TIBMemTableParam &p) { p.SetAsDouble(2.5); }, 480, 8, 0},
        {"float", [](TIBMemTableParam &p) { p.SetAsFloat(2.5f); }, 482, 4, 0},
        {"int64", [](TIBMemTableParam &p) { p.SetAsInt64(7); }, 580, 8, 0},
        {"integer", [](TIBMemTableParam &p) { p.SetAsInteger(7); }, 496, 4, 0},
        {"long", [](TIBMemTableParam &p) { p.SetAsLong(7); }, 496, 4, 0},
        {"short", [](TIBMemTableParam &p) { p.SetAsShort(7); }, 500, 2, 0},
        {"text", [](TIBMemTableParam &p) { p.SetAsString(QStringLiteral("ABC")); }, 452, 3, 0},
        {"accented text", [](TIBMemTableParam &p) { p.SetAsString(QStringLiteral("őű")); }, 452, 2, 0},
        {"variant true", [](TIBMemTableParam &p) { p.SetAsVariant(true); }, 496, 4, 0},
        {"variant currency", [](TIBMemTableParam &p) { p.SetAsVariant(Currency::FromRaw(5)); }, 580, 8, -4},
        {"variant double", [](TIBMemTableParam &p) { p.SetAsVariant(1.5); }, 480, 8, 0},
        {"variant smallint", [](TIBMemTableParam &p) { p.SetAsVariant(std::int16_t(3)); }, 496, 4, 0},
        {"variant date", [](TIBMemTableParam &p) { p.SetAsVariant(TDateTime(1.0)); }, 510, 8, 0},
        {"variant int64", [](TIBMemTableParam &p) { p.SetAsVariant(std::int64_t(1) << 40); }, 580, 8, 0},
    };
    // A fresh parameter for each case keeps an earlier write from leaking into Size or Scale.
    for (const StorageCase &c : cases) {
        SCOPED_TRACE(c.name);
        TIBMemTableParam p = NewParam();
        c.write(p);
        EXPECT_FALSE(p.IsNull());
        EXPECT_EQ(p.SQLType(), c.sqlType);
        EXPECT_EQ(p.Size(), c.size);
        EXPECT_EQ(p.Scale(), c.scale);
    }
}

TEST(IBMemTableParamTest, TextIsEncodedInTheConnectionCodePage)
{
    // Under code page 65001 each of the two accented letters takes two bytes, so Size is 4, and
    // decoding gives back the same text.
    TIBMemTableParam utf8 = NewParam(65001);
    utf8.SetAsString(QStringLiteral("őű"));
    EXPECT_EQ(utf8.Size(), 4);
    EXPECT_EQ(utf8.AsString(), QStringLiteral("őű"));
    // Under code page 0 the nine-letter word stays at nine bytes, one per letter, and still reads
    // back unchanged.
    TIBMemTableParam ansi = NewParam(0);
    ansi.SetAsString(QStringLiteral("Árvíztűrő"));
    EXPECT_EQ(ansi.Size(), 9);
    EXPECT_EQ(ansi.AsString(), QStringLiteral("Árvíztűrő"));
}

TEST(IBMemTableParamTest, EmptyTextIsAnEmptyValueNotNull)
{
    TIBMemTableParam p = NewParam();
    p.SetAsString(QStringLiteral("ABC"));
    // Overwriting earlier text with an empty string leaves the parameter non-null with Size 0. Its
    // variant is an empty string, not Null.
    p.SetAsString(QString());
    EXPECT_FALSE(p.IsNull());
    EXPECT_EQ(p.Size(), 0);
    EXPECT_EQ(p.AsString(), QString());
    EXPECT_EQ(p.AsVariant(), Variant(QString()));
}

TEST(IBMemTableParamTest, CurrencyReadsBackInEveryForm)
{
    // Resets the format settings, so AsString and CurrToStr use the same decimal separator
    // whatever earlier tests changed.
    RestoreStartupFormatSettings();
    TIBMemTableParam p = NewParam();
    // Raw 123456 at scale -4 is 12.3456. AsDouble gives that value, AsInteger and AsInt64 drop the
    // fraction to 12, and the variant keeps the Currency type.
    p.SetAsCurrency(Currency::FromRaw(123456));
    EXPECT_EQ(p.AsVariant().VarType(), Variant::Type::Currency);
    EXPECT_EQ(p.AsVariant().AsCurrency(), Currency::FromRaw(123456));
    EXPECT_EQ(p.AsString(), CurrToStr(Currency::FromRaw(123456)));
    EXPECT_DOUBLE_EQ(p.AsDouble(), 12.3456);
    EXPECT_EQ(p.AsInteger(), 12);
    EXPECT_EQ(p.AsInt64(), 12);
}

TEST(IBMemTableParamTest, Int64ReadsBackUnchangedBeyond32Bits)
{
    TIBMemTableParam p = NewParam();
    p.SetAsInt64(7);
    EXPECT_EQ(p.AsInt64(), 7);
    EXPECT_EQ(p.AsString(), QStringLiteral("7"));
    EXPECT_EQ(p.AsVariant(), Variant(std::int64_t(7)));
    // This value lies outside 32-bit range, so any read passing through a 32-bit integer would
    // change it. The three reads below show it stays whole.
    const std::int64_t big = 5000000000LL;
    p.SetAsInt64(big);
    EXPECT_EQ(p.AsInt64(), big);
    EXPECT_EQ(p.AsVariant().AsInt64(), big);
    EXPECT_EQ(p.AsString(), QStringLiteral("5000000000"));
}

// One row of the conversion table: a writer, a reader that may assert on its own, and whether the
// read must throw.
struct ReadCase {
    const char *name;
    std::function<void(TIBMemTableParam &)> write;
    std::function<void(const TIBMemTableParam &)> read;
    bool fails;
};

TEST(IBMemTableParamTest, ConversionsThatDoNotExistRaise)
{
    // Makes a writer that stores the given UTF-8 text.
    const auto text = [](const char *t) {
        return [t](TIBMemTableParam &p) { p.SetAsString(QString::fromUtf8(t)); };
    };
    // Text converts to a number only when it parses, and dates and numbers never convert into one
    // another. A double too large for float is refused, while double to integer truncates toward
    // zero, so -2.9 gives -2. Integer 70000 read as short gives the same value as a static_cast to
    // int16_t, and a short reads back as a 32-bit variant.
    const ReadCase cases[] = {
        {"letters as integer", text("ABC"), [](const TIBMemTableParam &p) { p.AsInteger(); }, true},
        {"letters as double", text("ABC"), [](const TIBMemTableParam &p) { p.AsDouble(); }, true},
        {"letters as int64", text("ABC"), [](const TIBMemTableParam &p) { p.AsInt64(); }, true},
        {"letters as short", text("ABC"), [](const TIBMemTableParam &p) { p.AsShort(); }, true},
        {"letters as date", text("ABC"), [](const TIBMemTableParam &p) { p.AsDateTime(); }, true},
        {"digits as integer", text("42"), [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsInteger(), 42); }, false},
        {"digits as int64", text("5000000000"),
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsInt64(), 5000000000LL); }, false},
        {"date as integer", [](TIBMemTableParam &p) { p.SetAsDateTime(TDateTime(2.0)); },
         [](const TIBMemTableParam &p) { p.AsInteger(); }, true},
        {"date as double", [](TIBMemTableParam &p) { p.SetAsDateTime(TDateTime(2.0)); },
         [](const TIBMemTableParam &p) { p.AsDouble(); }, true},
        {"integer as date", [](TIBMemTableParam &p) { p.SetAsInteger(2); },
         [](const TIBMemTableParam &p) { p.AsDateTime(); }, true},
        {"double beyond float", [](TIBMemTableParam &p) { p.SetAsDouble(1e300); },
         [](const TIBMemTableParam &p) { p.AsFloat(); }, true},
        {"double as integer truncates", [](TIBMemTableParam &p) { p.SetAsDouble(-2.9); },
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsInteger(), -2); }, false},
        {"float as double", [](TIBMemTableParam &p) { p.SetAsFloat(0.5f); },
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsDouble(), 0.5); }, false},
        {"short as variant", [](TIBMemTableParam &p) { p.SetAsShort(-3); },
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsVariant(), Variant(std::int32_t(-3))); }, false},
        {"integer 70000 as short", [](TIBMemTableParam &p) { p.SetAsInteger(70000); },
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsShort(), static_cast<std::int16_t>(70000)); }, false},
        {"date-time as variant", [](TIBMemTableParam &p) { p.SetAsDateTime(TDateTime(45000.25)); },
         [](const TIBMemTableParam &p) { EXPECT_EQ(p.AsVariant(), Variant(TDateTime(45000.25))); }, false},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        TIBMemTableParam p = NewParam();
        c.write(p);
        // The cases that succeed make their own EXPECTs inside read.
        if (!c.fails) {
            c.read(p);
            continue;
        }
        // A failing read must raise EDatabaseError with exactly InvalidConversion. Any other
        // exception type escapes the loop and fails the test.
        try {
            c.read(p);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(InvalidConversion));
        }
    }
}

TEST(IBMemTableParamTest, AStoredValueSurvivesAFailedRead)
{
    TIBMemTableParam p = NewParam();
    p.SetAsString(QStringLiteral("ABC"));
    // The refused conversion leaves the stored text in place.
    EXPECT_THROW(p.AsInteger(), EDatabaseError);
    EXPECT_EQ(p.AsString(), QStringLiteral("ABC"));
}

TEST(IBMemTableParamTest, NullFlagDropsTheValueForGood)
{
    TIBMemTableParam p = NewParam();
    p.SetAsInteger(42);
    // Setting null throws the stored 42 away. Clearing the flag afterwards gives a non-null
    // parameter that reads 0, and writing an empty Variant makes it null again.
    p.SetIsNull(true);
    EXPECT_TRUE(p.IsNull());
    EXPECT_TRUE(p.AsVariant().IsNull());
    p.SetIsNull(false);
    EXPECT_FALSE(p.IsNull());
    EXPECT_EQ(p.AsInteger(), 0);
    p.SetAsVariant(Variant());
    EXPECT_TRUE(p.IsNull());
}

TEST(IBMemTableParamTest, ScaledIntegersRoundToTheirDecimals)
{
    TIBMemTableParam p = NewParam();
    p.SetAsCurrency(Currency::FromRaw(-1)); // -0.0001
    // With raw -1 at scale -4, AsDouble gives -0.0001 and AsInt64 gives 0. AsCurrency returns the
    // raw value unchanged.
    EXPECT_DOUBLE_EQ(p.AsDouble(), -0.0001);
    EXPECT_EQ(p.AsInt64(), 0);
    EXPECT_EQ(p.AsCurrency(), Currency::FromRaw(-1));
}

} // namespace
