#pragma once

#include "tallyport/platform/rtl/TextEncoding.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QByteArrayView>

#include <QList>
#include <QString>
#include <memory>

namespace tp {

class TIBSQL;

// The engine's type codes that TIBXSQLVAR::SQLType answers.
namespace IBSQLType {
constexpr int Varying = 448, Text = 452, Double = 480, Float = 482, Long = 496, Short = 500, Timestamp = 510,
              Blob = 520, DFloat = 530, Array = 540, Time = 560, Date = 570, Int64 = 580, Boolean = 32764;
} // namespace IBSQLType

// One result column or one statement parameter. SQLType is the engine's type
// code without the nullable bit (IBSQLType: 448 varchar, 452 char, 480 double,
// 482 float, 496 integer, 500 smallint, 510 timestamp, 520 blob, 540 array,
// 560 time, 570 date, 580 bigint, 32764 boolean); NUMERIC/DECIMAL are integers
// with a negative SQLScale.
//
// Values as Variant: integers as SmallInt/Integer/Int64; scaled numbers as
// Currency when the scale is at most 4 digits, else Double; date, time and
// timestamp as TDateTime; text as String (CHAR keeps its trailing blanks);
// Boolean as Boolean; NULL as Variant::Null(). Text BLOBs (sub_type 1) read
// and write as text. Binary BLOBs and OCTETS text carry their bytes in a String
// with one character per byte (U+0000..U+00FF), so no byte is lost.
class TIBXSQLVAR {
public:
    ~TIBXSQLVAR();
    TIBXSQLVAR(const TIBXSQLVAR &) = delete;
    TIBXSQLVAR &operator=(const TIBXSQLVAR &) = delete;

    int Index() const { return FIndex; }
    // Column alias, or the parameter's name ("" for a "?" parameter).
    QString Name() const { return FName; }
    QString SQLName() const;
    QString RelationName() const;
    int SQLType() const;
    int SQLSubtype() const;
    int SQLScale() const;
    int Size() const;
    bool IsNullable() const;
    // A BLOB of sub_type 1: its bytes are text.
    bool IsTextBlob() const;

    bool IsNull() const;
    Variant AsVariant() const;
    // A CHAR or VARCHAR value as the bytes the engine gave (a CHAR of a
    // multi-byte character set without the padding beyond its length) and
    // their encoding: AsVariant's text without decoding it. False for NULL
    // and for the other types.
    bool TextBytes(QByteArrayView &bytes, TTextEncoding &encoding) const;
    QString AsString() const { return AsVariant().AsString(); }
    int AsInteger() const { return AsVariant().AsInteger(); }
    std::int64_t AsInt64() const { return AsVariant().AsInt64(); }
    double AsDouble() const { return AsVariant().AsDouble(); }
    tp::Currency AsCurrency() const { return AsVariant().AsCurrency(); }
    TDateTime AsDateTime() const { return AsVariant().AsDateTime(); }
    bool AsBoolean() const { return AsVariant().AsBoolean(); }

    // Parameters: sets the value (Null and Empty give NULL) at every place the
    // parameter's name occurs in the statement.
    void SetValue(const Variant &value);
    void Clear() { SetValue(Variant::Null()); }

private:
    // The statement makes its variables and hands their buffers to the engine.
    friend class TIBSQL;
    struct TEngineVar;

    TIBXSQLVAR(TIBSQL *statement, int index, std::unique_ptr<TEngineVar> engine, const QString &name);
    // Output columns: makes the buffers match the described type before a fetch.
    void BindForOutput();
    // Other places of the same parameter name, set together with this one.
    void AddDuplicate(TIBXSQLVAR *other) { FDuplicates.append(other); }
    void SetOwnValue(const Variant &value);
    void SetBuffer(short sqlType, short scale, short subtype, const void *data, std::size_t size);
    TTextEncoding EncodingOf(int charset) const;
    QByteArray EncodeText(const QString &text, int charset) const;

    TIBSQL *FStatement;
    int FIndex;
    QString FName;
    std::unique_ptr<TEngineVar> FEngine;
    QList<TIBXSQLVAR *> FDuplicates;
};

} // namespace tp
