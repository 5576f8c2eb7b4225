/*
 * Tests the date helpers against the process-wide format settings and an injectable clock. It
 * covers formatting tokens under the Hungarian start-up settings and the US locale, strict date
 * and time encoding with its error messages, calendar helpers, and parsing of short dates whose
 * part order comes from ShortDateFormat. Tests may change the shared settings or the clock, and
 * the fixture puts both back so that nothing leaks into the next test.
 */
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class DateUtilsTest : public ::testing::Test {
protected:
    // Runs after every test, even a failing one, so a changed separator, format or locale never
    // reaches the next test.
    void TearDown() override
    {
        RestoreStartupFormatSettings();
        // An empty function returns Date and Now to the system clock.
        SetClock({});
    }
};

// Builds a value from local calendar parts; ms defaults to zero so most cases can leave it out.
TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return TDateTime::FromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}

struct FormatCase {
    const char *format;
    const char *expected;
};

} // namespace

TEST_F(DateUtilsTest, FormatDateTimeTokensWithHungarianSettings)
{
    // Friday, 9 February 2024, 08:05:03.007
    const TDateTime value = At(2024, 2, 9, 8, 5, 3, 7);
    // "mm" reads as minutes when the nearest token before it is an hour, so "hh mm" gives 05 but
    // "h dd mm" gives the month 02. Upper-case tokens work too, and a '/' becomes the date
    // separator '.'. "ddddd" and "dddddd" are the short and long date formats, and an empty format
    // behaves like "c".
    const FormatCase cases[] = {
        {"d", "9"},
        {"dd", "09"},
        {"ddd", "P"},
        {"dddd", "péntek"},
        {"m", "2"},
        {"mm", "02"},
        {"mmm", "febr."},
        {"mmmm", "február"},
        {"yy", "24"},
        {"yyyy", "2024"},
        {"yymmdd", "240209"},
        {"yyyy.mm.dd.", "2024.02.09."},
        {"YYYY/MM/DD", "2024.02.09"},
        {"h:m:s", "8:5:3"},
        {"hh:nn:ss", "08:05:03"},
        {"hh:mm", "08:05"},
        {"hh mm", "08 05"},
        {"h dd mm", "8 09 02"},
        {"z", "7"},
        {"zzz", "007"},
        {"'yyyy' yyyy", "yyyy 2024"},
        {"\"mm\"-mm", "mm-02"},
        {"ddddd", "2024. 02. 09."},
        {"dddddd", "2024. február 9."},
        {"t", "8:05"},
        {"tt", "8:05:03"},
        {"c", "2024. 02. 09. 8:05:03"},
        {"", "2024. 02. 09. 8:05:03"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), value), QString::fromUtf8(c.expected)) << c.format;
}

TEST_F(DateUtilsTest, FormatDateTimeTwelveHourClockAndOtherLocale)
{
    const TDateTime afternoon = At(2024, 2, 9, 14, 30, 0);
    const TDateTime midnight = At(2024, 2, 9, 0, 15, 0);
    // The am/pm marker keeps the case the format uses, and hour 0 shows as 12 on the twelve-hour
    // clock.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", afternoon), "2:30 pm");
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", midnight), "12:15 AM");
    EXPECT_EQ(FormatDateTime("hh a/p", afternoon), "02 p");
    // "AMPM" takes the locale's afternoon word instead of a fixed one.
    EXPECT_EQ(FormatDateTime("hh AMPM", afternoon), "02 du.");
    EXPECT_EQ(FormatDateTime("hh:nn", afternoon), "14:30");
    // A date alone has no time part in "c".
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 2, 9)), "2024. 02. 09.");

    // Replaces the whole settings object; TearDown restores the Hungarian start-up values.
    FormatSettings() = TFormatSettings::ForLocale(TFormatSettings::LocaleEnglishUS);
    EXPECT_EQ(FormatDateTime("dddd, mmmm d", afternoon), "Friday, February 9");
    EXPECT_EQ(FormatDateTime("ddddd", afternoon), "2/9/2024");
    EXPECT_EQ(FormatDateTime("t", afternoon), "2:30 PM");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", afternoon), "2024/02/09");
}

TEST_F(DateUtilsTest, ProgramDateFormatFollowsTheSettings)
{
    FormatSettings().ShortDateFormat = "yyyy.mm.dd.";
    FormatSettings().DateSeparator = u'-';
    // "ddddd" follows ShortDateFormat as set, while a '/' in an explicit format is replaced by
    // DateSeparator, giving 2024-12-31.
    EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2024, 12, 31)), "2024.12.31.");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", EncodeDate(2024, 12, 31)), "2024-12-31");
    // Restoring gives back the start-up values, not just the ones from before this test: Hungarian
    // format, '.' separator, a no-break space for thousands, and name arrays starting at January
    // and Sunday.
    RestoreStartupFormatSettings();
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy. MM. dd.");
    EXPECT_EQ(FormatSettings().DateSeparator, u'.');
    EXPECT_EQ(FormatSettings().ThousandSeparator, QChar(0x00A0));
    EXPECT_EQ(FormatSettings().LongMonthNames[0], "január");
    EXPECT_EQ(FormatSettings().LongDayNames[0], "vasárnap");
}

