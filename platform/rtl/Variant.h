#pragma once

#include "tallyport/platform/rtl/Currency.h"
#include "tallyport/platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>
#include <variant>

namespace tp {

// A value of one of the program's dynamic types, as fields, parameters and
// helper routines pass them around. Null is a database NULL; Empty is "no value yet".
class Variant {
public:
    enum class Type { Empty, Null, SmallInt, Integer, Int64, Double, Currency, DateTime, String, Boolean };

    Variant() = default;
    static Variant Null();
    Variant(std::int16_t v) : FValue(v) {}
    Variant(std::int32_t v) : FValue(v) {}
    Variant(std::int64_t v) : FValue(v) {}
    Variant(double v) : FValue(v) {}
    Variant(tp::Currency v) : FValue(v) {}
    Variant(TDateTime v) : FValue(v) {}
    Variant(const QString &v) : FValue(v) {}
    Variant(const char *v) : FValue(QString::fromUtf8(v)) {}
    Variant(bool v) : FValue(v) {}

    Type VarType() const;
    bool IsNull() const { return VarType() == Type::Null; }
    bool IsEmpty() const { return VarType() == Type::Empty; }
    // Null or Empty: no value at all.
    bool IsClear() const { return IsNull() || IsEmpty(); }
    bool IsNumeric() const;

    // Conversions raise EConvertError where the run-time library would
    // ("Could not convert variant of type (%s) into type (%s)").
    QString AsString() const;
    std::int64_t AsInt64() const;
    int AsInteger() const;
    double AsDouble() const;
    tp::Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    static QString TypeName(Type type);

    friend bool operator==(const Variant &a, const Variant &b);

private:
    struct NullTag {
        bool operator==(const NullTag &) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, std::int16_t, std::int32_t, std::int64_t, double,
                                 tp::Currency, TDateTime, QString, bool>;
    Storage FValue;
    [[noreturn]] void CannotConvert(Type to) const;
};

} // namespace tp
