#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/TextEncoding.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace tp {

class TDataSet;
class TField;

// Fills the text a field shows for `value`; `text` comes with the field's own
// text (display-formatted when `displayText`).
using TFieldGetTextEvent = std::function<void(const TField *sender, const Variant &value, QString &text,
                                               bool displayText)>;

enum class TFieldType {
    ftUnknown, ftString, ftFixedChar, ftSmallint, ftInteger, ftLargeint, ftAutoInc, ftFloat, ftBCD,
    ftDate, ftTime, ftDateTime, ftMemo, ftBlob, ftBoolean
};

// Where a field's value comes from: a column of the records, or OnCalcFields
// (fkCalculated, kept beside the columns; fkInternalCalc is a column filled by
// the dataset itself), or another dataset (fkLookup, kept beside the columns
// like a calculated one: the LookupResultField of the LookupDataSet record
// whose LookupKeyFields equal this dataset's KeyFields).
enum class TFieldKind { fkData, fkCalculated, fkInternalCalc, fkLookup };

// How controls place a field's text in its cell.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// One column of a dataset as the program reads it: a component owned by the
// dataset (default fields) or by the window that declares it (persistent
// fields), listed in the dataset's Fields. Its value is the column's value in
// the dataset's current record (the edit buffer while editing); a closed or
// empty dataset gives NULL. A NULL value reads as "", 0, 0.0, date 0 or False
// through the As... accessors. Writing needs the dataset in edit or insert
// state (calculated fields: in OnCalcFields); the value is stored in the
// field's own type.
class TField : public TComponent {
    Q_OBJECT
public:
    explicit TField(QObject *owner = nullptr);
    ~TField() override;

    TDataSet *DataSet() const { return FDataSet; }
    // Adds the field to the dataset's Fields (removing it from its former one).
    void SetDataSet(TDataSet *dataSet);
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &name) { FFieldName = name; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    // The characters a text field holds (its size), which an edit of it takes
    // at most; 0 for other fields and a text field of no set size.
    int TextLimit() const;
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind kind) { FFieldKind = kind; }
    // The value is no column of the records: a calculated or a lookup field.
    bool Calculated() const { return FFieldKind == TFieldKind::fkCalculated || Lookup(); }
    bool Lookup() const { return FFieldKind == TFieldKind::fkLookup; }
    // The lookup field's source: the dataset, its key fields and result field
    // (";"-separated key lists), and this dataset's fields holding the key.
    TDataSet *LookupDataSet() const;
    void SetLookupDataSet(TDataSet *dataSet);
    QString LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString &names) { FLookupKeyFields = names; }
    QString LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString &name) { FLookupResultField = name; }
    QString KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString &names) { FKeyFields = names; }
    // A lookup field picks a record of its LookupDataSet: this dataset's
    // KeyFields take that record's LookupKeyFields (the dataset in edit or
    // insert state); the lookup dataset does not move.
    void SetLookupKeys(int lookupRecord);
    // The field's column in its dataset's records (0-based); -1 while not bound.
    int FieldNo() const { return FFieldNo; }
    // The field's position in its dataset's Fields; -1 without a dataset.
    int Index() const;

    // The caption of grid columns and messages: FieldName until one is set.
    QString DisplayLabel() const { return FDisplayLabel.isNull() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString &label) { FDisplayLabel = label; }
    bool HasDisplayLabel() const { return !FDisplayLabel.isNull(); }
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // A value can be written into the field: it is a column of the records,
    // not read-only, of a dataset that can be modified.
    bool CanModify() const;
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    // Right for numbers, left for the rest, until one is set.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment value);
    // The width in characters that lists give the field: the size of a text
    // field, the usual width of its type otherwise, until one is set.
    int DisplayWidth() const;
    void SetDisplayWidth(int value) { FDisplayWidth = value; }

    Variant AsVariant() const;
    Variant Value() const { return AsVariant(); }
    // The stored value while the record is edited (NULL for an inserted one); Value otherwise.
    Variant OldValue() const;
    bool IsNull() const { return AsVariant().IsClear(); }
    void SetValue(const Variant &value) { SetAsVariant(value); }
    // Raises "Dataset not in edit or insert mode" outside editing and
    // "Field '<name>' cannot be modified" for a read-only field.
    void SetAsVariant(const Variant &value);
    void SetAsString(const QString &value) { SetAsVariant(value); }
    void SetAsInteger(int value) { SetAsVariant(value); }
    void SetAsLargeInt(std::int64_t value) { SetAsVariant(value); }
    void SetAsFloat(double value) { SetAsVariant(value); }
    void SetAsCurrency(tp::Currency value) { SetAsVariant(value); }
    void SetAsDateTime(TDateTime value) { SetAsVariant(value); }
    void SetAsBoolean(bool value) { SetAsVariant(value); }
    void Clear() { SetAsVariant(Variant::Null()); }
    // `value` in the type this field stores (NULL for Null and Empty); raises
    // EConvertError for a text that is no value of that type.
    virtual Variant Coerce(const Variant &value) const;
    // The Variant type of the values the field stores (Empty for ftUnknown).
    Variant::Type StoredType() const;
    QString AsString() const { return TextOf(AsVariant()); }
    // The text AsString gives, as the bytes the dataset keeps it in, while it
    // is a text field's value stored as it came (not a record being edited):
    // for a writer that copies many values without making a QString of each.
    // False otherwise (and for NULL): read AsString.
    bool StoredText(QByteArrayView &bytes, TTextEncoding &encoding) const;
    // The text of `value` as this field shows its own value.
    virtual QString TextOf(const Variant &value) const;
    // The text a grid or label shows: the display format's text where the
    // field has one, passed through OnGetText when that is set. The plain
    // text (AsString) takes neither.
    QString DisplayText() const { return DisplayTextOf(AsVariant()); }
    QString DisplayTextOf(const Variant &value) const;
    TFieldGetTextEvent OnGetText;
    virtual int AsInteger() const;
    virtual std::int64_t AsLargeInt() const;
    virtual double AsFloat() const;
    virtual tp::Currency AsCurrency() const;
    virtual TDateTime AsDateTime() const;
    virtual bool AsBoolean() const;

