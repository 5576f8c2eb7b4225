/*
 * Fields hold no values of their own: reads go through the bound dataset's FieldValue and
 * OldFieldValue, writes through SetFieldValue, and an unbound field reads Null. The base class
 * maps each TFieldType to the Variant type that the records store (StoredType), converts incoming
 * values to it (Coerce) and gives default alignment and display width per type. Subclasses for
 * each type change only how a value becomes text, and display text passes FormattedTextOf and then
 * OnGetText.
 */
#include "tallyport/platform/data/Field.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/SysUtils.h"

namespace tp {

TField::TField(QObject *owner) : TComponent(owner) {}

TField::TField(QObject *owner, TFieldType type) : TComponent(owner), FDataType(type) {}

TField::~TField()
{
    // Unbinds, so the dataset drops this field from its list before the field is gone.
    SetDataSet(nullptr);
}

void TField::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveField(this);
    // The field number belongs to the old dataset's definitions, so it is reset to -1 whatever the
    // new dataset is.
    FDataSet = nullptr;
    FFieldNo = -1;
    if (dataSet)
        dataSet->AddField(this);
}

int TField::Index() const
{
    // The position in the dataset's field list, or -1 when unbound.
    return FDataSet ? FDataSet->FFields.indexOf(const_cast<TField *>(this)) : -1;
}

Variant TField::AsVariant() const
{
    return FDataSet ? FDataSet->FieldValue(this) : Variant::Null();
}

bool TField::StoredText(QByteArrayView &bytes, TTextEncoding &encoding) const
{
    // Only fields stored as String are asked for; any other type answers false without calling the
    // dataset.
    return FDataSet && StoredType() == Variant::Type::String && FDataSet->StoredText(this, bytes, encoding);
}

Variant TField::OldValue() const
{
    return FDataSet ? FDataSet->OldFieldValue(this) : Variant::Null();
}

void TField::SetAsVariant(const Variant &value)
{
    // DatabaseError never returns, so the next line runs only with a dataset.
    if (!FDataSet)
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()), this);
    FDataSet->SetFieldValue(this, value);
}

Variant TField::Coerce(const Variant &value) const
{
    // Clear values become Null, and a value already of StoredType passes unchanged. Any other
    // value is converted for FDataType; for example, a Double 3.0 given to an ftInteger field
    // comes back through AsInteger as an Integer.
    if (value.IsClear())
        return Variant::Null();
    if (value.VarType() == StoredType())
        return value;
    switch (FDataType) {
    case TFieldType::ftString: case TFieldType::ftFixedChar: case TFieldType::ftMemo: case TFieldType::ftBlob:
        return value.AsString();
    case TFieldType::ftSmallint: return static_cast<std::int16_t>(value.AsInteger());
    case TFieldType::ftInteger: case TFieldType::ftAutoInc: return value.AsInteger();
    case TFieldType::ftLargeint: return value.AsInt64();
    case TFieldType::ftFloat: return value.AsDouble();
    case TFieldType::ftBCD: return value.AsCurrency();
    case TFieldType::ftDate: case TFieldType::ftTime: case TFieldType::ftDateTime: return value.AsDateTime();
    case TFieldType::ftBoolean: return value.AsBoolean();
    case TFieldType::ftUnknown: break;
    }
    // ftUnknown keeps the value as given.
    return value;
}

TDataSet *TField::LookupDataSet() const
{
    return static_cast<TDataSet *>(FLookupDataSet.data());
}

void TField::SetLookupDataSet(TDataSet *dataSet)
{
    FLookupDataSet = dataSet;
}

