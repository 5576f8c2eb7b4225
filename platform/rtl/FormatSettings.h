#pragma once

#include <QChar>
#include <QString>
#include <array>

namespace tp {

// The run-time format settings: separators, date and time formats, month and
// day names. Date formats use the run-time library's tokens; "/" and ":" in
// them stand for DateSeparator and TimeSeparator.
struct TFormatSettings {
    QString CurrencyString;
    QChar ThousandSeparator;
    QChar DecimalSeparator;
    QChar DateSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QChar TimeSeparator;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    // January first.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    // Sunday first.
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    int TwoDigitYearCenturyWindow = 50;

    static constexpr int LocaleHungarian = 1038;
    static constexpr int LocaleEnglishUS = 1033;
    // The settings Windows reports for a locale id; the built-in tables hold
    // Hungarian and English (US); any other id gives the Hungarian table.
    static TFormatSettings ForLocale(int localeId);
    // The date separator text Windows reports for a locale, which may be
    // longer than the one character the record holds (". " for Hungarian).
    static QString LocaleDateSeparator(int localeId);
};

// The one process-wide record, Hungarian as the platform starts it (the
// core library's start-up then imposes its date format on it).
TFormatSettings &FormatSettings();
// The date separator text of the user's default locale as the operating
// system reports it: Hungarian at start-up; tests put another text here.
QString &UserLocaleDateSeparator();
// Puts the platform's start-up values back (tests change the record and the
// user locale's separator freely).
void RestoreStartupFormatSettings();

} // namespace tp