protected:
    TField(QObject *owner, TFieldType type);
    void SetDataType(TFieldType type) { FDataType = type; }
    // The display format's text of `value`; the plain text without a format.
    virtual QString FormattedTextOf(const Variant &value) const { return TextOf(value); }

private:
    friend class TDataSet;

    TDataSet *FDataSet = nullptr;
    QString FFieldName;
    TFieldType FDataType = TFieldType::ftUnknown;
    int FSize = 0;
    TFieldKind FFieldKind = TFieldKind::fkData;
    int FFieldNo = -1;
    QString FDisplayLabel;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAlignmentSet = false;
    int FDisplayWidth = 0;
    QPointer<TComponent> FLookupDataSet;
    QString FLookupKeyFields;
    QString FLookupResultField;
    QString FKeyFields;
};

// Text, variable (ftString) or fixed length (ftFixedChar); a fixed-length
// value keeps the blanks the engine pads it with. Numbers and dates are read
// from the text with the process-wide format settings.
class TStringField : public TField {
    Q_OBJECT
public:
    explicit TStringField(QObject *owner = nullptr);
    bool FixedChar() const { return DataType() == TFieldType::ftFixedChar; }
    void SetFixedChar(bool value) { SetDataType(value ? TFieldType::ftFixedChar : TFieldType::ftString); }
    int AsInteger() const override;
    double AsFloat() const override;
};

// Base of the number fields. DisplayFormat ("#,##0.00", see FormatFloat)
// shapes the display text; empty shows the plain text.
class TNumericField : public TField {
    Q_OBJECT
public:
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }

protected:
    TNumericField(QObject *owner, TFieldType type);
    QString FormattedTextOf(const Variant &value) const override;

private:
    QString FDisplayFormat;
};

class TIntegerField : public TNumericField {
    Q_OBJECT
public:
    explicit TIntegerField(QObject *owner = nullptr);

protected:
    TIntegerField(QObject *owner, TFieldType type);
};

// Integer that the dataset numbers itself (memory datasets count up from AutoIncMinValue).
class TAutoIncField : public TIntegerField {
    Q_OBJECT
public:
    explicit TAutoIncField(QObject *owner = nullptr);
};

class TSmallintField : public TIntegerField {
    Q_OBJECT
public:
    explicit TSmallintField(QObject *owner = nullptr);
};

class TLargeintField : public TNumericField {
    Q_OBJECT
public:
    explicit TLargeintField(QObject *owner = nullptr);
};

// Floating-point number; its text uses the settings' decimal separator.
class TFloatField : public TNumericField {
    Q_OBJECT
public:
    explicit TFloatField(QObject *owner = nullptr);
    QString TextOf(const Variant &value) const override;
};

// Scaled number of at most four decimals, held as Currency; Size is the scale.
class TBCDField : public TNumericField {
    Q_OBJECT
public:
    explicit TBCDField(QObject *owner = nullptr);
    QString TextOf(const Variant &value) const override;
};

// Date-time; its text is the short date and the long time (the time left out
// at midnight), by the process-wide format settings.
// DisplayFormat (FormatDateTime's format) shapes the display text; empty
// shows the plain text.
class TDateTimeField : public TField {
    Q_OBJECT
public:
    explicit TDateTimeField(QObject *owner = nullptr);
    QString TextOf(const Variant &value) const override;
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }

protected:
    TDateTimeField(QObject *owner, TFieldType type);
    // The format of the text; empty means short date and long time.
    virtual QString TextFormat() const;
    QString FormattedTextOf(const Variant &value) const override;

private:
    QString FDisplayFormat;
};

// Date without time; its text is the short date.
class TDateField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TDateField(QObject *owner = nullptr);

protected:
    QString TextFormat() const override;
};

// Time of day; its text is the long time.
class TTimeField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TTimeField(QObject *owner = nullptr);

protected:
    QString TextFormat() const override;
};

class TBooleanField : public TField {
    Q_OBJECT
public:
    explicit TBooleanField(QObject *owner = nullptr);
};

// Binary BLOB: its text carries one character per byte.
class TBlobField : public TField {
    Q_OBJECT
public:
    explicit TBlobField(QObject *owner = nullptr);

protected:
    TBlobField(QObject *owner, TFieldType type);
};

// Text BLOB.
class TMemoField : public TBlobField {
    Q_OBJECT
public:
    explicit TMemoField(QObject *owner = nullptr);
};

} // namespace tp
