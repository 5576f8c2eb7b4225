/*
 * Stores and converts the value of one statement parameter of the in-memory table. Each typed
 * setter writes the value's native bytes with a client type code and a scale through Store, which
 * also clears the NULL flag. Each typed getter first answers NULL with an empty or zero value,
 * then dispatches on the stored type code: text is parsed in the connection's encoding, float
 * types are read back as double, and integer types are scaled by the stored decimal scale. A
 * stored type with no route to the requested type raises the client's invalid-conversion error.
 */
#include "tallyport/core/IBMemTableParam.h"

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tp {

namespace {

// The client API's type codes of the values a parameter stores.
constexpr int SqlVarying = 448;
constexpr int SqlText = 452;
constexpr int SqlDouble = 480;
constexpr int SqlFloat = 482;
constexpr int SqlLong = 496;
constexpr int SqlShort = 500;
constexpr int SqlTimestamp = 510;
constexpr int SqlDFloat = 530;
constexpr int SqlInt64 = 580;

// The code page number meaning UTF-8; with any other number StoredText and SetAsString use code
// page 1250.
constexpr int Utf8CodePage = 65001;

// Integer power of ten by repeated multiplication; an exponent of zero or below gives 1.
std::int64_t PowerOfTen(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

TIBMemTableParam::TIBMemTableParam(TIBMemTableParamModes mode, int codePage)
    : FMode(mode), FCharacterSetCodePage(codePage)
{
}

void TIBMemTableParam::InvalidConversion()
{
    IBClientError(TIBClientError::InvalidDataConversion);
}

// Only a change from a value to NULL frees the bytes; size, type and scale stay, so clearing the
// flag again leaves a type with no bytes behind it.
void TIBMemTableParam::SetIsNull(bool value)
{
    if (value && !FIsNull)
        FData.clear();
    FIsNull = value;
}

// Copies exactly `size` bytes from `data`; callers pass the width of the native value, 2, 4 or 8.
void TIBMemTableParam::Store(int sqlType, int scale, const void *data, int size)
{
    FData.assign(static_cast<std::size_t>(size), 0);
    std::memcpy(FData.data(), data, static_cast<std::size_t>(size));
    FSize = size;
    FSQLType = sqlType;
    FScale = scale;
    FIsNull = false;
}

bool TIBMemTableParam::IsIntegerType() const
{
    return FSQLType == SqlLong || FSQLType == SqlShort || FSQLType == SqlInt64;
}

bool TIBMemTableParam::IsFloatType() const
{
    return FSQLType == SqlDouble || FSQLType == SqlFloat || FSQLType == SqlDFloat;
}

// A value whose bytes were let go of (IsNull set and cleared again) reads as zero.
std::int64_t TIBMemTableParam::StoredInteger() const
{
    // The byte width follows the type code: 2 for SqlShort, 4 for SqlLong, 8 otherwise, which
    // covers SqlInt64.
    const std::size_t width = FSQLType == SqlShort ? 2 : FSQLType == SqlLong ? 4 : 8;
    if (FData.size() < width)
        return 0;
    if (width == 2) {
        std::int16_t v;
        std::memcpy(&v, FData.data(), 2);
        return v;
    }
    if (width == 4) {
        std::int32_t v;
        std::memcpy(&v, FData.data(), 4);
        return v;
    }
    std::int64_t v;
    std::memcpy(&v, FData.data(), 8);
    return v;
}

double TIBMemTableParam::StoredFloat() const
{
    if (FSQLType == SqlFloat) {
        float v = 0;
        if (FData.size() >= 4)
            std::memcpy(&v, FData.data(), 4);
        return v;
    }
    double v = 0;
    if (FData.size() >= 8)
        std::memcpy(&v, FData.data(), 8);
    return v;
}

QString TIBMemTableParam::StoredText() const
{
    // An empty string stored by SetAsString keeps its old bytes but sets FSize to 0, so the size
    // check comes first.
    if (FSize == 0 || FData.empty())
        return QString();
    // FSize excludes the trailing zero byte SetAsString appends, so that byte is never decoded.
    const QByteArray bytes(FData.data(), std::min<qsizetype>(FSize, static_cast<qsizetype>(FData.size())));
    return FCharacterSetCodePage == Utf8CodePage ? QString::fromUtf8(bytes) : FromCp1250(bytes);
}

double TIBMemTableParam::ScaledDouble() const
{
    const double value = static_cast<double>(StoredInteger());
    if (FScale == 0)
        return value;
    // A negative scale counts decimals: 12345 stored with scale -2 becomes 12345 / 10^2 = 123.45;
    // a positive scale multiplies instead.
    const double scaled = FScale > 0 ? value * std::pow(10.0, FScale) : value / std::pow(10.0, -FScale);
    // Rounded to the scale's decimals through its text, as the value was meant.
    const int decimals = std::abs(FScale);
    return QString::number(scaled, 'f', decimals).toDouble();
}

double TIBMemTableParam::AsDouble() const
{
    if (FIsNull)
        return 0;
    // Unparsable text raises rather than returning 0.
    if (FSQLType == SqlText) {
        double value = 0;
        if (!TryStrToFloat(StoredText(), value))
            InvalidConversion();
        return value;
    }
    if (IsFloatType())
        return StoredFloat();
    if (IsIntegerType())
        return ScaledDouble();
    // Reached for timestamps and for type codes not handled above.
    InvalidConversion();
}

void TIBMemTableParam::SetAsDouble(double value)
{
    Store(SqlDouble, 0, &value, 8);
}

float TIBMemTableParam::AsFloat() const
{
    const double value = AsDouble();
    // Infinity and NaN pass the range check unchanged; only finite values beyond the float maximum
    // raise.
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        InvalidConversion();
    return static_cast<float>(value);
}

void TIBMemTableParam::SetAsFloat(float value)
{
    Store(SqlFloat, 0, &value, 4);
}

tp::Currency TIBMemTableParam::AsCurrency() const
{
    // Goes through the double reading and rounds to the nearest raw currency unit, so text and
    // float values convert too.
    return tp::Currency::FromRaw(std::llround(AsDouble() * tp::Currency::Scale));
}

void TIBMemTableParam::SetAsCurrency(tp::Currency value)
{
    // Kept as a 64-bit integer of scale -4 holding the currency's raw value, so AsString and
    // AsVariant read it back through AsCurrency.
    const std::int64_t raw = value.Raw();
    Store(SqlInt64, -4, &raw, 8);
}

TDateTime TIBMemTableParam::AsDateTime() const
{
    if (FIsNull)
        return TDateTime();
    if (FSQLType == SqlText) {
        TDateTime value;
        if (!TryStrToDate(StoredText(), value))
            InvalidConversion();
        return value;
    }
    if (FSQLType == SqlTimestamp)
        return TDateTime(StoredFloat());
    InvalidConversion();
}

void TIBMemTableParam::SetAsDateTime(TDateTime value)
{
    // The day count is stored as a double; StoredFloat reads it back as 8 bytes because
    // SqlTimestamp is not SqlFloat.
    const double days = value.Value();
    Store(SqlTimestamp, 0, &days, 8);
}

std::int64_t TIBMemTableParam::AsInt64() const
{
    if (FIsNull)
        return 0;
    if (FSQLType == SqlText) {
        bool ok = false;
        const std::int64_t value = StoredText().trimmed().toLongLong(&ok);
        if (!ok)
            InvalidConversion();
        return value;
    }
    // Floats truncate toward zero, so 2.7 and -2.7 give 2 and -2.
    if (IsFloatType())
        return static_cast<std::int64_t>(std::trunc(AsDouble()));
    if (IsIntegerType()) {
        const std::int64_t value = StoredInteger();
        // The scale is applied in integer arithmetic: 12345 with scale -2 gives 123, dropping the
        // remainder; with scale 1 it gives 123450.
        return FScale >= 0 ? value * PowerOfTen(FScale) : value / PowerOfTen(-FScale);
    }
    InvalidConversion();
}

void TIBMemTableParam::SetAsInt64(std::int64_t value)
{
    Store(SqlInt64, 0, &value, 8);
}

int TIBMemTableParam::AsInteger() const
{
    if (FIsNull)
        return 0;
    if (FSQLType == SqlText) {
        int value = 0;
        if (!TryStrToInt(StoredText(), value))
            InvalidConversion();
        return value;
    }
    // Numbers go through the double reading, are truncated, then narrowed to 32 bits.
    if (IsFloatType() || IsIntegerType())
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::int64_t>(std::trunc(AsDouble()))));
    InvalidConversion();
}

void TIBMemTableParam::SetAsInteger(int value)
{
    const std::int32_t v = value;
    Store(SqlLong, 0, &v, 4);
}

std::int16_t TIBMemTableParam::AsShort() const
{
    // Any conversion failure of AsInteger is raised again as the invalid-conversion error.
    try {
        return static_cast<std::int16_t>(AsInteger());
    } catch (const Exception &) {
        InvalidConversion();
    }
}

void TIBMemTableParam::SetAsShort(std::int16_t value)
{
    Store(SqlShort, 0, &value, 2);
}

QString TIBMemTableParam::AsString() const
{
    if (FIsNull)
        return QString();
    if (FSQLType == SqlText)
        return StoredText();
    if (IsFloatType())
        return FloatToStr(StoredFloat());
    if (IsIntegerType()) {
        // Unscaled integers print as integers; scales from -4 upward go through currency and
        // CurrToStr, finer scales through double and FloatToStr.
        if (FScale == 0)
            return IntToStr(StoredInteger());
        if (FScale < -4)
            return FloatToStr(AsDouble());
        return CurrToStr(AsCurrency());
    }
    if (FSQLType == SqlTimestamp)
        return FormatDateTime(QString(), AsDateTime());
    InvalidConversion();
}

void TIBMemTableParam::SetAsString(const QString &value)
{
    FSQLType = SqlText;
    FScale = 0;
    FIsNull = false;
    // An empty string is a non-NULL text of size 0; the old bytes stay, but StoredText ignores
    // them.
    if (value.isEmpty()) {
        FSize = 0;
        return;
    }
    const QByteArray bytes = FCharacterSetCodePage == Utf8CodePage ? value.toUtf8() : ToCp1250(value);
    // One extra zero byte terminates the text; FSize counts only the encoded bytes.
    FData.assign(static_cast<std::size_t>(bytes.size()) + 1, 0);
    std::memcpy(FData.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    FSize = static_cast<int>(bytes.size());
}

Variant TIBMemTableParam::AsVariant() const
{
    if (FIsNull)
        return Variant::Null();
    if (FSQLType == SqlText)
        return StoredText();
    if (IsFloatType())
        return StoredFloat();
    if (IsIntegerType()) {
        // Only SqlInt64 keeps 64 bits; SqlLong and SqlShort become 32-bit integers.
        if (FScale == 0)
            return FSQLType == SqlInt64 ? Variant(StoredInteger()) : Variant(static_cast<std::int32_t>(StoredInteger()));
        if (FScale < -4)
            return AsDouble();
        return AsCurrency();
    }
    if (FSQLType == SqlTimestamp)
        return AsDateTime();
    InvalidConversion();
}

void TIBMemTableParam::SetAsVariant(const Variant &value)
{
    // Variant types not listed leave the parameter as it was.
    switch (value.VarType()) {
    case Variant::Type::Empty: case Variant::Type::Null: SetIsNull(true); break;
    case Variant::Type::SmallInt: case Variant::Type::Integer: SetAsInteger(value.AsInteger()); break;
    case Variant::Type::Int64: SetAsInt64(value.AsInt64()); break;
    case Variant::Type::Double: SetAsDouble(value.AsDouble()); break;
    case Variant::Type::Currency: SetAsCurrency(value.AsCurrency()); break;
    case Variant::Type::DateTime: SetAsDateTime(value.AsDateTime()); break;
    case Variant::Type::String: SetAsString(value.AsString()); break;
    // Booleans are stored as SqlLong, so they read back as the integers 1 and 0, not as booleans.
    case Variant::Type::Boolean: SetAsInteger(value.AsBoolean() ? 1 : 0); break;
    }
}

} // namespace tp
