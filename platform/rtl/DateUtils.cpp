/*
 * Converts between TDateTime values and text, and between dates and their year, month and day
 * numbers, reading everything against the one process-wide TFormatSettings record. FormatDateTime
 * hands a format to Formatter, which walks it token by token into its output string. For tokens
 * such as c, t and ddddd it recurses into the settings' own formats. TryStrToDate reads two or
 * three numbers through DateScanner, orders them by the first field letter of ShortDateFormat,
 * widens short years around the current year and validates through TryEncodeDate. Date and Now
 * read a replaceable clock, so SetClock also moves the current year used for short years.
 */
#include "tallyport/platform/rtl/DateUtils.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"

namespace tp {

namespace {

// A function-local static, built on first call; an empty function means no replacement clock is
// set.
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime ClockNow()
{
    // Falls back to the system's local time whenever no clock is installed.
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

QString Padded(int value, int width)
{
    // Zero-pads to at least width digits: Padded(7, 2) gives "07". A wider value is not cut, so
    // Padded(123, 2) gives "123".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Whether the format asks for the 12-hour clock: it holds an am/pm marker
// outside quoted text.
bool UsesTwelveHours(const QString &format)
{
    // Null while outside quotes; otherwise it holds the quote character that closes the current
    // quoted run, so a marker inside "..." or '...' is ignored.
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive) || rest.startsWith(u"a/p", Qt::CaseInsensitive)
            || rest.startsWith(u"ampm", Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Accumulates the text of one value; nested Append calls write into the same FOut, so a nested
// format's text lands in place.
class Formatter {
public:
    explicit Formatter(TDateTime value) : FDate(value.Date()), FTime(value.Time()) {}

    void Append(const QString &format, int depth)
    {
        // Caps nesting at three levels, so a settings format that names c, t or ddddd again cannot
        // recurse without end; deeper formats add nothing.
        if (depth > 2)
            return;
        const TFormatSettings &fs = FormatSettings();
        // Decided per format string: a nested time format picks 12 or 24 hours by its own markers,
        // not by the caller's.
        const bool twelve = UsesTwelveHours(format);
        // Only letters update lastToken, so in "hh:mm" the colon leaves H in place and the m run
        // becomes minutes.
        QChar lastToken = u' ';
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar starter = format.at(i);
            QChar token = starter.toUpper();
            if (token >= u'A' && token <= u'Z') {
                // An m run right after an h run means minutes: "h:mm" gives minutes, while "mm/dd"
                // gives the month.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            // Extends count over the run of the same letter in either case, so "yYyY" is one
            // four-letter run.
            auto countRun = [&] {
                while (i + count < format.size() && format.at(i + count).toUpper() == starter.toUpper())
                    ++count;
            };
            switch (token.unicode()) {
            case u'Y':
                countRun();
                // One or two y give the last two digits (year 2007 gives "07"); three or more give
                // four digits.
                FOut += count <= 2 ? Padded(FDate.year() % 100, 2) : Padded(FDate.year(), 4);
                break;
            case u'M':
            case u'N':
                countRun();
                // For months, three letters take the short name and four or more the long name;
                // month 1 indexes element 0.
                if (token == u'N')
                    FOut += count == 1 ? QString::number(FTime.minute()) : Padded(FTime.minute(), 2);
                else if (count <= 2)
                    FOut += count == 1 ? QString::number(FDate.month()) : Padded(FDate.month(), 2);
                else
                    FOut += count == 3 ? fs.ShortMonthNames.at(FDate.month() - 1) : fs.LongMonthNames.at(FDate.month() - 1);
                break;
            case u'D':
                countRun();
                // Qt numbers weekdays Monday 1 to Sunday 7, and % 7 turns Sunday into 0 to match
                // the Sunday-first name arrays. Five d insert ShortDateFormat, six or more
                // LongDateFormat.
                if (count <= 2)
                    FOut += count == 1 ? QString::number(FDate.day()) : Padded(FDate.day(), 2);
                else if (count == 3)
                    FOut += fs.ShortDayNames.at(FDate.dayOfWeek() % 7);
                else if (count == 4)
                    FOut += fs.LongDayNames.at(FDate.dayOfWeek() % 7);
                else
                    Append(count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, depth + 1);
                break;
            case u'H': {
                countRun();
                int hour = FTime.hour();
                if (twelve) {
                    // 12-hour clock: hours 0 and 12 both show as 12, and 13 shows as 1.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                FOut += count == 1 ? QString::number(hour) : Padded(hour, 2);
                break;
            }
            case u'S':
                countRun();
                FOut += count == 1 ? QString::number(FTime.second()) : Padded(FTime.second(), 2);
                break;
            case u'Z':
                countRun();
                // zzz pads milliseconds to three digits: 5 ms gives "005".
                FOut += count == 1 ? QString::number(FTime.msec()) : Padded(FTime.msec(), 3);
                break;
            case u'T':
                countRun();
                Append(count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, depth + 1);
                break;
            case u'C':
                countRun();
                Append(fs.ShortDateFormat, depth + 1);
                // Only hours, minutes and seconds are checked, so a time holding just milliseconds
                // prints the date alone.
                if (FTime.hour() != 0 || FTime.minute() != 0 || FTime.second() != 0) {
                    FOut += u' ';
                    Append(fs.LongTimeFormat, depth + 1);
                }
                break;
            case u'A': {
                const QStringView rest = QStringView(format).mid(i);
                const bool pm = FTime.hour() >= 12;
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                    // Takes the am or pm half as spelled in the format, so at 14:00 "AM/PM" yields
                    // "PM" and "am/pm" yields "pm".
                    const QStringView marker = rest.mid(pm ? 3 : 0, 2);
                    FOut += marker.toString();
                    count = 5;
                } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
                    FOut += rest.mid(pm ? 2 : 0, 1).toString();
                    count = 3;
                } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
                    // ampm prints the settings' own strings instead of letters taken from the
                    // format.
                    FOut += pm ? fs.TimePMString : fs.TimeAMString;
                    count = 4;
                } else {
                    // A lone a that starts no marker is copied as it stands.
                    FOut += starter;
                }
                break;
            }
            // Separators come from the settings; any other character that is not a token goes out
            // unchanged through the default case.
            case u'/':
                FOut += fs.DateSeparator;
                break;
            case u':':
                FOut += fs.TimeSeparator;
                break;
            case u'"':
            case u'\'': {
                // Copies up to the matching quote: "'at' h" gives "at" with count 4. An unclosed
                // quote takes the rest of the format.
                const qsizetype end = format.indexOf(starter, i + 1);
                const qsizetype stop = end < 0 ? format.size() : end;
                FOut += format.mid(i + 1, stop - i - 1);
                count = stop - i + (end < 0 ? 0 : 1);
                break;
            }
            default:
                FOut += starter;
                break;
            }
            // Each case leaves count at the number of format characters it consumed; cases that
            // skip countRun consume one.
            i += count;
        }
    }

    QString Result() const { return FOut; }

private:
    QDate FDate;
    QTime FTime;
    QString FOut;
};

// The first of E, Y, M or D, in either case, decides: "yyyy. MM. dd." gives doYMD and "M/d/yyyy"
// gives doMDY. A format with none of them counts as doMDY.
TDateOrder DateOrderOf(const QString &format)
{
    for (QChar c : format) {
        const QChar u = c.toUpper();
        if (u == u'E' || u == u'Y')
            return TDateOrder::doYMD;
        if (u == u'M')
            return TDateOrder::doMDY;
        if (u == u'D')
            return TDateOrder::doDMY;
    }
    return TDateOrder::doMDY;
}

// Reads a date text left to right. It holds a reference, so the text must outlive the scanner.
// Each read first skips blanks, and only the space character counts as one.
class DateScanner {
public:
    explicit DateScanner(const QString &text) : FText(text) {}

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText.at(FPos) == u' ')
            ++FPos;
    }
    // Up to four digits; their count goes to digits.
    bool Number(int &value, int &digits)
    {
        // Stops after four digits: "12345" reads 1234 and leaves the 5, which then makes AtEnd
        // fail in TryStrToDate.
        SkipBlanks();
        const qsizetype start = FPos;
        value = 0;
        while (FPos < FText.size() && FPos - start < 4 && FText.at(FPos).unicode() >= u'0'
               && FText.at(FPos).unicode() <= u'9') {
            value = value * 10 + (FText.at(FPos).unicode() - u'0');
            ++FPos;
        }
        digits = static_cast<int>(FPos - start);
        return digits > 0;
    }
    bool Separator(QChar separator)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText.at(FPos) == separator) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return FPos >= FText.size();
    }

