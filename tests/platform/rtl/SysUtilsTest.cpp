#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace tp;

TEST(SysUtilsTest, StrToIntAcceptsWhatTheRunTimeLibraryAccepts)
{
    const std::pair<const char *, int> good[] = {
        {"12", 12}, {" 12", 12}, {"-7", -7}, {"+7", 7}, {"$FF", 255}, {"0x10", 16}, {"2147483647", 2147483647}};
    for (const auto &[text, value] : good) {
        int out = 0;
        EXPECT_TRUE(TryStrToInt(text, out)) << text;
        EXPECT_EQ(out, value) << text;
        EXPECT_EQ(StrToInt(text), value) << text;
    }
    const char *bad[] = {"", " ", "12 ", "1.5", "abc", "2147483648", "1 2", "-", "$"};
    for (const char *text : bad) {
        int out = 99;
        EXPECT_FALSE(TryStrToInt(text, out)) << text;
        EXPECT_EQ(out, 99) << text;
    }
    try {
        StrToInt("abc");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
}

TEST(SysUtilsTest, StrToFloatUsesTheDecimalSeparatorOfTheSettings)
{
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -2,25 "), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloat("1e3"), 1000.0);
    double out = 0;
    EXPECT_FALSE(TryStrToFloat("1.5", out));
    EXPECT_FALSE(TryStrToFloat("", out));
    EXPECT_FALSE(TryStrToFloat("1,5x", out));
    EXPECT_FALSE(TryStrToFloat("inf", out));
    EXPECT_THROW(StrToFloat("abc"), EConvertError);

    FormatSettings() = TFormatSettings::ForLocale(TFormatSettings::LocaleEnglishUS);
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_FALSE(TryStrToFloat("1,5", out));
    RestoreStartupFormatSettings();
}

TEST(SysUtilsTest, TrimAndIntToStr)
{
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(QString::fromUtf8("\u00A0x")), QString::fromUtf8("\u00A0x"));
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(SysUtilsTest, FloatToStrWritesFifteenDigitsWithTheDecimalSeparator)
{
    const std::pair<double, const char *> cases[] = {
        {0, "0"}, {1.5, "1,5"}, {-2.25, "-2,25"}, {100, "100"}, {0.1 + 0.2, "0,3"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1.5e20, "1,5E20"},
        {0.0001, "0,0001"}, {0.00001, "1E-5"}, {-1.25e-7, "-1,25E-7"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FloatToStr(value), QString::fromUtf8(text)) << value;
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(FloatToStr(1.5), "1.5");
    RestoreStartupFormatSettings();
}

TEST(SysUtilsTest, CurrToStrUsesTheDecimalSeparator)
{
    EXPECT_EQ(CurrToStr(Currency::FromScaled(1250, -2)), "12,5");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(-1, -4)), "-0,0001");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(3, 0)), "3");
}
