/*
 * Tests conversion and formatting helpers that read the process-wide format settings. Those
 * settings start with Hungarian values: ',' as the decimal separator and a no-break space for
 * thousands. Tests that change them call RestoreStartupFormatSettings at the end, and a fixture
 * saves and restores the shared Boolean word arrays. Parsing, trimming, Hungarian comparison,
 * float and Currency output, printf-style Format and MulDiv rounding are checked case by case.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/SysUtils.h"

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
        EXPECT_EQ(StrToIntDef(text, -1), value) << text;
    }
    // Refused: empty or blank text, trailing or inner spaces, fractions, words, 2147483648, and a
    // bare sign or "$". The out value is left untouched on failure.
    const char *bad[] = {"", " ", "12 ", "1.5", "abc", "2147483648", "1 2", "-", "$"};
    for (const char *text : bad) {
        int out = 99;
        EXPECT_FALSE(TryStrToInt(text, out)) << text;
        EXPECT_EQ(out, 99) << text;
        EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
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
    // The start-up decimal separator is ',', and spaces around the number and an exponent are
    // allowed.
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -2,25 "), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloat("1e3"), 1000.0);
    double out = 0;
    // '.' is not the separator here, and words such as "inf" are refused.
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
    // Trim removes tabs, spaces and line breaks from both ends but keeps the no-break space
    // U+00A0.
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(QString::fromUtf8("\u00A0x")), QString::fromUtf8("\u00A0x"));
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(SysUtilsTest, AnsiCompareTextOrdersAsHungarianWithoutRegardToCase)
{
    struct Case {
        const char *A;
        const char *B;
        int Sign;
    };
    // Accented vowels sort with their base letters regardless of case: "alap" follows "ÁFA"
    // because 'l' follows 'f', and "kettő" equals "KETTŐ".
    const Case cases[] = {
        {"ÁFA", "BÉR", -1}, {"alap", "ÁFA", 1}, {"árak", "ALFA", 1}, {"ÉVES", "zeta", -1},
        {"kettő", "KETTŐ", 0}, {"Egy", "egy", 0}, {"b", "A", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.A) + " " + c.B);
        const int order = AnsiCompareText(QString::fromUtf8(c.A), QString::fromUtf8(c.B));
        // Only the sign of the result is specified, so it is reduced to -1, 0 or 1.
        EXPECT_EQ((order > 0) - (order < 0), c.Sign);
    }
}

TEST(SysUtilsTest, FloatToStrWritesFifteenDigitsWithTheDecimalSeparator)
{
    // Fifteen significant digits hide the binary error in 0.1 + 0.2. Exponent form starts at 1E15
    // and below 0.0001, and the mantissa uses the settings' decimal separator.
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

TEST(SysUtilsTest, FormatFloatByDisplayFormat)
{
    // Hungarian separators: "," decimal point, no-break space thousands.
    struct Case { const char *format; double value; const char *text; } cases[] = {
        {"#,##0.00", 1234567.891, "1\u00A0234\u00A0567,89"},
        {"#,##0.00", -1234.5, "-1\u00A0234,50"},
        {"#,##0.00", 0.004, "0,00"},
        {"#,##0.00", -0.004, "0,00"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2, "2"},
        {"0.##", 2.999, "3"},
        {"#.##", 0.5, ",5"},
        {"000", 7.4, "007"},
        {"#,##0 \"Ft\"", -1500, "-1\u00A0500 Ft"},
        {"#,##0 Ft", 1500, "1\u00A0500 Ft"},
        {"0.00;(0.00)", -3.456, "(3,46)"},
        {"0.00;(0.00)", 3.456, "3,46"},
        {"0.00;-0.00;\"nulla\"", 0.001, "nulla"},
        {"0.00;-0.00;\"nulla\"", -0.5, "-0,50"},
        {"0.00;;\"nulla\"", -0.5, "-0,50"},
        {"\"a;b\" 0", 4, "a;b 4"},
        {"", 1.5, "1,5"},
    };
    // Sections split at ';' give positive, negative and zero formats. The zero section applies
    // when the value rounds to zero, as 0.001 does at two decimals. An empty negative section
    // falls back to the positive one with a minus sign, and a negative value that rounds to 0,00
    // loses its sign. '0' forces a digit, '#' prints one only when needed, and quoted or
    // unrecognised text is copied, a quoted ';' included.
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format << " " << c.value;
    FormatSettings().DecimalSeparator = u'.';
    FormatSettings().ThousandSeparator = u',';
    // With '.' and ',' set, the same pattern gives US-style grouping.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), "1,234.50");
    RestoreStartupFormatSettings();
}

TEST(SysUtilsTest, CurrToStrUsesTheDecimalSeparator)
{
    // Trailing zeros are dropped, so 12.50 prints as "12,5", while scale -4 keeps four decimals.
    EXPECT_EQ(CurrToStr(Currency::FromScaled(1250, -2)), "12,5");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(-1, -4)), "-0,0001");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(3, 0)), "3");
}

namespace {

// Keeps the process-wide Boolean words as a test found them.
class BoolWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FTrue = TrueBoolStrs();
        FFalse = FalseBoolStrs();
    }
    void TearDown() override
    {
        TrueBoolStrs() = FTrue;
        FalseBoolStrs() = FFalse;
        RestoreStartupFormatSettings();
    }

private:
    std::vector<QString> FTrue;
    std::vector<QString> FFalse;
};

} // namespace

TEST_F(BoolWordsTest, NumbersByValueWordsByTheArrays)
{
    TrueBoolStrs().clear();
    FalseBoolStrs().clear();
    struct Case {
        const char *text;
        int expected; // -1: refused
    };
    // With empty arrays, numbers read by value: zero is false, and every other number, "-1" and
    // "1,5" included, is true. Words match the arrays regardless of case, while a leading space or
    // an unknown word is refused.
    const Case cases[] = {{"true", 1}, {"FALSE", 0}, {"0", 0}, {"2", 1}, {"-1", 1}, {"0,0", 0},
                          {"1,5", 1}, {"yes", -1}, {"", -1}, {" true", -1}};
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        bool value = false;
        EXPECT_EQ(TryStrToBool(text, value), c.expected >= 0) << c.text;
        if (c.expected >= 0) {
            EXPECT_EQ(value, c.expected == 1) << c.text;
            EXPECT_EQ(StrToBool(text), c.expected == 1) << c.text;
        } else {
            EXPECT_TRUE(StrToBoolDef(text, true)) << c.text;
            EXPECT_FALSE(StrToBoolDef(text, false)) << c.text;
            try {
                StrToBool(text);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const EConvertError &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid boolean value").arg(text));
            }
        }
    }
    // The conversion filled the default pair.
    EXPECT_EQ(TrueBoolStrs(), std::vector<QString>{"True"});
    EXPECT_EQ(FalseBoolStrs(), std::vector<QString>{"False"});
}

TEST_F(BoolWordsTest, FreeSlotsMatchNothingAndTrueWordsComeFirst)
{
    TrueBoolStrs() = {"True", "", "Y"};
    FalseBoolStrs() = {"False", "", "Y"};
    bool value = true;
    // Empty entries never match, not even an empty string. "Y" is in both arrays and reads as true
    // because the true words are searched first.
    EXPECT_FALSE(TryStrToBool(QString(), value));
    EXPECT_TRUE(StrToBool(QStringLiteral("y")));
}

TEST(SysUtilsTest, FormatFollowsTheRunTimeLibrary)
{
    struct Case {
        const char *format;
        std::initializer_list<Variant> args;
        const char *expected;
    };
    // A '%d' precision pads with zeros after the minus sign. '%x' writes upper case and shows a
    // negative int as 32 bits or an int64 as 64 bits. '%f' defaults to two decimals and rounds 2.5
    // to 3. "%1:s" picks argument 1 and the next plain "%s" continues after it, giving "b a b".
    const Case cases[] = {
        {"List index out of bounds (%d)", {7}, "List index out of bounds (7)"},
        {"%s=%s", {"a", "b"}, "a=b"},
        {"[%5s][%-5s][%.2s]", {"ab", "ab", "abc"}, "[   ab][ab   ][ab]"},
        {"%d %3d %.3d %-4d|", {-5, 7, 7, 12}, "-5   7 007 12  |"},
        {"%.3d", {-7}, "-007"},
        {"%x %4x %.4x", {255, 10, 255}, "FF    A 00FF"},
        {"%x %u", {-1, -1}, "FFFFFFFF 4294967295"},
        {"%x", {Variant(std::int64_t(-1))}, "FFFFFFFFFFFFFFFF"},
        {"%f %.0f %.3f %8.1f", {1.5, 2.5, -0.25, 3.14159}, "1,50 3 -0,250      3,1"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
        {"100%% %s", {"x"}, "100% x"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args).toStdString(), c.expected) << c.format;

    FormatSettings().DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(Format("%.2f", {1.005e3}), "1005.00");
    RestoreStartupFormatSettings();

    struct Bad {
        const char *format;
        std::initializer_list<Variant> args;
        const char *message;
    };
    // A type mismatch, an unknown letter or a lone '%' gives the invalid-format message, while too
    // few arguments gives the no-argument message; both quote the format.
    const Bad bad[] = {
        {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"%", {1}, "Format '%' invalid or incompatible with argument"},
        {"%s %s", {"a"}, "No argument for format '%s %s'"},
    };
    for (const Bad &b : bad) {
        try {
            Format(QString::fromUtf8(b.format), b.args);
            ADD_FAILURE() << "no error for " << b.format;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message().toStdString(), b.message);
        }
    }
}

TEST(SysUtilsTest, MulDivRoundsHalvesAwayFromZeroAsTheSystemDoes)
{
    struct Case {
        int number, numerator, denominator, result;
    };
    // Halves round away from zero: 9*144/96 = 13.5 gives 14, -3/2 gives -2, and 29*120/96 = 36.25
    // gives 36. A zero denominator or a result outside int, such as 65536*65536, gives -1.
    // 100000*100000/10 still comes out right although the product exceeds int.
    const Case cases[] = {
        {29, 120, 96, 36},   {40, 120, 96, 50},   {9, 144, 96, 14},   {1, 1, 2, 1},
        {3, 1, 2, 2},        {5, 1, 2, 3},        {-1, 1, 2, -1},     {-3, 1, 2, -2},
        {1, -1, 2, -1},      {1, 1, -2, -1},      {-1, -1, 2, 1},     {-5, 1, -2, 3},
        {1, 1, 3, 0},        {2, 1, 3, 1},        {0, -5, 7, 0},      {7, 0, 3, 0},
        {1, 1, 0, -1},       {65536, 65536, 1, -1}, {-65536, 65536, 1, -1},
        {2147483647, 2, 2, 2147483647},           {100000, 100000, 10, 1000000000}};
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}