private:
    const QString &FText;
    qsizetype FPos = 0;
};

} // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    // For a month outside 1..12, DaysInAMonth returns 0, so every day fails and the month needs no
    // separate check.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    result = TDateTime::FromDate(QDate(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    const QDate date = value.Date();
    year = date.year();
    month = date.month();
    day = date.day();
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    result = TDateTime::FromTime(QTime(hour, minute, second, msec));
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime result;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

bool TryStrToDate(const QString &text, TDateTime &value)
{
    const TFormatSettings &fs = FormatSettings();
    DateScanner scan(text);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    // A date needs at least two numbers joined by the separator; one number alone fails.
    if (!scan.Number(n1, l1) || !scan.Separator(fs.DateSeparator) || !scan.Number(n2, l2))
        return false;
    // The current year comes through Date(), so a clock set by SetClock governs it.
    const int currentYear = Date().Date().year();
    const TDateOrder order = DateOrderOf(fs.ShortDateFormat);
    int year = currentYear, month = 0, day = 0;
    bool three = false;
    if (scan.Separator(fs.DateSeparator)) {
        three = scan.Number(n3, l3);
        // Without a third number that separator was the optional trailing one.
        if (three)
            scan.Separator(fs.DateSeparator);
    }
    if (three) {
        int yearDigits = 0;
        switch (order) {
        case TDateOrder::doMDY: month = n1; day = n2; year = n3; yearDigits = l3; break;
        case TDateOrder::doDMY: day = n1; month = n2; year = n3; yearDigits = l3; break;
        // Year-first order takes the year's digit count from the first number; the other orders
        // take it from the third.
        case TDateOrder::doYMD: year = n1; month = n2; day = n3; yearDigits = l1; break;
        }
        // Example with current year 2030 and window 50: the base is 1980. 25 becomes 1925, which
        // lies before 1980, so it becomes 2025; 90 stays 1990. A window of 0 keeps the current
        // century with no shift.
        if (yearDigits <= 2) {
            const int window = fs.TwoDigitYearCenturyWindow;
            const int century = currentYear - window;
            year += century / 100 * 100;
            if (window > 0 && year < century)
                year += 100;
        }
    } else if (order == TDateOrder::doDMY) {
        // With two numbers the year is the current one; DMY reads day then month, while MDY and
        // YMD both read month then day.
        day = n1;
        month = n2;
    } else {
        month = n1;
        day = n2;
    }
    // Anything left over, such as a fourth number or a letter, fails the whole parse.
    if (!scan.AtEnd())
        return false;
    // Impossible combinations such as 2/30 fail here, and value is assigned only on success.
    return TryEncodeDate(year, month, day, value);
}

TDateTime StrToDate(const QString &text)
{
    TDateTime value;
    if (!TryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

TDateTime Date()
{
    return TDateTime::FromDate(ClockNow().date());
}

TDateTime Now()
{
    return TDateTime::FromDateTime(ClockNow());
}

void SetClock(std::function<QDateTime()> clock)
{
    // An empty function returns Date and Now to the system clock.
    Clock() = std::move(clock);
}

QString FormatDateTime(const QString &format, TDateTime value)
{
    Formatter formatter(value);
    // An empty format is treated as "c": the short date, plus the long time when the time is not
    // midnight.
    formatter.Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return formatter.Result();
}

} // namespace tp
