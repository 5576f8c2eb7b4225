#pragma once

#include "tallyport/platform/rtl/Currency.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QString>
#include <cerrno>
#include <initializer_list>
#include <vector>

namespace tp {

// Blanks and control characters off both ends (everything up to U+0020).
QString Trim(const QString &text);
QString IntToStr(qint64 value);
// Compares two texts without regard to case in the suite's language
// (Hungarian), as its users' sorted lists order them: an accented letter
// sorts with its plain one (ÁFA before BÉR). Negative, 0 or positive.
int AnsiCompareText(const QString &a, const QString &b);

// The system's reason for a failed call (by default the last one's), in its
// own words: "No space left on device".
QString SystemError(int error = errno);

// The system's multiply-divide: number x numerator / denominator computed
// over 64 bits and rounded half away from zero; -1 when the denominator is 0
// or the result does not fit in 32 bits. Sizes scaled by a zoom use it.
int MulDiv(int number, int numerator, int denominator);

// Decimal, or hexadecimal after "$" or "0x"; leading blanks allowed, an
// optional sign. StrToInt raises EConvertError "'<text>' is not a valid integer value".
bool TryStrToInt(const QString &text, int &value);
int StrToInt(const QString &text);
// StrToInt, or the default for a text that is no integer.
int StrToIntDef(const QString &text, int defaultValue);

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
// The number by a display format such as "#,##0.00": "0" a digit always
// shown, "#" a digit shown when significant, the first "." the decimal point
// and any "," among the integer digits thousands grouping (the process-wide
// separators); text in quotes and other characters before the first digit
// placeholder or after the last stand as they are. Up to three sections
// separated by ";": positive, negative (then without its minus sign) and zero
// (what rounds to zero). An empty format gives FloatToStr.
QString FormatFloat(const QString &format, double value);

// The run-time library's format: "%" [index ":"] ["-"] [width] ["." precision]
// type, "%%" for a percent sign. Types: s (text; precision cuts it), d and u
// (integers; precision is the least number of digits), x (upper-case
// hexadecimal), f (fixed with the process-wide DecimalSeparator, two decimals
// unless a precision says otherwise). Width pads with blanks, on the left
// unless "-". An index takes that argument (counted from 0) and the next
// sequential one after it. Raises EConvertError "Format '<format>' invalid or
// incompatible with argument", or "No argument for format '<format>'".
QString Format(const QString &format, std::initializer_list<Variant> args);
// The same with the separators of `settings` in place of the process-wide ones.
QString Format(const QString &format, std::initializer_list<Variant> args, const TFormatSettings &settings);

// The words text-to-Boolean conversions accept, as two parallel arrays: the
// word at a position of one array pairs with the word at that position of the
// other. Empty until something fills them; the core library's start-up
// extends them when it is loaded.
std::vector<QString> &TrueBoolStrs();
std::vector<QString> &FalseBoolStrs();
// Fills the default pair "True"/"False" when the arrays are empty.
void VerifyBoolStrArray();
// A number converts by its value (0 is False); a word by the arrays, ignoring
// case, True words first. StrToBool raises EConvertError
// "'<text>' is not a valid boolean value".
bool TryStrToBool(const QString &text, bool &value);
bool StrToBool(const QString &text);
bool StrToBoolDef(const QString &text, bool defaultValue);

} // namespace tp
