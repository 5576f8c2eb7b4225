#pragma once

#include "platform/rtl/Variant.h"

#include <QList>
#include <QString>
#include <ibase.h>
#include <vector>

namespace tp {

class TIBSQL;

// One result column or one statement parameter. SQLType is the engine's type
// code without the nullable bit (448 varchar, 452 char, 480 double, 482 float,
// 496 integer, 500 smallint, 510 timestamp, 520 blob, 530 array, 560 time,
// 570 date, 580 bigint, 32764 boolean); NUMERIC/DECIMAL are integers with a
// negative SQLScale.
//
// Values as Variant: integers as SmallInt/Integer/Int64; scaled numbers as
// Currency when the scale is at most 4 digits, else Double; date, time and
// timestamp as TDateTime; text as String (CHAR keeps its trailing blanks);
// Boolean as Boolean; NULL as Variant::Null(). Text BLOBs (sub_type 1) read
// and write as text. Binary BLOBs and OCTETS text carry their bytes in a String
// with one character per byte (U+0000..U+00FF), so no byte is lost.
class TIBXSQLVAR {
public:
    TIBXSQLVAR(TIBSQL *statement, int index, const XSQLVAR &described, const QString &name);
    TIBXSQLVAR(const TIBXSQLVAR &) = delete;
    TIBXSQLVAR &operator=(const TIBXSQLVAR &) = delete;

    int Index() const { return FIndex; }
    // Column alias, or the parameter's name ("" for a "?" parameter).
    QString Name() const { return FName; }
    QString SQLName() const;
    QString RelationName() const;
    int SQLType() const { return FDescribed.sqltype & ~1; }
    int SQLSubtype() const { return FDescribed.sqlsubtype; }
    int SQLScale() const { return FDescribed.sqlscale; }
    int Size() const { return FDescribed.sqllen; }
    bool IsNullable() const { return (FDescribed.sqltype & 1) != 0; }

    bool IsNull() const;
    Variant AsVariant() const;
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

    // The engine's view of the variable, pointing into this object's buffers.
    XSQLVAR &Var() { return FVar; }
    // Output columns: makes the buffers match the described type before a fetch.
    void BindForOutput();
    // Other places of the same parameter name, set together with this one.
    void AddDuplicate(TIBXSQLVAR *other) { FDuplicates.append(other); }

private:
    void SetOwnValue(const Variant &value);
    void SetBuffer(short sqlType, short scale, short subtype, const void *data, std::size_t size);
    QString DecodeText(const QByteArray &bytes, int charset) const;
    QByteArray EncodeText(const QString &text, int charset) const;
    QByteArray ReadBlob() const;
    ISC_QUAD WriteBlob(const QByteArray &bytes) const;

    TIBSQL *FStatement;
    int FIndex;
    XSQLVAR FDescribed;
    QString FName;
    XSQLVAR FVar;
    std::vector<char> FData;
    short FIndicator = 0;
    QList<TIBXSQLVAR *> FDuplicates;
};

} // namespace tp
