#pragma once

#include "tallyport/platform/rtl/DateTime.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace tp {

bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);
// Raises EConvertError "Invalid argument to date encode" for an impossible date
// (years 1..9999).
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime &result);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
// Raises EConvertError "Invalid argument to time encode" outside 0..23,
// 0..59, 0..59, 0..999.
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result);

// Order of the day, month and year fields of a short date format.
enum class TDateOrder { doMDY, doDMY, doYMD };

// A date text read with the process-wide format settings: two or three
// numbers joined by DateSeparator (blanks allowed before each number), in the
// field order of ShortDateFormat ("E" or "Y" first: year, month, day; "D"
// first: day, month, year; otherwise month, day, year); two numbers take the
// current year; a year of one or two digits falls in the hundred years that
// TwoDigitYearCenturyWindow ends at the current year; one trailing separator
// and trailing blanks are allowed. StrToDate raises EConvertError
// "'<text>' is not a valid date".
bool TryStrToDate(const QString &text, TDateTime &value);
TDateTime StrToDate(const QString &text);

// Today without a time, and the current moment, from the clock.
TDateTime Date();
TDateTime Now();
// Replaces the clock (tests pretend another day); an empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);

// The value as text by the run-time library's format tokens, with the
// process-wide format settings: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an h), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm a/p ampm (12-hour clock), "/" and ":" for the separators, quoted text
// literally. An empty format means "c".
QString FormatDateTime(const QString &format, TDateTime value);

} // namespace tp
