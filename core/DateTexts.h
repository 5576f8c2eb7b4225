#pragma once

#include "tallyport/platform/rtl/DateTime.h"

#include <QString>

namespace tp {

// 28 to 31; 0 for a month outside 1..12.
int DaysOfMonth(int year, int month);
// The month's name from the global month list, or the built-in Hungarian one
// while that list does not exist or holds no text for the month; empty for a
// month outside 1..12.
QString GetMonthName(int month);
// "hh:nn" or "hh:nn:ss", two digits each, 00:00:00 to 23:59:59.
bool IsValidTimeText(const QString &text);
// Whether the text is a date of the program's short date format, which this
// re-imposes on the run-time settings first.
bool IsValidDateText(const QString &text);
QString TimeToText(bool withSeconds, TDateTime time);
// The time of day of a time text (blanks around it allowed); -1 when it is no valid time.
TDateTime TimeTextToValue(const QString &text);

} // namespace tp
