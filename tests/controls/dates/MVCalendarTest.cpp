/*
 * Checks the TMVCalendar grid widget through its public calls and simulated mouse, keyboard and
 * paint events. Row 0 holds the day names, and rows 1 to 6 hold the month's days from Monday. The
 * fixture shows one calendar sized to fixed cells and counts its OnChange calls. Start sets a date
 * and then zeroes that count, so each check sees only the events of the action under test. Most
 * cases compare the date, the current cell (Col, Row) and the text of cells.
 */
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Drops the calendar's date to a QDate so cases compare with plain dates.
QDate DateOf(const TMVCalendar &calendar)
{
    return calendar.CalendarDate().Date();
}

// A shown calendar of 7 columns 30 wide and 7 rows 20 high (frame included),
// counting its change events.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counts every change event; tests read Changes only after Start has zeroed it.
        Calendar.OnChange = [this] { ++Changes; };
        // The six extra pixels leave room for the grid lines between seven cells. When the client
        // area is the widget less its frame, this gives (216 − 6) / 7 = 30 for each column and
        // (146 − 6) / 7 = 20 for each row, by the rule CellsFollowTheClientSize checks.
        Calendar.resize(7 * 30 + 6 + 2 * Calendar.frameWidth(), 7 * 20 + 6 + 2 * Calendar.frameWidth());
        Calendar.show();
        // Mouse clicks and grab() need a window that is really on screen; the ASSERT stops the
        // test if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Calendar));
    }

    void Start(const QDate &date)
    {
        Calendar.SetCalendarDate(TDateTime::FromDate(date));
        // Any change event the date write raised is discarded, so the counts that follow belong to
        // the action under test.
        Changes = 0;
    }

    // A point in the middle of a cell, in widget coordinates.
    QPoint CellCentre(int col, int row) const
    {
        // CellRect is offset by the contents origin here, so it is taken as relative to the area
        // inside the frame; QTest needs widget coordinates.
        return Calendar.CellRect(col, row).center() + Calendar.contentsRect().topLeft();
    }

    TMVCalendar Calendar;
    int Changes = 0;
};

} // namespace

// Day 1 sits in row 1, in the column of its weekday, and later days fill the cells left to right.
// For August 2021, day 31 is cell 6 + 30 = 36, which is row 1 + 36 / 7 = 6, column 36 % 7 = 1.
TEST_F(CalendarTest, LaysMonthsOutFromMondayWithTheirDayNumbers)
{
    struct Case {
        QDate Month;
        int FirstCol;
        int LastDay, LastCol, LastRow;
    };
    const Case cases[] = {
        // Begins on a Monday: day 1 in the first cell; 28 days fill four rows.
        {QDate(2021, 2, 1), 0, 28, 6, 4},
        // Begins on a Sunday: day 1 on the last cell of row 1.
        {QDate(2021, 8, 1), 6, 31, 1, 6},
        // A leap February that begins on a Thursday.
        {QDate(2024, 2, 1), 3, 29, 3, 5},
    };
    for (const Case &c : cases) {
        Start(c.Month);
        EXPECT_EQ(Calendar.CellText(c.FirstCol, 1), "1") << c.Month.toString().toStdString();
        // The cell before day 1 and the cell after the last day must stay blank, so no days from
        // the neighbouring months are shown.
        if (c.FirstCol > 0) {
            EXPECT_EQ(Calendar.CellText(c.FirstCol - 1, 1), "");
        }
        EXPECT_EQ(Calendar.CellText(c.LastCol, c.LastRow), QString::number(c.LastDay));
        if (c.LastCol < 6) {
            EXPECT_EQ(Calendar.CellText(c.LastCol + 1, c.LastRow), "");
        }
        EXPECT_EQ(Calendar.DaysThisMonth(), c.LastDay);
    }
    // February 2021 fills rows 1 to 4 exactly, so rows 5 and 6 are empty.
    Start(QDate(2021, 2, 1));
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(Calendar.CellText(col, 5), "");
        EXPECT_EQ(Calendar.CellText(col, 6), "");
    }
    // The header takes names[1] for column 0 and wraps to names[0] for column 6, so the names list
    // starts one day before the grid's first column.
    const auto &names = FormatSettings().ShortDayNames;
    EXPECT_EQ(Calendar.CellText(0, 0), names[1]);
    EXPECT_EQ(Calendar.CellText(5, 0), names[6]);
    EXPECT_EQ(Calendar.CellText(6, 0), names[0]);
}

