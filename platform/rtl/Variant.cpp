/*
 * Implements Variant, a value held in a std::variant whose alternative index is read directly as
 * the Type enum. The Storage alternatives and the enumerators must therefore stay in the same
 * order. AsInteger, AsCurrency, AsDateTime and AsBoolean fall back on AsInt64 or AsDouble for
 * types they do not handle themselves. Unconvertible cases end in CannotConvert, which throws
 * EConvertError naming both types and never returns. Equality compares same-typed values directly
 * and mixed ones as numbers or as text.
 */
#include "tallyport/platform/rtl/Variant.h"

#include "tallyport/platform/rtl/Exceptions.h"

#include <cmath>
#include <limits>

namespace tp {

Variant Variant::Null()
{
    Variant v;
    // NullTag is a separate alternative, so a Null differs from the default-constructed Empty,
    // which holds std::monostate.
    v.FValue = NullTag{};
    return v;
}

Variant::Type Variant::VarType() const
{
    return static_cast<Type>(FValue.index());
}

bool Variant::IsNumeric() const
{
    // Boolean and DateTime do not count as numeric, which sends them to the text comparison in
    // operator==.
    switch (VarType()) {
    case Type::SmallInt: case Type::Integer: case Type::Int64: case Type::Double: case Type::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::TypeName(Type type)
{
    switch (type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::SmallInt: return QStringLiteral("SmallInt");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Int64: return QStringLiteral("Int64");
    case Type::Double: return QStringLiteral("Double");
    case Type::Currency: return QStringLiteral("Currency");
    // DateTime is reported as "Date" in conversion messages.
    case Type::DateTime: return QStringLiteral("Date");
    case Type::String: return QStringLiteral("String");
    case Type::Boolean: return QStringLiteral("Boolean");
    }
    return QString();
}

void Variant::CannotConvert(Type to) const
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(TypeName(VarType()), TypeName(to)));
}

QString Variant::AsString() const
{
    switch (VarType()) {
    case Type::Empty: case Type::Null: return QString();
    case Type::SmallInt: return QString::number(std::get<std::int16_t>(FValue));
    case Type::Integer: return QString::number(std::get<std::int32_t>(FValue));
    case Type::Int64: return QString::number(std::get<std::int64_t>(FValue));
    // QString::number always writes '.', whatever the process-wide separator.
    case Type::Double: return QString::number(std::get<double>(FValue), 'g', 15);
    case Type::Currency: return std::get<tp::Currency>(FValue).ToString();
    case Type::DateTime: {
        TDateTime d = std::get<TDateTime>(FValue);
        double frac = d.Value() - std::trunc(d.Value());
        // A value with no fractional part prints as a date alone. Any other value, including a
        // negative one with a fraction, gets a time to the second.
        if (frac == 0)
            return d.Date().toString(QStringLiteral("yyyy-MM-dd"));
        return d.ToDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Type::String: return std::get<QString>(FValue);
    case Type::Boolean: return std::get<bool>(FValue) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

std::int64_t Variant::AsInt64() const
{
    switch (VarType()) {
    case Type::Empty: return 0;
    case Type::SmallInt: return std::get<std::int16_t>(FValue);
    case Type::Integer: return std::get<std::int32_t>(FValue);
    case Type::Int64: return std::get<std::int64_t>(FValue);
    case Type::Double: case Type::Currency: case Type::DateTime: {
        // In the default rounding mode nearbyint gives 2 for 2.5 and 4 for 3.5.
        double d = AsDouble();
        // Banker's rounding, as the run-time library rounds a variant to an integer.
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    case Type::String: {
        bool ok = false;
        // Accepts base-10 integers only, after trimming, so "1.5" raises.
        qlonglong v = std::get<QString>(FValue).trimmed().toLongLong(&ok);
        if (!ok)
            CannotConvert(Type::Int64);
        return v;
    }
    // True converts to -1, and so to -1.0 in AsDouble.
    case Type::Boolean: return std::get<bool>(FValue) ? -1 : 0;
    case Type::Null: break;
    }
    CannotConvert(Type::Int64);
}

int Variant::AsInteger() const
{
    std::int64_t v = AsInt64();
    // A value outside the 32-bit range raises with Integer as the target, not Int64.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        CannotConvert(Type::Integer);
    return static_cast<int>(v);
}

double Variant::AsDouble() const
{
    switch (VarType()) {
    case Type::Empty: return 0;
    case Type::SmallInt: case Type::Integer: case Type::Int64: case Type::Boolean:
        return static_cast<double>(AsInt64());
    case Type::Double: return std::get<double>(FValue);
    case Type::Currency: return std::get<tp::Currency>(FValue).ToDouble();
    case Type::DateTime: return std::get<TDateTime>(FValue).Value();
    case Type::String: {
        bool ok = false;
        double v = std::get<QString>(FValue).trimmed().toDouble(&ok);
        if (!ok)
            CannotConvert(Type::Double);
        return v;
    }
    case Type::Null: break;
    }
    CannotConvert(Type::Double);
}

tp::Currency Variant::AsCurrency() const
{
    if (VarType() == Type::Currency)
        return std::get<tp::Currency>(FValue);
    // Integers are scaled by Currency::Scale directly, without a trip through double. Everything
    // else goes through AsDouble, so Null raises naming Double, and Boolean True gives -1.
    if (VarType() == Type::SmallInt || VarType() == Type::Integer || VarType() == Type::Int64)
        return tp::Currency::FromRaw(AsInt64() * tp::Currency::Scale);
    return tp::Currency::FromDouble(AsDouble());
}

TDateTime Variant::AsDateTime() const
{
    if (VarType() == Type::DateTime)
        return std::get<TDateTime>(FValue);
    // An ISO date-time is tried first, then an ISO date alone; a string that fits neither raises.
    if (VarType() == Type::String) {
        const QString &s = std::get<QString>(FValue);
        QDateTime dt = QDateTime::fromString(s.trimmed(), Qt::ISODate);
        if (dt.isValid())
            return TDateTime::FromDateTime(dt);
        QDate d = QDate::fromString(s.trimmed(), Qt::ISODate);
        if (d.isValid())
            return TDateTime::FromDate(d);
        CannotConvert(Type::DateTime);
    }
    // Every other type goes through AsDouble, so Empty gives the value 0 and Null raises naming
    // Double.
    return TDateTime(AsDouble());
}

bool Variant::AsBoolean() const
{
    switch (VarType()) {
    case Type::Empty: return false;
    case Type::Boolean: return std::get<bool>(FValue);
    case Type::String: {
        // "True" or "False" in any case after trimming, and otherwise any number, with nonzero
        // meaning true.
        QString s = std::get<QString>(FValue).trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        double v = s.toDouble(&ok);
        if (!ok)
            CannotConvert(Type::Boolean);
        return v != 0;
    }
    case Type::Null: CannotConvert(Type::Boolean);
    // Integers, Double, Currency and DateTime are true when nonzero.
    default: return AsDouble() != 0;
    }
}

bool operator==(const Variant &a, const Variant &b)
{
    // Same types compare their stored values: Null equals Null and Empty equals Empty, but a
    // Double NaN equals nothing.
    if (a.VarType() == b.VarType())
        return a.FValue == b.FValue;
    // Null and Empty never equal a value of another type, not even each other.
    if (a.IsClear() || b.IsClear())
        return false;
    if (a.IsNumeric() && b.IsNumeric())
        return a.AsDouble() == b.AsDouble();
    // Remaining mixes compare as text: Integer 1 equals String "1", and Boolean True equals String
    // "True" but not Integer -1.
    return a.AsString() == b.AsString();
}

} // namespace tp
