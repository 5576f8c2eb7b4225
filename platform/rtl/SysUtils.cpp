#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace tp {

QString Trim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

bool TryStrToInt(const QString &text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (QStringView(text).mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    const QStringView digits = QStringView(text).mid(i);
    if (digits.isEmpty())
        return false;
    for (QChar c : digits)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return false;
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

int StrToInt(const QString &text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool TryStrToFloat(const QString &text, double &value)
{
    const QString trimmed = Trim(text);
    const QChar separator = FormatSettings().DecimalSeparator;
    // Only the settings' separator counts as the decimal point; a "." stands
    // for it only when it is that separator.
    if (separator != u'.' && trimmed.contains(u'.'))
        return false;
    QString plain = trimmed;
    plain.replace(separator, u'.');
    for (QChar c : plain)
        if (!(c.isDigit() && c.unicode() < 128) && !QStringLiteral("+-.eE").contains(c))
            return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

double StrToFloat(const QString &text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = QLocale::c().toString(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // The library writes the exponent as E, its sign only when negative, without leading zeros.
        const bool negative = text.at(e + 1) == u'-';
        QString digits = text.mid(e + 2);
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        text = text.left(e) + QStringLiteral("E") + (negative ? QStringLiteral("-") : QString()) + digits;
    }
    text.replace(u'.', FormatSettings().DecimalSeparator);
    return text;
}

QString CurrToStr(Currency value)
{
    return value.ToString().replace(u'.', FormatSettings().DecimalSeparator);
}

} // namespace tp
