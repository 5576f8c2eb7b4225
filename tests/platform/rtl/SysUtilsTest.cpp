#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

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
