#pragma once

#include "platform/data/DataSet.h"

#include <QString>
#include <vector>

namespace tp {

// A dataset whose records live only in memory: its structure comes from
// FieldDefs or from another dataset, its rows from that dataset. Closing
// empties it.
class TMemDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TMemDataSet(QObject *owner = nullptr);
    ~TMemDataSet() override;

    // Closes, takes the structure of `source` (one definition per field of it)
    // and all its rows in its current order, opens and goes to the first row.
    // The source's current record is kept.
    void LoadFromDataSet(TDataSet *source);
    // Orders the rows by the ";"-separated fields, ascending (text by Hungarian
    // collation, NULL first), rows of equal keys in the order they were
    // loaded; an empty list restores the load order. The current record stays current.
    void SortOn(const QString &fieldNames);

protected:
    void InternalOpen() override;
    void InternalClose() override;

private:
    // Rows taken by LoadFromDataSet for the open that follows.
    std::vector<TRecordStore::TRecord> FPending;
};

} // namespace tp
