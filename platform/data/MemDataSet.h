#pragma once

#include "tallyport/platform/data/DataSet.h"

#include <QString>
#include <vector>

namespace tp {

// A dataset whose records live only in memory: its structure comes from
// FieldDefs, from its persistent data fields when it has no definitions, or
// from another dataset, its rows from that dataset or from posts. Closing
// empties it.
//
// Order: SortFields or IndexFieldNames (whichever was set last; ";"-separated,
// ascending) re-order an open table in place: it stays open, its current
// record stays current and its links get one dataset change. With
// AutoReposition a posted record moves to its place in that order.
//
// Auto-increment fields of a new record get one more than the highest value
// posted so far (AutoIncMinValue at first).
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
    // loaded; an empty list restores the load order. The current record stays
    // current. Descending reverses the order of every field.
    void SortOn(const QString &fieldNames, bool descending = false);

    QString SortFields() const { return FSortFields; }
    void SetSortFields(const QString &fieldNames);
    QString IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString &fieldNames);
    bool AutoReposition() const { return FAutoReposition; }
    void SetAutoReposition(bool value) { FAutoReposition = value; }
    int AutoIncMinValue() const { return FAutoIncMinValue; }
    void SetAutoIncMinValue(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // The next new record gets AutoIncMinValue again.
    void ResetAutoInc() { FAutoIncMax = FAutoIncMinValue - 1; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost() override;
    void InternalAddRecord(bool append) override;
    void DoOnNewRecord() override;
    void DoBeforePost() override;
    void InternalInitRecords() override;
    bool CanModify() const override { return !FReadOnly; }
    // Auto-increment bookkeeping: numbers a new record; raises the maximum by a posted one.
    void AssignAutoInc();
    void RaiseAutoInc();
    // The field list of the order in force ("" when none).
    QString OrderFields() const { return FOrderFields; }

private:
    void ApplyOrder(const QString &fieldNames, bool descending = false);
    // With AutoReposition, a stored record moves to its place in the order.
    void Reposition();

    // Rows taken by LoadFromDataSet for the open that follows.
    TRecordStore FPending;
    QString FSortFields;
    QString FIndexFieldNames;
    QString FOrderFields;
    bool FOrderDescending = false;
    bool FAutoReposition = false;
    bool FReadOnly = false;
    int FAutoIncMinValue = 0;
    int FAutoIncMax = -1;
};

} // namespace tp
