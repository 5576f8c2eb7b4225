#pragma once

#include "platform/rtl/Currency.h"

#include <QString>

namespace tp {

// Blanks and control characters off both ends (everything up to U+0020).
QString Trim(const QString &text);
QString IntToStr(qint64 value);

// Decimal, or hexadecimal after "$" or "0x"; leading blanks allowed, an
// optional sign. StrToInt raises EConvertError "'<text>' is not a valid integer value".
bool TryStrToInt(const QString &text, int &value);
int StrToInt(const QString &text);

// Decimal number with the process-wide DecimalSeparator, optional exponent,
// blanks allowed around it. StrToFloat raises EConvertError
// "'<text>' is not a valid floating point value".
bool TryStrToFloat(const QString &text, double &value);
double StrToFloat(const QString &text);

// General number format with 15 significant digits and the process-wide
// DecimalSeparator: plain decimals, scientific ("1,5E20", "1E-5") only for
// exponents of 15 and above or below -4; "NAN", "INF", "-INF".
QString FloatToStr(double value);
// The money value with the process-wide DecimalSeparator and no trailing zeros.
QString CurrToStr(Currency value);

} // namespace tp