void TField::SetLookupKeys(int lookupRecord)
{
    // Copies into this dataset's KeyFields the key values of the lookup dataset's record at
    // display position lookupRecord, pairing the lists by order. For example, KeyFields
    // "CustId;Branch" with LookupKeyFields "Id;Branch" sets CustId from Id and Branch from Branch.
    // It raises when the field is no lookup field, the position is out of range or the counts
    // differ.
    const TDataSet *source = LookupDataSet();
    if (!Lookup() || !source || !FDataSet)
        DatabaseError(QStringLiteral("Field '%1' is no lookup field").arg(FFieldName), this);
    if (lookupRecord < 0 || lookupRecord >= source->RecordCount())
        DatabaseError(QStringLiteral("Field '%1' has no lookup record %2").arg(FFieldName).arg(lookupRecord), this);
    const QList<TField *> keys = FDataSet->GetFieldList(FKeyFields);
    const QList<TField *> sourceKeys = source->GetFieldList(FLookupKeyFields);
    if (keys.size() != sourceKeys.size())
        DatabaseError(QStringLiteral("Field '%1' has %2 key fields for %3 lookup key fields")
                          .arg(FFieldName).arg(keys.size()).arg(sourceKeys.size()),
                      this);
    for (qsizetype i = 0; i < keys.size(); ++i)
        keys[i]->SetValue(source->RecordValue(lookupRecord, sourceKeys[i]));
}

bool TField::CanModify() const
{
    // Calculated fields are never writable, and neither is any field of a dataset that refuses
    // changes.
    return !FReadOnly && !Calculated() && FDataSet && FDataSet->CanModify();
}

TAlignment TField::Alignment() const
{
    // An alignment set through SetAlignment wins over the default for the type.
    if (FAlignmentSet)
        return FAlignment;
    switch (FDataType) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftLargeint: case TFieldType::ftAutoInc:
    case TFieldType::ftFloat: case TFieldType::ftBCD:
        return TAlignment::taRightJustify;
    default:
        return TAlignment::taLeftJustify;
    }
}

void TField::SetAlignment(TAlignment value)
{
    FAlignment = value;
    FAlignmentSet = true;
}

int TField::TextLimit() const
{
    const bool text = FDataType == TFieldType::ftString || FDataType == TFieldType::ftFixedChar;
    // Zero for non-text types and for text fields of size 0.
    return text && FSize > 0 ? FSize : 0;
}

int TField::DisplayWidth() const
{
    // An explicit width wins; otherwise the width comes from the type, and a text field of size 0
    // gets 20.
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    switch (FDataType) {
    case TFieldType::ftString: case TFieldType::ftFixedChar: return FSize > 0 ? FSize : 20;
    case TFieldType::ftSmallint: return 6;
    case TFieldType::ftInteger: case TFieldType::ftAutoInc: return 11;
    case TFieldType::ftLargeint: case TFieldType::ftFloat: case TFieldType::ftBCD: return 15;
    case TFieldType::ftDate: case TFieldType::ftTime: return 10;
    case TFieldType::ftDateTime: return 18;
    case TFieldType::ftBoolean: return 5;
    default: return 10;
    }
}

QString TField::TextOf(const Variant &value) const
{
    return value.AsString();
}

QString TField::DisplayTextOf(const Variant &value) const
{
    // The formatted text comes first; OnGetText may then replace it, with true marking display
    // text.
    QString text = FormattedTextOf(value);
    if (OnGetText)
        OnGetText(this, value, text, true);
    return text;
}

int TField::AsInteger() const
{
    const Variant v = AsVariant();
    // Each As accessor reads a clear value as the type's zero: 0, 0.0, an empty Currency or
    // TDateTime, or false.
    return v.IsClear() ? 0 : v.AsInteger();
}

std::int64_t TField::AsLargeInt() const
{
    const Variant v = AsVariant();
    return v.IsClear() ? 0 : v.AsInt64();
}

double TField::AsFloat() const
{
    const Variant v = AsVariant();
    return v.IsClear() ? 0.0 : v.AsDouble();
}

tp::Currency TField::AsCurrency() const
{
    const Variant v = AsVariant();
    return v.IsClear() ? tp::Currency() : v.AsCurrency();
}

TDateTime TField::AsDateTime() const
{
    const Variant v = AsVariant();
    return v.IsClear() ? TDateTime() : v.AsDateTime();
}

bool TField::AsBoolean() const
{
    const Variant v = AsVariant();
    return !v.IsClear() && v.AsBoolean();
}

TStringField::TStringField(QObject *owner) : TField(owner, TFieldType::ftString) {}

int TStringField::AsInteger() const
{
    // Text fields convert their own text, not the stored Variant.
    return StrToInt(AsString());
}

double TStringField::AsFloat() const
{
    return StrToFloat(AsString());
}

TNumericField::TNumericField(QObject *owner, TFieldType type) : TField(owner, type) {}

