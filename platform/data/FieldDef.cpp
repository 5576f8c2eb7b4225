/*
 * Builds the field component for a column description and keeps a dataset's column descriptions in
 * column order. CreateField picks the field class for the definition's TFieldType, then copies the
 * name, size and required flag onto the new field. TFieldDefs holds each definition through a
 * unique_ptr, so references returned by Add and Items stay valid while more definitions are added,
 * until Clear.
 */
#include "tallyport/platform/data/FieldDef.h"

#include "tallyport/platform/rtl/Exceptions.h"

namespace tp {

TField *TFieldDef::CreateField(QObject *owner) const
{
    TField *field = nullptr;
    switch (FDataType) {
    case TFieldType::ftString: field = new TStringField(owner); break;
    // ftFixedChar has no class of its own: it is a TStringField switched to fixed length, so its
    // DataType still reads ftFixedChar.
    case TFieldType::ftFixedChar: {
        auto *text = new TStringField(owner);
        text->SetFixedChar(true);
        field = text;
        break;
    }
    case TFieldType::ftSmallint: field = new TSmallintField(owner); break;
    case TFieldType::ftInteger: field = new TIntegerField(owner); break;
    case TFieldType::ftAutoInc: field = new TAutoIncField(owner); break;
    case TFieldType::ftLargeint: field = new TLargeintField(owner); break;
    case TFieldType::ftFloat: field = new TFloatField(owner); break;
    case TFieldType::ftBCD: field = new TBCDField(owner); break;
    case TFieldType::ftDate: field = new TDateField(owner); break;
    case TFieldType::ftTime: field = new TTimeField(owner); break;
    case TFieldType::ftDateTime: field = new TDateTimeField(owner); break;
    case TFieldType::ftMemo: field = new TMemoField(owner); break;
    case TFieldType::ftBlob: field = new TBlobField(owner); break;
    case TFieldType::ftBoolean: field = new TBooleanField(owner); break;
    // ftUnknown raises before anything is allocated, so no field is left behind with the owner.
    case TFieldType::ftUnknown:
        throw EDatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(FName));
    }
    // Only the name, size and required flag come from the definition; kind, label, visibility and
    // the rest keep the field's defaults.
    field->SetFieldName(FName);
    field->SetSize(FSize);
    field->SetRequired(FRequired);
    return field;
}

TFieldDef &TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    FItems.push_back(std::make_unique<TFieldDef>(name, type, size, required));
    return *FItems.back();
}

// Linear scan that ignores letter case. Add accepts duplicate names, and for those the earliest
// definition wins.
int TFieldDefs::IndexOf(const QString &name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace tp
