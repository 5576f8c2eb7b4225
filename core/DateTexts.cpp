/*
 * Converts and checks date and time texts and gives month names. Month names come from the global
 * month list when it holds a text, else from a built-in table. Time texts are checked character by
 * character and then by parsing, and dates against the program's short date format, which is
 * re-imposed on the run-time settings before each check.
 */
#include "tallyport/core/DateTexts.h"

#include "tallyport/core/GlobalLists.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/StringListHelpers.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <array>

namespace tp {

namespace {

const std::array<QString, 12> MonthNames = {
    QStringLiteral("január"),  QStringLiteral("február"),   QStringLiteral("március"), QStringLiteral("április"),
    QStringLiteral("május"),   QStringLiteral("június"),    QStringLiteral("július"),  QStringLiteral("augusztus"),
    QStringLiteral("szeptember"), QStringLiteral("október"), QStringLiteral("november"), QStringLiteral("december")};

bool DigitIn(QChar c, char low, char high)
{
    // Compares the UTF-16 code unit against the range, so only ASCII digits pass.
    return c.unicode() >= static_cast<char16_t>(low) && c.unicode() <= static_cast<char16_t>(high);
}

} // namespace

int DaysOfMonth(int year, int month)
{
    return DaysInAMonth(year, month);
}

QString GetMonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    if (const auto &list = GlobalMonthList()) {
        // List lines have the form "<month>=<name>" at index month-1; "3=x" gives "x", and a line
        // without a separator gives an empty name.
        const QString line = GetLineOrEmpty(*list, month - 1);
        const qsizetype separator = line.indexOf(list->NameValueSeparator());
        const QString name = separator < 0 ? QString() : line.mid(separator + 1);
        // Without a translation loaded the list holds empty names.
        if (!name.isEmpty())
            return name;
    }
    return MonthNames.at(static_cast<std::size_t>(month - 1));
}

bool IsValidTimeText(const QString &text)
{
    QString t = text;
    // Any text shorter than 8 characters gets ":00" once, so "08:30" becomes "08:30:00", while
    // "8:30" becomes "8:30:00" and fails the length test.
    if (t.size() < 8)
        t += QStringLiteral(":00");
    if (t.size() != 8 || t.at(2) != u':' || t.at(5) != u':')
        return false;
    if (!DigitIn(t.at(0), '0', '2') || !DigitIn(t.at(3), '0', '5') || !DigitIn(t.at(6), '0', '5'))
        return false;
    // Hours 20 to 23 are allowed; a first digit of 2 with a second digit of 4 to 9 is rejected.
    if (t.at(0) == u'2' && !DigitIn(t.at(1), '0', '3'))
        return false;
    int value = 0;
    // Only success matters here: parsing confirms the ones digits, which the character tests above
    // do not check.
    return TryStrToInt(t.mid(0, 2), value) && TryStrToInt(t.mid(3, 2), value) && TryStrToInt(t.mid(6, 2), value);
}

bool IsValidDateText(const QString &text)
{
    DateSetting().ResetFormatSettings();
    // A text shorter than the format pattern is rejected before parsing; a 10-character pattern
    // rejects any 8-character text.
    if (text.isEmpty() || text.size() < FormatSettings().ShortDateFormat.size())
        return false;
    TDateTime value;
    return TryStrToDate(text, value);
}

QString TimeToText(bool withSeconds, TDateTime time)
{
    return FormatDateTime(withSeconds ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"), time);
}

TDateTime TimeTextToValue(const QString &text)
{
    DateSetting().ResetFormatSettings();
    QString t = Trim(text);
    if (!IsValidTimeText(t))
        return TDateTime(-1);
    // IsValidTimeText padded only its own copy, so a five-character text is padded again here;
    // "23:59" encodes 23 h 59 min 0 s.
    if (t.size() == 5)
        t += QStringLiteral(":00");
    return EncodeTime(StrToInt(t.mid(0, 2)), StrToInt(t.mid(3, 2)), StrToInt(t.mid(6, 2)), 0);
}

} // namespace tp
