#pragma once

#include "tallyport/platform/rtl/Currency.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QFlags>
#include <QString>
#include <cstdint>
#include <vector>

namespace tp {

// The statement roles of the in-memory table, one per statement it runs.
enum class TIBMemTableParamMode { pmSelect = 1, pmInsert = 2, pmUpdate = 4, pmDelete = 8, pmRefresh = 16 };
Q_DECLARE_FLAGS(TIBMemTableParamModes, TIBMemTableParamMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIBMemTableParamModes)

// One named statement parameter of the in-memory table that no field feeds,
// stored as the client API describes an SQL variable: type code, scale, byte
// size and the value bytes in native form. Each writer sets the type it
// stands for; the readers convert from whatever type was stored and raise
// "Invalid data conversion" where no conversion exists. Text is encoded in
// the code page of the connection (0: the Windows code page 1250 of the suite).
class TIBMemTableParam {
public:
    TIBMemTableParam(TIBMemTableParamModes mode, int codePage);

    QString Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    // True makes the parameter NULL and lets go of its value; False only clears the flag.
    bool IsNull() const { return FIsNull; }
    void SetIsNull(bool value);
    void Clear() { SetIsNull(true); }
    int Size() const { return FSize; }
    int SQLType() const { return FSQLType; }
    int Scale() const { return FScale; }
    TIBMemTableParamModes SQLMode() const { return FMode; }

    double AsDouble() const;
    void SetAsDouble(double value);
    // The 32-bit float; a value beyond its range does not convert.
    float AsFloat() const;
    void SetAsFloat(float value);
    tp::Currency AsCurrency() const;
    void SetAsCurrency(tp::Currency value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    std::int64_t AsInt64() const;
    void SetAsInt64(std::int64_t value);
    int AsInteger() const;
    void SetAsInteger(int value);
    int AsLong() const { return AsInteger(); }
    void SetAsLong(int value) { SetAsInteger(value); }
    std::int16_t AsShort() const;
    void SetAsShort(std::int16_t value);
    QString AsString() const;
    void SetAsString(const QString &value);
    // Null for NULL; text, double, integer, 64-bit integer, currency or
    // date-time by the stored type. The table sends every parameter as this
    // value, so a 64-bit integer gives its number rather than refusing.
    Variant AsVariant() const;
    // Null and Empty make it NULL; Boolean is stored as the integer 1 or 0.
    void SetAsVariant(const Variant &value);
    Variant Value() const { return AsVariant(); }
    void SetValue(const Variant &value) { SetAsVariant(value); }

private:
    void Store(int sqlType, int scale, const void *data, int size);
    // The stored number as a 64-bit integer, or the bytes of a float type as double.
    std::int64_t StoredInteger() const;
    double StoredFloat() const;
    QString StoredText() const;
    bool IsIntegerType() const;
    bool IsFloatType() const;
    double ScaledDouble() const;
    [[noreturn]] static void InvalidConversion();

    QString FName;
    std::vector<char> FData;
    int FSize = 0;
    int FSQLType = 0;
    int FScale = 0;
    TIBMemTableParamModes FMode;
    bool FIsNull = true;
    int FCharacterSetCodePage;
};

} // namespace tp