QString TNumericField::FormattedTextOf(const Variant &value) const
{
    // Without a DisplayFormat, or for a clear value, this is the plain text; otherwise the value
    // is formatted as a double.
    if (FDisplayFormat.isEmpty() || value.IsClear())
        return TextOf(value);
    return FormatFloat(FDisplayFormat, value.AsDouble());
}

TIntegerField::TIntegerField(QObject *owner) : TNumericField(owner, TFieldType::ftInteger) {}

TIntegerField::TIntegerField(QObject *owner, TFieldType type) : TNumericField(owner, type) {}

Variant::Type TField::StoredType() const
{
    switch (FDataType) {
    case TFieldType::ftString: case TFieldType::ftFixedChar: case TFieldType::ftMemo: case TFieldType::ftBlob:
        return Variant::Type::String;
    case TFieldType::ftSmallint: return Variant::Type::SmallInt;
    case TFieldType::ftInteger: case TFieldType::ftAutoInc: return Variant::Type::Integer;
    case TFieldType::ftLargeint: return Variant::Type::Int64;
    case TFieldType::ftFloat: return Variant::Type::Double;
    case TFieldType::ftBCD: return Variant::Type::Currency;
    case TFieldType::ftDate: case TFieldType::ftTime: case TFieldType::ftDateTime: return Variant::Type::DateTime;
    case TFieldType::ftBoolean: return Variant::Type::Boolean;
    case TFieldType::ftUnknown: break;
    }
    // ftUnknown has no stored type and gives Empty.
    return Variant::Type::Empty;
}

TAutoIncField::TAutoIncField(QObject *owner) : TIntegerField(owner, TFieldType::ftAutoInc) {}

TSmallintField::TSmallintField(QObject *owner) : TIntegerField(owner, TFieldType::ftSmallint) {}

TLargeintField::TLargeintField(QObject *owner) : TNumericField(owner, TFieldType::ftLargeint) {}

TFloatField::TFloatField(QObject *owner) : TNumericField(owner, TFieldType::ftFloat) {}

QString TFloatField::TextOf(const Variant &value) const
{
    // Null shows as empty text.
    return value.IsClear() ? QString() : FloatToStr(value.AsDouble());
}

TBCDField::TBCDField(QObject *owner) : TNumericField(owner, TFieldType::ftBCD) {}

QString TBCDField::TextOf(const Variant &value) const
{
    return value.IsClear() ? QString() : CurrToStr(value.AsCurrency());
}

TDateTimeField::TDateTimeField(QObject *owner) : TField(owner, TFieldType::ftDateTime) {}

TDateTimeField::TDateTimeField(QObject *owner, TFieldType type) : TField(owner, type) {}

QString TDateTimeField::TextOf(const Variant &value) const
{
    // Subclasses choose the format through TextFormat; the plain date-time field passes an empty
    // one.
    return value.IsClear() ? QString() : FormatDateTime(TextFormat(), value.AsDateTime());
}

QString TDateTimeField::TextFormat() const
{
    return QString();
}

QString TDateTimeField::FormattedTextOf(const Variant &value) const
{
    // A DisplayFormat replaces TextFormat for display text only.
    if (FDisplayFormat.isEmpty() || value.IsClear())
        return TextOf(value);
    return FormatDateTime(FDisplayFormat, value.AsDateTime());
}

TDateField::TDateField(QObject *owner) : TDateTimeField(owner, TFieldType::ftDate) {}

QString TDateField::TextFormat() const
{
    // Read from FormatSettings on each call, so a changed setting shows at once.
    return FormatSettings().ShortDateFormat;
}

TTimeField::TTimeField(QObject *owner) : TDateTimeField(owner, TFieldType::ftTime) {}

QString TTimeField::TextFormat() const
{
    return FormatSettings().LongTimeFormat;
}

TBooleanField::TBooleanField(QObject *owner) : TField(owner, TFieldType::ftBoolean) {}

TBlobField::TBlobField(QObject *owner) : TField(owner, TFieldType::ftBlob) {}

TBlobField::TBlobField(QObject *owner, TFieldType type) : TField(owner, type) {}

// A memo is a blob field typed ftMemo, which StoredType also keeps as a String.
TMemoField::TMemoField(QObject *owner) : TBlobField(owner, TFieldType::ftMemo) {}

} // namespace tp
