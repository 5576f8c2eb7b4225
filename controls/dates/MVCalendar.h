#pragma once

#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/ui/grids/CustomGrid.h"

#include <functional>

namespace tp {

// One month as a grid of seven columns, Monday first: a title row of short
// weekday names and six rows of day numbers. The calendar holds one date,
// whose day is the current cell; a click on a day selects it. The date moves
// by its elements (Day, Month, Year), by months and by years; every change
// made through them or through CalendarDate fires OnChange. Until a date
// element is set the date follows today (UseCurrentDate).
class TMVCalendar : public TCustomGrid {
    Q_OBJECT
public:
    // Called at the start of every cell's painting: the handler may set the
    // canvas brush, over which the calendar writes the cell's text.
    using TDrawCellEvent = std::function<void(int col, int row, const QRect &rect, TGridDrawState state)>;

    explicit TMVCalendar(QWidget *parent = nullptr);

    TDateTime CalendarDate() const { return FDate; }
    void SetCalendarDate(TDateTime value);
    // The weekday name of a title cell, the day number of a day cell, or an
    // empty text for a cell outside the month.
    QString CellText(int col, int row) const;

    int Day() const { return GetDateElement(3); }
    void SetDay(int value) { SetDateElement(3, value); }
    int Month() const { return GetDateElement(2); }
    void SetMonth(int value) { SetDateElement(2, value); }
    int Year() const { return GetDateElement(1); }
    void SetYear(int value) { SetDateElement(1, value); }
    // The user cannot select days; code still moves the date.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool value);

    void PrevMonth() { ChangeMonth(-1); }
    void NextMonth() { ChangeMonth(1); }
    void PrevYear() { ChangeYear(-1); }
    void NextYear() { ChangeYear(1); }

    virtual int DaysPerMonth(int year, int month) const;
    virtual int DaysThisMonth() const;
    virtual bool IsLeapYear(int year) const;
    // Lays the month out again after the date changed and selects its day.
    virtual void UpdateCalendar();

    std::function<void()> OnChange;
    TDrawCellEvent OnDrawCell;

protected:
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void Click() override;
    virtual void Change();
    void resizeEvent(QResizeEvent *event) override;

private:
    // 1 year, 2 month, 3 day.
    int GetDateElement(int index) const;
    void SetDateElement(int index, int value);
    void ChangeMonth(int delta);
    void ChangeYear(int delta);

    TDateTime FDate;
    // The day number that column 0 of row 1 stands for.
    int FMonthOffset = 0;
    // 0 Sunday .. 6 Saturday.
    int FStartOfWeek = 1;
    bool FReadOnly = false;
    bool FUpdating = false;
    bool FUseCurrentDate = true;
};

} // namespace tp
