/*
 * Converts between text and numbers or Booleans, and builds formatted output, using the
 * process-wide FormatSettings() for the decimal and thousands separators. The Try functions return
 * false on bad input and write their output only on success. StrTo* raise EConvertError, and
 * StrTo*Def fall back to a default. FormatFloat splits a display format into sections, parses the
 * chosen one into a TNumberSection and renders the digits with NumberBySection. Format applies a
 * percent-style pattern to Variant arguments. TryStrToBool tries TryStrToFloat before the
 * process-wide word arrays, which VerifyBoolStrArray seeds on first use when they are empty.
 */
#include "tallyport/platform/rtl/SysUtils.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tp {

// Works in 64 bits, so number × numerator cannot overflow. When the denominator is negative, both
// signs are flipped so the divisor is always positive.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    qint64 product = static_cast<qint64>(number) * numerator;
    qint64 divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const qint64 half = divisor / 2;
    // Adding or subtracting half the divisor before C++'s truncating division rounds half away
    // from zero: MulDiv(5, 3, 2) is (15 + 1) / 2 = 8, and MulDiv(-5, 3, 2) is (-15 - 1) / 2 = -8.
    const qint64 result = (product >= 0 ? product + half : product - half) / divisor;
    // The accepted range is symmetric, so a result equal to INT_MIN also gives -1.
    if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(result);
}

int AnsiCompareText(const QString &a, const QString &b)
{
    // The collator is built on the first call in each thread and kept for that thread, so threads
    // never share one instance and the locale setup is not repeated per comparison.
    thread_local const QCollator collator = [] {
        QCollator hungarian{QLocale(QLocale::Hungarian, QLocale::Hungary)};
        hungarian.setCaseSensitivity(Qt::CaseInsensitive);
        return hungarian;
    }();
    return collator.compare(a, b);
}