TEST_F(CalendarTest, TheDayIsTheCurrentCell)
{
    // 31 August 2021 is the cell traced above, column 1 of row 6.
    Start(QDate(2021, 8, 31));
    EXPECT_EQ(Calendar.Col(), 1);
    EXPECT_EQ(Calendar.Row(), 6);
    EXPECT_EQ(Calendar.CellText(Calendar.Col(), Calendar.Row()), "31");
    Start(QDate(2021, 2, 1));
    EXPECT_EQ(Calendar.Col(), 0);
    EXPECT_EQ(Calendar.Row(), 1);
}

// Each write either clamps the day to the new month's length or is ignored when the value is out
// of range. A write that changes the date raises one event and turns following today off.
TEST_F(CalendarTest, DateElementWritesAndTheirChangeEvents)
{
    struct Case {
        QDate From;
        int Element; // 1 year, 2 month, 3 day
        int Value;
        QDate To;
    };
    const Case cases[] = {
        {QDate(2021, 4, 15), 3, 31, QDate(2021, 4, 15)},  // no 31 April
        {QDate(2021, 4, 15), 3, 30, QDate(2021, 4, 30)},
        {QDate(2021, 3, 31), 2, 2, QDate(2021, 2, 28)},   // cut to the month's length
        {QDate(2020, 3, 31), 2, 2, QDate(2020, 2, 29)},
        {QDate(2021, 3, 31), 2, 13, QDate(2021, 3, 31)},
        {QDate(2021, 3, 31), 3, 0, QDate(2021, 3, 31)},
        {QDate(2021, 3, 31), 1, -4, QDate(2021, 3, 31)},
        {QDate(2021, 3, 31), 3, 31, QDate(2021, 3, 31)},  // unchanged: no event
        {QDate(2024, 2, 29), 1, 2023, QDate(2023, 2, 28)},
        {QDate(2021, 3, 31), 1, 1999, QDate(1999, 3, 31)},
        {QDate(2021, 3, 31), 1, 10000, QDate(2021, 3, 31)}, // no such date: ignored
    };
    for (const Case &c : cases) {
        // Start runs on both sides of SetUseCurrentDate(true). The second Start restores the
        // case's date after that call and zeroes the count, and it leaves the flag on, so each
        // case can see whether its own write clears the flag.
        Start(c.From);
        Calendar.SetUseCurrentDate(true);
        Start(c.From);
        switch (c.Element) {
        case 1: Calendar.SetYear(c.Value); break;
        case 2: Calendar.SetMonth(c.Value); break;
        default: Calendar.SetDay(c.Value); break;
        }
        // Refused writes and writes of the current value both count as unchanged: no event, and
        // the flag stays on.
        const bool changed = c.To != c.From;
        const std::string label = c.From.toString(Qt::ISODate).toStdString() + " element " + std::to_string(c.Element)
                                  + " := " + std::to_string(c.Value);
        EXPECT_EQ(DateOf(Calendar), c.To) << label;
        EXPECT_EQ(Changes, changed ? 1 : 0) << label;
        EXPECT_EQ(Calendar.UseCurrentDate(), !changed) << label;
        // The current cell moves with the date, so its text is the new day number.
        EXPECT_EQ(Calendar.CellText(Calendar.Col(), Calendar.Row()), QString::number(c.To.day())) << label;
    }
    Start(QDate(2021, 3, 31));
    EXPECT_EQ(Calendar.Year(), 2021);
    EXPECT_EQ(Calendar.Month(), 3);
    EXPECT_EQ(Calendar.Day(), 31);
}

// Step is a member-function pointer, so one table covers all four step calls. Year steps off 29
// February report two events; steps past year 9999 report none and keep the date.
TEST_F(CalendarTest, MonthAndYearSteps)
{
    struct Case {
        QDate From;
        void (TMVCalendar::*Step)();
        QDate To;
        int Events;
    };
    const Case cases[] = {
        {QDate(2021, 3, 31), &TMVCalendar::PrevMonth, QDate(2021, 2, 28), 1},
        {QDate(2020, 3, 31), &TMVCalendar::PrevMonth, QDate(2020, 2, 29), 1},
        {QDate(2021, 1, 31), &TMVCalendar::NextMonth, QDate(2021, 2, 28), 1},
        {QDate(2021, 12, 15), &TMVCalendar::NextMonth, QDate(2022, 1, 15), 1},
        {QDate(2021, 1, 10), &TMVCalendar::PrevMonth, QDate(2020, 12, 10), 1},
        {QDate(2024, 2, 29), &TMVCalendar::NextYear, QDate(2025, 2, 28), 2},
        {QDate(2024, 2, 29), &TMVCalendar::PrevYear, QDate(2023, 2, 28), 2},
        {QDate(2023, 6, 5), &TMVCalendar::NextYear, QDate(2024, 6, 5), 1},
        {QDate(9999, 12, 15), &TMVCalendar::NextMonth, QDate(9999, 12, 15), 0},
        {QDate(9999, 12, 15), &TMVCalendar::NextYear, QDate(9999, 12, 15), 0},
    };
    for (const Case &c : cases) {
        Start(c.From);
        (Calendar.*c.Step)();
        EXPECT_EQ(DateOf(Calendar), c.To) << c.From.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Changes, c.Events) << c.From.toString(Qt::ISODate).toStdString();
    }
}

