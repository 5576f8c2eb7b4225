/*
 * Checks the value types shared across the code: TDateTime as a day count with a time fraction,
 * Currency with four fixed decimals, Variant conversions between its kinds, and conversion to and
 * from the single-byte Windows-1250 code page.
 */
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/Currency.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/Variant.h"

#include <gtest/gtest.h>

using namespace tp;

TEST(DateTime, CountsDaysFrom1899December30)
{
    EXPECT_EQ(TDateTime::FromDate(QDate(1899, 12, 30)).Value(), 0);
    EXPECT_EQ(TDateTime::FromDate(QDate(2024, 2, 29)).Value(), 45351);
    TDateTime noon = TDateTime::FromDateTime(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(noon.Value(), 45351.5);
    EXPECT_EQ(noon.Date(), QDate(2024, 2, 29));
    EXPECT_EQ(noon.Time(), QTime(12, 0));
    // Before the epoch the fraction still counts forward from midnight.
    TDateTime before(-1.25);
    EXPECT_EQ(before.Date(), QDate(1899, 12, 29));
    EXPECT_EQ(before.Time(), QTime(6, 0));
}

TEST(Currency, ScalesAndPrints)
{
    struct Case { std::int64_t value; int scale; QString text; } cases[] = {
        {123450, -2, "1234.5"}, {-5, -4, "-0.0005"}, {7, 0, "7"}, {123456, -6, "0.1235"}, {-123455, -5, "-1.2346"},
    };
    // Values keep four decimals, rounding halves away from zero: 0.123456 gives 0.1235 and
    // -1.23455 gives -1.2346. ToString drops trailing zeros and writes '.'.
    for (const auto &c : cases)
        EXPECT_EQ(Currency::FromScaled(c.value, c.scale).ToString(), c.text) << c.value << " " << c.scale;
    // Raw holds the value times 10000.
    EXPECT_EQ(Currency::FromDouble(0.5).Raw(), 5000);
}

TEST(Variant, ConvertsBetweenTypes)
{
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_EQ(Variant(" 42 ").AsInteger(), 42);
    // Floats round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Variant(2.5).AsInt64(), 2);
    EXPECT_EQ(Variant(3.5).AsInt64(), 4);
    EXPECT_EQ(Variant(Currency::FromRaw(12345)).AsString(), "1.2345");
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(std::int16_t(7)), Variant(7.0));
    EXPECT_FALSE(Variant::Null() == Variant(""));
    EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(Variant::Null().AsInteger(), EConvertError);
    EXPECT_EQ(Variant("2024-02-29").AsDateTime().Value(), 45351);
}

TEST(Cp1250, RoundTripsHungarianAndSubstitutes)
{
    QString text = QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ");
    QByteArray bytes = ToCp1250(text);
    // One byte per character, since every character here is in the code page.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
    EXPECT_EQ(FromCp1250(bytes), text);
    // Characters outside the code page become '?', one per character, even for the emoji's
    // surrogate pair.
    EXPECT_EQ(ToCp1250(QStringLiteral("a€b→c😀d")), QByteArray("a\x80" "b?c?d"));
}
