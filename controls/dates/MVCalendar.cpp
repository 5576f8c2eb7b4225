/*
 * Shows FDate's month in a seven by seven grid. UpdateCalendar works out FMonthOffset from the
 * month's first weekday and FStartOfWeek, and moves the current cell to the day; CellText derives
 * every cell's text from that offset. Day, Month and Year go through SetDateElement, which checks
 * the value, encodes the date, stops following today, lays the month out and fires Change.
 * FUpdating lets UpdateCalendar move the selection even under ReadOnly.
 */
#include "tallyport/controls/dates/MVCalendar.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"

#include <QResizeEvent>
#include <QScopedValueRollback>

namespace tp {

TMVCalendar::TMVCalendar(QWidget *parent) : TCustomGrid(parent)
{
    SetColCount(7);
    SetRowCount(7);
    SetFixedCols(0);
    SetFixedRows(1);
    // The month always shows whole, without scroll bars.
    SetScrollBars(TScrollStyle::None);
    SetOptions(Options() | TGridOption::goDrawFocusSelected);
    FDate = Date();
    UpdateCalendar();
    SetRowHeights(0, 20);
}

void TMVCalendar::SetCalendarDate(TDateTime value)
{
    FDate = value;
    UpdateCalendar();
    Change();
}

QString TMVCalendar::CellText(int col, int row) const
{
    if (row == 0)
        return FormatSettings().ShortDayNames[static_cast<std::size_t>((col + FStartOfWeek) % 7)];
    // Day cells count on from the offset: with FMonthOffset -1, column 2 of row 1 is day 1 and
    // column 0 of row 2 is day 6.
    const int day = FMonthOffset + col + (row - 1) * 7;
    if (day < 1 || day > DaysThisMonth())
        return {};
    return QString::number(day);
}

void TMVCalendar::SetUseCurrentDate(bool value)
{
    if (value == FUseCurrentDate)
        return;
    FUseCurrentDate = value;
    if (value) {
        FDate = Date();
        UpdateCalendar();
    }
}

int TMVCalendar::DaysPerMonth(int year, int month) const
{
    return month == 2 ? (IsLeapYear(year) ? 29 : 28) : DaysInAMonth(year, month);
}

int TMVCalendar::DaysThisMonth() const
{
    return DaysPerMonth(Year(), Month());
}

bool TMVCalendar::IsLeapYear(int year) const
{
    return tp::IsLeapYear(year);
}

void TMVCalendar::UpdateCalendar()
{
    // Set while laying out so SelectCell accepts the move under ReadOnly; restored when the method
    // returns.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    int year = 0, month = 0, day = 0;
    DecodeDate(FDate, year, month, day);
    // 1 Sunday .. 7 Saturday.
    const int firstWeekday = QDate(year, month, 1).dayOfWeek() % 7 + 1;
    const int lead = (firstWeekday - FStartOfWeek + 7) % 7;
    // A month that begins on the last weekday starts on the last cell of row 1.
    FMonthOffset = lead == 0 ? -5 : 2 - lead;
    MoveCurrent((day - FMonthOffset) % 7, (day - FMonthOffset) / 7 + 1);
    update();
}

int TMVCalendar::GetDateElement(int index) const
{
    int year = 0, month = 0, day = 0;
    DecodeDate(FDate, year, month, day);
    switch (index) {
    case 1: return year;
    case 2: return month;
    case 3: return day;
    default: return -1;
    }
}

void TMVCalendar::SetDateElement(int index, int value)
{
    if (value < 1)
        return;
    int year = 0, month = 0, day = 0;
    DecodeDate(FDate, year, month, day);
    switch (index) {
    case 1:
        if (value == year)
            return;
        year = value;
        break;
    case 2:
        if (value > 12 || value == month)
            return;
        month = value;
        break;
    case 3:
        if (value > DaysThisMonth() || value == day)
            return;
        day = value;
        break;
    default: return;
    }
    TDateTime date;
    // A year past the calendar's range gives no date and is ignored like month 13.
    if (!TryEncodeDate(year, month, std::min(day, DaysPerMonth(year, month)), date))
        return;
    FDate = date;
    FUseCurrentDate = false;
    UpdateCalendar();
    Change();
}

void TMVCalendar::ChangeMonth(int delta)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(FDate, year, month, day);
    const QDate first(year, month, 1);
    // One back lands on the previous month's last day, one forward on the next month's 1st; the
    // old day is then cut, so 31 March 2024 goes back to 29 February.
    const QDate landed = delta < 0 ? first.addDays(delta) : first.addDays(DaysThisMonth() - 1 + delta);
    TDateTime date;
    if (!TryEncodeDate(landed.year(), landed.month(),
                       std::min(day, DaysPerMonth(landed.year(), landed.month())), date))
        return;
    SetCalendarDate(date);
}

void TMVCalendar::ChangeYear(int delta)
{
    // 29 February becomes 28 first, so the year change lands on a real date.
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() + delta);
}

void TMVCalendar::DrawCell(int col, int row, const QRect &rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(col, row, rect, state);
    TCanvas &canvas = *Canvas();
    QFont font = canvas.Font();
    font.setBold(true);
    canvas.SetFont(font);
    const bool weekend = col >= 5;
    if (row == 0)
        canvas.SetFontColor(weekend ? 0x0000C0 : 0xC00000);
    else
        canvas.SetFontColor(weekend ? 0x0000FF : 0xFF0000);
    if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
        canvas.SetBrushColor(0xA00000);
        canvas.SetFontColor(clInfoBk);
    }
    const QString text = CellText(col, row);
    canvas.TextRect(rect, rect.left() + (rect.width() - canvas.TextWidth(text)) / 2,
                    rect.top() + (rect.height() - canvas.TextHeight(text)) / 2, text);
}

bool TMVCalendar::SelectCell(int col, int row)
{
    if (!FUpdating && FReadOnly)
        return false;
    // Title cells and cells outside the month have no text and cannot be selected.
    return !CellText(col, row).isEmpty() && TCustomGrid::SelectCell(col, row);
}

void TMVCalendar::Click()
{
    TCustomGrid::Click();
    const QString text = CellText(Col(), Row());
    if (!text.isEmpty())
        SetDay(text.toInt());
}

void TMVCalendar::Change()
{
    if (OnChange)
        OnChange();
}

void TMVCalendar::resizeEvent(QResizeEvent *event)
{
    TCustomGrid::resizeEvent(event);
    // Seven columns share the width left after six grid lines: 220 wide with lines of 1 gives 30.
    SetDefaultColWidth((ClientWidth() - 6 * GridLineWidth()) / 7);
    SetDefaultRowHeight((ClientHeight() - 6 * GridLineWidth()) / 7);
}

} // namespace tp
