#include "support/LookupField.h"

#include "tallyport/platform/data/DataSet.h"

namespace tptest {

tp::TStringField *AddLookupField(tp::TDataSet &dataSet, const QString &name, tp::TDataSet &source,
                                 const QString &keyFields, const QString &lookupKeys, const QString &result)
{
    auto *field = new tp::TStringField(&dataSet);
    field->SetFieldName(name);
    field->SetFieldKind(tp::TFieldKind::fkLookup);
    field->SetLookupDataSet(&source);
    field->SetKeyFields(keyFields);
    field->SetLookupKeyFields(lookupKeys);
    field->SetLookupResultField(result);
    field->SetDataSet(&dataSet);
    return field;
}

} // namespace tptest