TEST_F(DateUtilsTest, EncodeDateRefusesImpossibleDates)
{
    // The bad dates cover 30 February, 29 February in a non-leap year including 1900, month and
    // day 0 or past the end, and the years 0 and 10000.
    const int bad[][3] = {{2024, 2, 30}, {2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                          {2024, 1, 0},  {2024, 4, 31}, {0, 1, 1},     {10000, 1, 1}};
    for (const auto &d : bad) {
        TDateTime out;
        // The Try form reports failure by its return value; EncodeDate raises EConvertError with a
        // fixed message for the same input.
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], out)) << d[0] << "-" << d[1] << "-" << d[2];
        try {
            EncodeDate(d[0], d[1], d[2]);
            ADD_FAILURE() << "no error for " << d[0] << "-" << d[1] << "-" << d[2];
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // Whole days are counted from 1899-12-30, which itself encodes as 0.
    EXPECT_EQ(EncodeDate(2024, 2, 29).Value(), 45351.0);
    EXPECT_EQ(EncodeDate(2000, 2, 29).Date(), QDate(2000, 2, 29));
    EXPECT_EQ(EncodeDate(1899, 12, 30).Value(), 0.0);
}

TEST_F(DateUtilsTest, CalendarHelpers)
{
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInAMonth(2024, 4), 30);
    EXPECT_EQ(DaysInAMonth(2024, 12), 31);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));

    int y = 0, m = 0, d = 0;
    // DecodeDate ignores the time part, so one second before midnight still gives 1 March.
    DecodeDate(At(2024, 3, 1, 23, 59, 59), y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 1);
}

TEST_F(DateUtilsTest, InjectedClockDrivesDateAndNow)
{
    // The injected function answers both Date and Now; Date keeps only the day.
    SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(FormatDateTime("yyyy.mm.dd. hh:nn", Now()), "2024.03.15. 10:30");
    // The previous month's last day, as the main window proposes it.
    EXPECT_EQ(FormatDateTime("yyyy.mm.dd.", TDateTime(EncodeDate(2024, 3, 1).Value() - 1)), "2024.02.29.");

    SetClock({});
    EXPECT_EQ(Date().Date(), QDate::currentDate());
}

TEST_F(DateUtilsTest, EncodeTimeBuildsTheDayFraction)
{
    // A time is the fraction of a day, so noon is 0.5. Each part must be in range: hours 0 to 23,
    // minutes and seconds 0 to 59, milliseconds 0 to 999.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0).Value(), 0.5);
    EXPECT_EQ(EncodeTime(23, 59, 59, 999).Time(), QTime(23, 59, 59, 999));
    const int bad[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto &t : bad) {
        TDateTime out;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], out)) << t[0] << ":" << t[1] << ":" << t[2];
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

TEST_F(DateUtilsTest, StrToDateFollowsTheShortFormatOrder)
{
    // The clock fixes the current year at 2026, which fills in a missing year and decides the
    // century of two-digit years.
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
    struct Case {
        const char *format;
        char separator;
        int window;
        const char *text;
        QDate expected; // null: refused
    };
    // Surrounding spaces and one trailing separator are accepted. Extra parts, a second trailing
    // separator, another separator character, stray text, a five-digit year or a year alone are
    // refused. With window 50 and year 2026, "80" becomes 1980 and "20" becomes 2020; with window
    // 0, "80" becomes 2080.
    const Case cases[] = {
        // Hungarian start-up format: year, month, day.
        {"yyyy. MM. dd.", '.', 50, "2020.11.06", QDate(2020, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, "2020. 11. 06.", QDate(2020, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, " 2020.11.06. ", QDate(2020, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, "11.06", QDate(2026, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, "11.06.", QDate(2026, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, "20.11.06", QDate(2020, 11, 6)},
        {"yyyy. MM. dd.", '.', 50, "80.1.2", QDate(1980, 1, 2)},
        {"yyyy. MM. dd.", '.', 0, "80.1.2", QDate(2080, 1, 2)},
        {"yyyy. MM. dd.", '.', 50, "2020.13.01", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020.02.30", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020.11.06.1", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020.11.06..", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020/11/06", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020.11.06x", QDate()},
        {"yyyy. MM. dd.", '.', 50, "20201.1.6", QDate()},
        {"yyyy. MM. dd.", '.', 50, "2020", QDate()},
        {"yyyy. MM. dd.", '.', 50, "", QDate()},
        // The program's work format.
        {"yyyy/MM/dd/", '.', 50, "2020.11.06.", QDate(2020, 11, 6)},
        // Month first and day first.
        {"M/d/yyyy", '/', 50, "2/9/2024", QDate(2024, 2, 9)},
        {"M/d/yyyy", '/', 50, "2/9", QDate(2026, 2, 9)},
        {"M/d/yy", '/', 50, "2/9/99", QDate(1999, 2, 9)},
        {"dd.MM.yyyy", '.', 50, "09.02.2024", QDate(2024, 2, 9)},
        {"dd.MM.yyyy", '.', 50, "9.2", QDate(2026, 2, 9)},
        {"dd.MM.yyyy", '.', 50, "31.4.2024", QDate()},
    };
    for (const Case &c : cases) {
        TFormatSettings &fs = FormatSettings();
        fs.ShortDateFormat = QString::fromUtf8(c.format);
        fs.DateSeparator = QLatin1Char(c.separator);
        fs.TwoDigitYearCenturyWindow = c.window;
        const QString text = QString::fromUtf8(c.text);
        TDateTime value;
        // Each case is checked both ways. When TryStrToDate succeeds, StrToDate must give the same
        // value; when it fails, StrToDate's error must quote the text as given.
        const bool ok = TryStrToDate(text, value);
        EXPECT_EQ(ok, c.expected.isValid()) << c.format << " " << c.text;
        if (ok) {
            EXPECT_EQ(value.Date(), c.expected) << c.format << " " << c.text;
            EXPECT_EQ(StrToDate(text), value);
        } else {
            try {
                StrToDate(text);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const EConvertError &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(text));
            }
        }
    }
}