TEST(CalendarTodayTest, FollowsTodayUntilADateElementIsSet)
{
    // The clock stub fixes "today"; the scope guard puts the default clock back whenever the test
    // leaves.
    SetClock([] { return QDateTime(QDate(2022, 5, 17), QTime(9, 0)); });
    const auto restore = qScopeGuard([] { SetClock({}); });
    // A fresh calendar, not the fixture's, so its first date comes from the stubbed clock.
    TMVCalendar calendar;
    int changes = 0;
    calendar.OnChange = [&] { ++changes; };
    EXPECT_TRUE(calendar.UseCurrentDate());
    EXPECT_EQ(DateOf(calendar), QDate(2022, 5, 17));

    // A month step keeps following today, so "today" has nothing to do.
    calendar.NextMonth();
    EXPECT_TRUE(calendar.UseCurrentDate());
    // The flag is already on, so the call keeps the stepped date of 17 June instead of going back
    // to today.
    calendar.SetUseCurrentDate(true);
    EXPECT_EQ(DateOf(calendar), QDate(2022, 6, 17));

    // Writing a date element turns following off.
    calendar.SetDay(3);
    EXPECT_FALSE(calendar.UseCurrentDate());
    changes = 0;
    // Turning following back on jumps to today, 17 May, without a change event, and moves the
    // current cell there.
    calendar.SetUseCurrentDate(true);
    EXPECT_EQ(DateOf(calendar), QDate(2022, 5, 17));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(calendar.CellText(calendar.Col(), calendar.Row()), "17");
}

// February 2021 starts in column 0, so day 20 is cell 19: row 1 + 19 / 7 = 3, column 5.
TEST_F(CalendarTest, ClicksAndArrowKeysSelectDays)
{
    Start(QDate(2021, 2, 10));
    int clicks = 0;
    Calendar.OnClick = [&] { ++clicks; };
    // 20 February 2021 is a Saturday in the third week.
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, CellCentre(5, 3));
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 20));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(clicks, 1);
    // A click sets the date the same way a date-element write does, so following today is turned
    // off.
    EXPECT_FALSE(Calendar.UseCurrentDate());

    // An empty cell and a title cell leave the date alone.
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, CellCentre(3, 6));
    // Cell (3, 6) has no day in February 2021, and row 0 holds names.
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 20));
    EXPECT_EQ(Changes, 1);

    // Key events go to the focused widget only.
    Calendar.setFocus();
    // Right moves one day (20 to 21), Up one week (21 to 14), and Home moves to the Monday of the
    // row (Sunday the 14th to the 8th). Together with the click, that makes four events.
    QTest::keyClick(&Calendar, Qt::Key_Right);
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 21));
    QTest::keyClick(&Calendar, Qt::Key_Up);
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 14));
    QTest::keyClick(&Calendar, Qt::Key_Home);
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 8));
    EXPECT_EQ(Changes, 4);

    // Down into the empty fifth row: the cell is refused, the date stays.
    Start(QDate(2021, 2, 22));
    QTest::keyClick(&Calendar, Qt::Key_Down);
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 22));
    // The refused move keeps the current cell on row 4, Monday the 22nd.
    EXPECT_EQ(Calendar.Row(), 4);
    EXPECT_EQ(Changes, 0);
}

// Only the left button double-clicks, and its second press makes no second
// click: press, release, double click, release.
TEST_F(CalendarTest, OnlyALeftDoubleClickIsADoubleClick)
{
    Start(QDate(2021, 2, 10));
    int clicks = 0;
    int doubleClicks = 0;
    Calendar.OnClick = [&] { ++clicks; };
    Calendar.OnDblClick = [&] { ++doubleClicks; };
    const struct {
        Qt::MouseButton button;
        int clicks;
        int doubleClicks;
    } cases[] = {{Qt::RightButton, 0, 0}, {Qt::MiddleButton, 0, 0}, {Qt::LeftButton, 1, 1}};
    for (const auto &c : cases) {
        clicks = doubleClicks = 0;
        // Cell (2, 2) is 10 February itself, so the clicks cannot change the date. Only the left
        // button reports a click, and the double click that follows adds no second one.
        QTest::mouseClick(&Calendar, c.button, {}, CellCentre(2, 2));
        QTest::mouseDClick(&Calendar, c.button, {}, CellCentre(2, 2));
        QTest::mouseRelease(&Calendar, c.button, {}, CellCentre(2, 2));
        EXPECT_EQ(clicks, c.clicks) << c.button;
        EXPECT_EQ(doubleClicks, c.doubleClicks) << c.button;
    }
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 10));
}

