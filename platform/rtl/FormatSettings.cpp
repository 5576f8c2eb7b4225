/*
 * Holds the built-in format tables for two locales and the process-wide record that every
 * conversion routine reads. ForLocale and LocaleDateSeparator choose by locale id, and every id
 * other than English US falls back to Hungarian. FormatSettings and UserLocaleDateSeparator hand
 * out mutable function-local statics built on first call. RestoreStartupFormatSettings overwrites
 * both with the Hungarian start-up values.
 */
#include "tallyport/platform/rtl/FormatSettings.h"

namespace tp {

namespace {

TFormatSettings Hungarian()
{
    TFormatSettings fs;
    fs.CurrencyString = QStringLiteral("Ft");
    fs.ThousandSeparator = QChar(0x00A0);
    fs.DecimalSeparator = QLatin1Char(',');
    fs.DateSeparator = QLatin1Char('.');
    // The formatter matches letters in either case, so MM and dd act as mm and dd. The dots are
    // not the "/" token and print literally.
    fs.ShortDateFormat = QStringLiteral("yyyy. MM. dd.");
    fs.LongDateFormat = QStringLiteral("yyyy. MMMM d.");
    fs.TimeSeparator = QLatin1Char(':');
    fs.TimeAMString = QStringLiteral("de.");
    fs.TimePMString = QStringLiteral("du.");
    // With no am/pm marker, H runs on the 24-hour clock.
    fs.ShortTimeFormat = QStringLiteral("H:mm");
    fs.LongTimeFormat = QStringLiteral("H:mm:ss");
    fs.ShortMonthNames = {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.",
                          "júl.", "aug.", "szept.", "okt.", "nov.", "dec."};
    fs.LongMonthNames = {"január", "február", "március", "április", "május", "június",
                         "július", "augusztus", "szeptember", "október", "november", "december"};
    fs.ShortDayNames = {"V", "H", "K", "Sze", "Cs", "P", "Szo"};
    fs.LongDayNames = {"vasárnap", "hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat"};
    return fs;
}

TFormatSettings EnglishUS()
{
    TFormatSettings fs;
    fs.CurrencyString = QStringLiteral("$");
    fs.ThousandSeparator = QLatin1Char(',');
    fs.DecimalSeparator = QLatin1Char('.');
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    fs.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    fs.TimeSeparator = QLatin1Char(':');
    fs.TimeAMString = QStringLiteral("AM");
    fs.TimePMString = QStringLiteral("PM");
    // AMPM switches hours to the 12-hour clock and prints TimeAMString or TimePMString.
    fs.ShortTimeFormat = QStringLiteral("h:mm AMPM");
    fs.LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    fs.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    fs.LongMonthNames = {"January", "February", "March", "April", "May", "June",
                         "July", "August", "September", "October", "November", "December"};
    fs.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    fs.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return fs;
}

} // namespace

TFormatSettings TFormatSettings::ForLocale(int localeId)
{
    return localeId == LocaleEnglishUS ? EnglishUS() : Hungarian();
}

QString TFormatSettings::LocaleDateSeparator(int localeId)
{
    // The Hungarian separator has two characters, one more than the record's DateSeparator can
    // hold.
    return localeId == LocaleEnglishUS ? QStringLiteral("/") : QStringLiteral(". ");
}

QString &UserLocaleDateSeparator()
{
    static QString text = TFormatSettings::LocaleDateSeparator(TFormatSettings::LocaleHungarian);
    return text;
}

TFormatSettings &FormatSettings()
{
    // Every caller shares and may change this one object; TwoDigitYearCenturyWindow keeps its
    // default of 50 in both tables.
    static TFormatSettings settings = TFormatSettings::ForLocale(TFormatSettings::LocaleHungarian);
    return settings;
}

void RestoreStartupFormatSettings()
{
    FormatSettings() = TFormatSettings::ForLocale(TFormatSettings::LocaleHungarian);
    UserLocaleDateSeparator() = TFormatSettings::LocaleDateSeparator(TFormatSettings::LocaleHungarian);
}

} // namespace tp