QString Trim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Compares UTF-16 code units, so the space and every control character count as blanks; a text
    // made only of blanks gives an empty string.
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

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool TryStrToInt(const QString &text, int &value)
{
    qsizetype i = 0;
    // Only U+0020 may lead, and nothing may trail, because a trailing blank fails the digit check
    // below. The sign comes before the hex marker, so "-$10" gives -16.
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
    // Only ASCII digits pass, plus a to f in either case for hex. Digits of other scripts, inner
    // blanks and an empty rest after a sign or marker all fail.
    for (QChar c : digits)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return false;
    bool ok = false;
    // The magnitude is parsed without its sign in 64 bits, so "-2147483648" fits before negation.
    // toLongLong reports failure for digits beyond the 64-bit range.
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    // "$FFFFFFFF" is 4294967295, above the int range, so it fails instead of wrapping to -1.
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

int StrToIntDef(const QString &text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(const QString &text, double &value)
{
    const QString trimmed = Trim(text);
    const QChar separator = FormatSettings().DecimalSeparator;
    // Only the settings' separator counts as the decimal point; a "." stands
    // for it only when it is that separator.
    if (separator != u'.' && trimmed.contains(u'.'))
        return false;
    // After this replacement the text uses '.' whatever the settings, which is what QLocale::c()
    // expects: with a comma separator "1,5" becomes "1.5". With '.' as the separator the replace
    // changes nothing.
    QString plain = trimmed;
    plain.replace(separator, u'.');
    // The filter turns away "inf", "nan" and any group separator.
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
    // QLocale::c() writes forms such as "1.5e+20" or "1e-05". The block below makes them "1.5E20"
    // and "1E-5", dropping the '+' and the exponent's leading zeros but keeping at least one
    // digit.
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
    // Done after the exponent rewrite, when only the mantissa can still hold a '.'.
    text.replace(u'.', FormatSettings().DecimalSeparator);
    return text;
}

QString CurrToStr(Currency value)
{
    // Every '.' in Currency::ToString's text becomes the process-wide DecimalSeparator.
    return value.ToString().replace(u'.', FormatSettings().DecimalSeparator);
}

namespace {

// One section of a number format, split around its digit placeholders.
struct TNumberSection {
    // Literal text before the first number character, with quotes removed; for a section with no
    // number character, the whole text.
    QString Prefix;
    // Literal text after the last number character.
    QString Suffix;
    // Count of '0' placeholders before the point, which is the least number of integer digits
    // shown.
    int IntegerZeros = 0;
    // Position of the last '0' after the point, which is the least number of decimals kept:
    // "0.0##" gives 1 and "0.0#0" gives 3.
    int DecimalZeros = 0;
    // Every placeholder after the point counts; the value is rounded to this many decimals.
    int Decimals = 0;
    // Set only by a ',' met before the point.
    bool Thousands = false;
    // Stays true while no placeholder or point has been met; FormatFloat then prints the Prefix
    // alone.
    bool Empty = true;
};

// The sections of a format at its ";" outside quotes.
QStringList NumberSections(const QString &format)
{
    // Quote characters stay in the section text for ParseNumberSection to strip, a ';' inside
    // quotes is literal, and an unclosed quote runs to the end. The list always has at least one
    // entry, and a trailing ';' adds an empty one: "0;" gives "0" and "".
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

TNumberSection ParseNumberSection(const QString &text)
{
    TNumberSection section;
    QString literal;
    bool inNumber = false;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        // A ',' joins the number only right after another number character. A '.' joins it there
        // or before any number character. Once literal text follows the number, later '.' and ','
        // stay literal. "#,##0.00" gives Thousands, IntegerZeros 1, Decimals 2 and DecimalZeros 2.
        if (placeholder || (inNumber && literal.isEmpty() && (c == u'.' || c == u','))
            || (!inNumber && c == u'.')) {
            if (!inNumber)
                section.Prefix = literal;
            // Each new number character clears the literal text gathered so far, so only what
            // trails the last one becomes the Suffix.
            literal.clear();
            inNumber = true;
            section.Empty = false;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                section.Thousands = section.Thousands || !afterPoint;
            } else if (afterPoint) {
                ++section.Decimals;
                if (c == u'0')
                    section.DecimalZeros = section.Decimals;
            } else if (c == u'0') {
                ++section.IntegerZeros;
            }
            continue;
        }
        literal += c;
    }
    if (inNumber)
        section.Suffix = literal;
    else
        section.Prefix = literal;
    return section;
}

// The absolute value by a section, without its prefix and suffix.
QString NumberBySection(const TNumberSection &section, double magnitude)
{
    // QString::number rounds to the section's decimals and always writes '.'. The point is split
    // off here, and the process-wide separator is put back at the end.
    QString digits = QString::number(magnitude, 'f', section.Decimals);
    QString fraction;
    if (const qsizetype point = digits.indexOf(u'.'); point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
    }
    // Trailing zeros are chopped until DecimalZeros remain: 1.5 with "0.0##" is "1.500", cut to
    // "1.5". When no decimals remain, the point is dropped too.
    while (fraction.size() > section.DecimalZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A lone zero integer part is hidden when the section has no '0' before the point: 0.5 with
    // "#.##" gives ".5", using the process-wide separator.
    if (digits == QLatin1String("0") && section.IntegerZeros == 0)
        digits.clear();
    while (digits.size() < section.IntegerZeros)
        digits.prepend(u'0');
    // Separators go in from the right, every three digits: "1234567" gets one before index 4 and
    // then before index 1, giving 1,234,567.
    if (section.Thousands)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, FormatSettings().ThousandSeparator);
    return fraction.isEmpty() ? digits : digits + FormatSettings().DecimalSeparator + fraction;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value);
    const QStringList texts = NumberSections(format);
    TNumberSection section = ParseNumberSection(texts.at(0));
    bool minus = value < 0;
    // A non-empty second section handles negatives and writes its own sign, so the minus is
    // dropped. A missing or empty one leaves the first section with a minus: "0.00;" gives "-1.00"
    // for -1.
    if (minus && texts.size() > 1 && !texts.at(1).isEmpty()) {
        section = ParseNumberSection(texts.at(1));
        minus = false;
    }
    // Zero is what the section's decimals round to zero.
    if (texts.size() > 2 && !texts.at(2).isEmpty()
        && QString::number(std::abs(value), 'f', section.Decimals).toDouble() == 0.0) {
        // The zero test uses the decimals of the section already chosen. With "0.00;(0.00);-", the
        // value -0.004 rounds to 0.00 under the negative section and prints "-".
        section = ParseNumberSection(texts.at(2));
        minus = false;
    }
    if (section.Empty)
        return section.Prefix;
    const QString number = NumberBySection(section, std::abs(value));
    // The minus is written only when a non-zero digit shows, so -0.001 by "0.00" gives "0.00", not
    // "-0.00"; the minus goes before the prefix.
    const bool showsDigits = std::any_of(number.begin(), number.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (minus && showsDigits ? QStringLiteral("-") : QString()) + section.Prefix + number + section.Suffix;
}

namespace {

// Checks the stored type only, with no conversion, so a String "5" or a Boolean fails the d, u and
// x types.
bool IsIntegerArg(const Variant &arg)
{
    const Variant::Type t = arg.VarType();
    return t == Variant::Type::SmallInt || t == Variant::Type::Integer || t == Variant::Type::Int64;
}

// Equally strict: an integer argument fails the f type.
bool IsFloatArg(const Variant &arg)
{
    const Variant::Type t = arg.VarType();
    return t == Variant::Type::Double || t == Variant::Type::Currency;
}

} // namespace

QString Format(const QString &format, std::initializer_list<Variant> args)
{
    // Takes its separators from the process-wide FormatSettings().
    return Format(format, args, FormatSettings());
}

QString Format(const QString &format, std::initializer_list<Variant> args, const TFormatSettings &settings)
{
    const std::vector<Variant> list(args);
    auto invalid = [&format] {
        return EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
    };
    // Reads ASCII decimal digits at i and moves past them. It returns false, with value left at 0,
    // when there are none.
    auto readNumber = [&format](qsizetype &i, int &value) {
        const qsizetype start = i;
        value = 0;
        while (i < format.size() && format.at(i).unicode() >= u'0' && format.at(i).unicode() <= u'9')
            value = value * 10 + (format.at(i++).unicode() - u'0');
        return i > start;
    };
    QString result;
    // Index of the next argument to use. An explicit index resets it, so "%1:s %s" with "a", "b"
    // and "c" gives "b c".
    std::size_t next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i++);
        if (c != u'%') {
            result += c;
            continue;
        }
        if (i < format.size() && format.at(i) == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        int number = 0;
        bool left = false;
        int width = 0;
        int precision = -1;
        // A leading number is an index when ':' follows it and a width otherwise: "%5d" pads to 5,
        // while "%5:d" takes argument 5.
        if (readNumber(i, number)) {
            if (i < format.size() && format.at(i) == u':') {
                next = static_cast<std::size_t>(number);
                ++i;
                if (i < format.size() && format.at(i) == u'-') {
                    left = true;
                    ++i;
                }
                readNumber(i, width);
            } else {
                width = number;
            }
        } else {
            if (i < format.size() && format.at(i) == u'-') {
                left = true;
                ++i;
            }
            readNumber(i, width);
        }
        // A '.' must be followed by digits. A specifier that ends before its type letter is also
        // invalid.
        if (i < format.size() && format.at(i) == u'.') {
            ++i;
            if (!readNumber(i, precision))
                throw invalid();
        }
        if (i >= format.size())
            throw invalid();
        // Lower-casing makes "%D" and "%d" the same.
        const QChar type = format.at(i++).toLower();
        if (next >= list.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
        const Variant &arg = list[next++];
        QString text;
        switch (type.unicode()) {
        case u's':
            if (arg.VarType() != Variant::Type::String)
                throw invalid();
            text = arg.AsString();
            if (precision >= 0)
                text.truncate(precision);
            break;
        case u'd':
        case u'u':
        case u'x': {
            if (!IsIntegerArg(arg))
                throw invalid();
            const qint64 value = arg.AsInt64();
            const bool negative = value < 0 && type == u'd';
            // x and u read the bits unsigned, in the argument's own width.
            const quint64 bits = arg.VarType() == Variant::Type::Int64 ? static_cast<quint64>(value)
                                                                       : static_cast<quint32>(value);
            // Only Int64 is read as 64 bits; SmallInt and Integer are both read as 32 bits. So -1
            // gives "FFFFFFFF" for either of them and sixteen F's for an Int64.
            QString digits;
            if (type == u'x')
                digits = QString::number(bits, 16).toUpper();
            else if (type == u'u')
                digits = QString::number(bits);
            else
                digits = QString::number(negative ? -value : value);
            // For d, the sign is added after the padding, so the zeros go between the sign and the
            // digits: "%.4d" of -5 gives "-0005".
            if (precision > digits.size())
                digits = QString(precision - digits.size(), u'0') + digits;
            text = (negative ? QStringLiteral("-") : QString()) + digits;
            break;
        }
        case u'f':
            if (!IsFloatArg(arg))
                throw invalid();
            // The precision defaults to 2 and is capped at 18. The C locale writes '.', which
            // becomes the separator of settings.
            text = QLocale::c().toString(arg.AsDouble(), 'f', precision < 0 ? 2 : std::min(precision, 18));
            text.replace(u'.', settings.DecimalSeparator);
            break;
        default:
            throw invalid();
        }
        // Width only pads; a longer text is never cut.
        if (text.size() < width)
            text = left ? text + QString(width - text.size(), u' ') : QString(width - text.size(), u' ') + text;
        result += text;
    }
    return result;
}

std::vector<QString> &TrueBoolStrs()
{
    // Function-local statics, created on the first call and shared by the whole process; callers
    // change them through the returned reference.
    static std::vector<QString> words;
    return words;
}

std::vector<QString> &FalseBoolStrs()
{
    static std::vector<QString> words;
    return words;
}

void VerifyBoolStrArray()
{
    // Each array is checked on its own, so an empty one gets its default even when the other is
    // filled.
    if (TrueBoolStrs().empty())
        TrueBoolStrs() = {QStringLiteral("True")};
    if (FalseBoolStrs().empty())
        FalseBoolStrs() = {QStringLiteral("False")};
}

bool TryStrToBool(const QString &text, bool &value)
{
    double number = 0;
    // Numbers come first, so "0" is false while "1e3", or "2,5" with a comma separator, is true.
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    VerifyBoolStrArray();
    // Words are matched whole and untrimmed, unlike numbers, and the True list is searched first,
    // so a word in both lists gives true.
    auto listed = [&text](const std::vector<QString> &words) {
        return std::any_of(words.begin(), words.end(), [&text](const QString &word) {
            // Slots left free between pairs hold no word: they match nothing.
            return !word.isEmpty() && QString::compare(word, text, Qt::CaseInsensitive) == 0;
        });
    };
    if (listed(TrueBoolStrs())) {
        value = true;
        return true;
    }
    if (listed(FalseBoolStrs())) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(const QString &text)
{
    bool value = false;
    if (!TryStrToBool(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return value;
}

bool StrToBoolDef(const QString &text, bool defaultValue)
{
    bool value = false;
    return TryStrToBool(text, value) ? value : defaultValue;
}

} // namespace tp
