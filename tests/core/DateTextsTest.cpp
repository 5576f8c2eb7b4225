/*
 * Checks the date and time text routines: time-text validation and conversion, days per month,
 * month names with an optional translated month list, and date validation under the work format.
 * The fixture puts back the start-up format settings and the date setting before and after each
 * test, so a test may change either freely.
 */
#include "tallyport/core/DateTexts.h"
#include "tallyport/core/GlobalLists.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class DateTextsTest : public ::testing::Test {
protected:
    // The program's start-up state: the global date setting built from the Hungarian locale.
    void SetUp() override
    {
        RestoreStartupFormatSettings();
        // The date setting is reset before DateSetting() is called, so that call builds it anew
        // from the format settings just restored.
        ResetDateSetting();
        DateSetting();
    }
    void TearDown() override
    {
        // Drops the month list so that a list built by BuildMonthList cannot change month names in
        // later tests.
        GlobalMonthList().reset();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }
};

void BuildMonthList(const QStringList &names)
{
    // Replaces any earlier list and numbers the entries from 1, e.g. {"January"} gives the single
    // line "1=January".
    GlobalMonthList() = std::make_unique<TStringList>();
    for (int i = 0; i < names.size(); ++i)
        GlobalMonthList()->Add(QStringLiteral("%1=%2").arg(i + 1).arg(names.at(i)));
}

} // namespace

TEST_F(DateTextsTest, TimeTexts)
{
    struct Case {
        const char *text;
        bool valid;
        const char *value; // what TimeTextToValue gives, "" for -1
    };
    // Hours must have two digits ("8:30" fails), and so must minutes and seconds. " 08:30 " is not
    // valid text, yet TimeTextToValue still converts it to 08:30:00.
    const Case cases[] = {
        {"23:59:59", true, "23:59:59"}, {"00:00", true, "00:00:00"},  {"19:59", true, "19:59:00"},
        {"20:00:00", true, "20:00:00"}, {"24:00", false, ""},          {"23:60", false, ""},
        {"23:59:60", false, ""},        {"8:30", false, ""},           {" 08:30 ", false, "08:30:00"},
        {"08:30:5", false, ""},         {"0a:00", false, ""},          {"12-30", false, ""},
        {"", false, ""},                {"12:30:00x", false, ""},      {"30:00", false, ""},
        {"12:3", false, ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsValidTimeText(text), c.valid) << c.text;
        const TDateTime value = TimeTextToValue(text);
        if (*c.value) {
            EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), value).toStdString(), c.value) << c.text;
            // A time alone is a fraction of a day, so its value stays below 1.0.
            EXPECT_LT(value.Value(), 1.0) << c.text;
        } else {
            // -1 is the value for text that does not convert.
            EXPECT_EQ(value.Value(), -1.0) << c.text;
        }
    }
    const TDateTime time = EncodeTime(8, 30, 45, 0);
    // With false the seconds are left out: 08:30:45 gives "08:30".
    EXPECT_EQ(TimeToText(false, time), "08:30");
    EXPECT_EQ(TimeToText(true, time), "08:30:45");
}

TEST_F(DateTextsTest, DaysOfMonth)
{
    // 1900 is not a leap year while 2000 is (century rule). Any month outside 1..12 gives 0.
    const int cases[][3] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2023, 4, 30},
                            {2023, 1, 31}, {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0}, {2023, -5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(DaysOfMonth(c[0], c[1]), c[2]) << c[0] << "-" << c[1];
}

TEST_F(DateTextsTest, MonthNames)
{
    EXPECT_EQ(GetMonthName(1), "január");
    EXPECT_EQ(GetMonthName(12), "december");
    EXPECT_EQ(GetMonthName(0), "");
    EXPECT_EQ(GetMonthName(13), "");

    // Built without translations: the names are empty, so the built-in ones stand.
    BuildMonthList(QStringList(12, QString()));
    EXPECT_EQ(GetMonthName(1), "január");
    EXPECT_EQ(GetMonthName(12), "december");

    BuildMonthList({"January", "February", "March"});
    EXPECT_EQ(GetMonthName(1), "January");
    EXPECT_EQ(GetMonthName(3), "March");
    // A list that is too short falls back per month: month 4 is missing from the three names, so
    // the built-in name is used.
    EXPECT_EQ(GetMonthName(4), "április") << "a list too short for the month";
    EXPECT_EQ(GetMonthName(13), "");
}

TEST_F(DateTextsTest, DateTextsInTheWorkFormat)
{
    // The exporter's own format is replaced by the work format before checking.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    FormatSettings().DateSeparator = QLatin1Char('-');
    struct Case {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"2020.11.06.", true},  {"2020.11.06", false}, {"2020.13.06.", false}, {"2020.02.30.", false},
        {"2024.02.29.", true},  {"", false},           {"2020-11-06.", false}, {"2020.11.06.1", false},
        {" 2020.11.06", true},  {"20.11.06.   ", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidDateText(QString::fromUtf8(c.text)), c.valid) << c.text;
    // Afterwards the settings hold the work format: '/' placeholders in the pattern with '.' as
    // the separator.
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/MM/dd/");
    EXPECT_EQ(FormatSettings().DateSeparator, u'.');
}
