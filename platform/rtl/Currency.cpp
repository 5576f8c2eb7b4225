/*
 * Conversions into and out of the count of ten-thousandths.
 */
#include "tallyport/platform/rtl/Currency.h"

#include <cmath>
#include <cstdlib>

namespace tp {

Currency Currency::FromDouble(double value)
{
    return FromRaw(static_cast<std::int64_t>(std::llround(value * Scale)));
}

// Example: 12345 at scale -2 shifts by 2 to raw 1234500 (123.45). 150 at scale -6 divides by 100,
// giving quotient 1, and remainder 50 rounds it up to 2.
Currency Currency::FromScaled(std::int64_t value, int scale)
{
    // Bring the engine's scale (-s) to ours (-4), rounding halves away from zero.
    int shift = 4 + scale;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            value *= 10;
        return FromRaw(value);
    }
    std::int64_t div = 1;
    for (int i = 0; i < -shift; ++i)
        div *= 10;
    std::int64_t q = value / div;
    std::int64_t r = value % div;
    if (std::llabs(r) * 2 >= div)
        q += value < 0 ? -1 : 1;
    return FromRaw(q);
}

QString Currency::ToString() const
{
    // Example: raw -5000 has whole 0, which carries no sign, so "-" is added to give "-0.5".
    std::int64_t whole = FRaw / Scale;
    std::int64_t frac = std::llabs(FRaw % Scale);
    QString text = (FRaw < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (frac != 0) {
        QString digits = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text;
}

} // namespace tp
