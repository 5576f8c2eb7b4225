#pragma once

#include "tallyport/platform/data/Field.h"

#include <QString>

namespace tptest {

// Adds to `dataSet` (closed, with persistent fields) a text lookup field
// `name`: the `result` field of the `source` record whose `lookupKeys` equal
// the dataset's `keyFields`.
tp::TStringField *AddLookupField(tp::TDataSet &dataSet, const QString &name, tp::TDataSet &source,
                                 const QString &keyFields, const QString &lookupKeys, const QString &result);

} // namespace tptest
