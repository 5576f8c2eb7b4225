#pragma once

#include "tallyport/controls/dates/DatePickerLink.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace tp {

class TLabel;
class TMVCalendar;
class TMVNavButton;
class TMVNTButton;
class TSpeedButton;

// The holidays the date picker colours: one line per holiday day, the day
// number (whole days since the date origin) as decimal text, in ascending
// order; a line's object is non-zero for a highlighted holiday. The host
// fills it; absent until it does.
std::unique_ptr<TStringList> &HolidayList();

// The brush of a day cell: the highlighted or the ordinary holiday colour
// for a day of the holiday list, the info background for any other day.
// Only the application "FRO" colours holidays, and only with a list that has
// lines; otherwise, or for a list that cannot be searched, no colour.
std::optional<TColor> HolidayCellColor(TDateTime day, const QString &systemCode, const TStringList *holidays);

// The date with the day kept where the month allows it, else the month's last day.
TDateTime DateWithDayKept(int year, int month, int day);

// The small modal calendar in which the user picks a date: year and month
// buttons, the day grid, arrows for months and years, today, OK and Cancel.
// The opener sets StartDate (and the position), shows it modally and reads
// the calendar's date on OK. A framework window: the base form's keys come
// before the picker's own.
class TDatumDlg : public TMVForm {
    Q_OBJECT
public:
    explicit TDatumDlg(QObject *owner = nullptr);

    TDateTime StartDate;
    TWinPos WindowPosition = TWinPos::Centered;
    int Window_X = 0;
    int Window_Y = 0;

    TSpeedButton *Ev2;
    TSpeedButton *Ev3;
    TSpeedButton *Ev4;
    std::array<TSpeedButton *, 12> Ho;
    TMVCalendar *DateGrid;
    TMVNavButton *Evvissza;
    TMVNavButton *HoVissza;
    TSpeedButton *AktDat;
    TMVNavButton *HoElore;
    TMVNavButton *EvElore;
    TMVNTButton *MVNTButton1;
    TMVNTButton *MVNTButton2;
    TLabel *NapL;
    TLabel *KieNapL;

    void AktDatClick();
    void HoVisszaClick();
    void HoEloreClick();
    void EvvisszaClick();
    void EvEloreClick();
    void HoClick(const TSpeedButton *button);
    void EvClick(const TSpeedButton *button);

    void FirstActivate(QObject *Sender) override;

protected:
    bool PreviewKeyPress(QKeyEvent *event) override;

private:
    void UpdateCaptions();

    // A double click on the calendar happened: the mouse-up that follows closes with OK.
    bool Closing = false;
};

} // namespace tp