TEST_F(CalendarTest, ReadOnlyRefusesTheUserButNotTheCode)
{
    // Read-only blocks both the click on the 20th and the arrow key.
    Start(QDate(2021, 2, 10));
    Calendar.SetReadOnly(true);
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, CellCentre(5, 3));
    Calendar.setFocus();
    QTest::keyClick(&Calendar, Qt::Key_Right);
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 2, 10));
    EXPECT_EQ(Changes, 0);

    // Code can still write the date, and the current cell follows it: the 20th is at column 5, row
    // 3.
    Calendar.SetDay(20);
    EXPECT_EQ(Calendar.Col(), 5);
    EXPECT_EQ(Calendar.Row(), 3);
    // The month step keeps the day number, so 20 February becomes 20 March.
    Calendar.NextMonth();
    EXPECT_EQ(DateOf(Calendar), QDate(2021, 3, 20));
    EXPECT_EQ(Calendar.CellText(Calendar.Col(), Calendar.Row()), "20");
}

// Cell sizes are the client size minus one grid line between each pair of cells, split seven ways.
TEST_F(CalendarTest, CellsFollowTheClientSize)
{
    const int client = Calendar.ClientWidth();
    EXPECT_EQ(Calendar.DefaultColWidth(), (client - 6) / 7);
    EXPECT_EQ(Calendar.DefaultRowHeight(), (Calendar.ClientHeight() - 6) / 7);
    // At a line width of 2, the six lines take 12 pixels. For example, a 251-wide client gives
    // (251 − 12) / 7 = 34.
    Calendar.SetGridLineWidth(2);
    Calendar.resize(Calendar.width() + 35, Calendar.height() + 14);
    EXPECT_EQ(Calendar.DefaultColWidth(), (Calendar.ClientWidth() - 12) / 7);
    EXPECT_EQ(Calendar.DefaultRowHeight(), (Calendar.ClientHeight() - 12) / 7);
}

TEST_F(CalendarTest, PaintsTheSelectionAndWhatTheDrawHandlerSets)
{
    Start(QDate(2021, 2, 10));
    // The handler changes the brush for days 3 and 10 only; row > 0 keeps the name cells with the
    // same text out.
    Calendar.OnDrawCell = [this](int col, int row, const QRect &, TGridDrawState) {
        if (row > 0 && (Calendar.CellText(col, row) == "3" || Calendar.CellText(col, row) == "10"))
            Calendar.Canvas()->SetBrushColor(0x8080FF);
    };
    // grab() renders the widget into an image, so the pixels can be read without the screen.
    const QImage image = Calendar.grab().toImage();
    const auto corner = [&](int col, int row) {
        // In a 30×20 cell the centre is 15, 10 from the corner, so this point lies 3 pixels inside
        // the top-left corner, clear of the centred number.
        return QColorToColor(image.pixelColor(CellCentre(col, row) - QPoint(12, 7)));
    };
    // For the selected day, the selection colour wins over the brush the handler set.
    EXPECT_EQ(corner(2, 2), 0xA00000);           // 10 February: selected, over the handler's brush
    EXPECT_EQ(corner(2, 1), 0x8080FF);           // 3 February: the handler's brush
    // ColorToRGB turns the system colours into plain RGB, so they can be compared with the sampled
    // pixel.
    EXPECT_EQ(corner(3, 1), ColorToRGB(clWindow)); // 4 February: the grid's colour
    EXPECT_EQ(corner(3, 0), ColorToRGB(clBtnFace));

    // Bold numbers and names: weekdays blue, the weekend red.
    const auto hasInkOf = [&](int col, int row, QColor ink) {
        // Scans every pixel of the cell for an exact match of the ink colour.
        const QRect cell = Calendar.CellRect(col, row).translated(Calendar.contentsRect().topLeft());
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, y) == ink)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInkOf(0, 0, QColor(0, 0, 0xC0)));
    EXPECT_TRUE(hasInkOf(6, 0, QColor(0xC0, 0, 0)));
    // 2 February is a Tuesday and 6 February a Saturday, so one cell must have the weekday ink and
    // the other the weekend ink.
    EXPECT_TRUE(hasInkOf(1, 1, QColor(0, 0, 0xFF)));
    EXPECT_TRUE(hasInkOf(5, 1, QColor(0xFF, 0, 0)));
    // The weekday cell must not also carry the weekend colour.
    EXPECT_FALSE(hasInkOf(1, 1, QColor(0xFF, 0, 0)));
}
