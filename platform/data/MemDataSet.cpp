/*
 * Keeps a dataset's records in memory. LoadFromDataSet copies another dataset's field definitions
 * and rows into FPending, and InternalOpen then moves those rows into the live records. ApplyOrder
 * sorts the records by a field list using CompareValues and keeps the current record current; an
 * empty list restores the order the rows were added in. When AutoReposition is on and an order is
 * in force, each post or add sorts again. A new record's auto-increment fields get FAutoIncMax +
 * 1, and each post raises FAutoIncMax to the highest value it carries.
 */
#include "tallyport/platform/data/MemDataSet.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace tp {

namespace {

// Order of two values of one field: NULL first, then by value.
int CompareValues(const Variant &a, const Variant &b, const QCollator &collator)
{
    // NULL sorts before any value and two NULLs are equal: a NULL against 5 gives 0 - 1 = -1.
    if (a.IsClear() || b.IsClear())
        return (a.IsClear() ? 0 : 1) - (b.IsClear() ? 0 : 1);
    // If either side is text, both sides are compared as text by the collator, so a number against
    // a string compares by its text.
    if (a.VarType() == Variant::Type::String || b.VarType() == Variant::Type::String)
        return collator.compare(a.AsString(), b.AsString());
    // Only a's type is checked here: false sorts before true.
    if (a.VarType() == Variant::Type::Boolean)
        return (a.AsBoolean() ? 1 : 0) - (b.AsBoolean() ? 1 : 0);
    // Currency values are compared exactly, not as doubles.
    if (a.VarType() == Variant::Type::Currency && b.VarType() == Variant::Type::Currency) {
        const auto x = a.AsCurrency(), y = b.AsCurrency();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    // Everything else compares as doubles, with a date-time taken as its numeric value.
    const double x = a.VarType() == Variant::Type::DateTime ? a.AsDateTime().Value() : a.AsDouble();
    const double y = b.VarType() == Variant::Type::DateTime ? b.AsDateTime().Value() : b.AsDouble();
    return x < y ? -1 : y < x ? 1 : 0;
}

} // namespace

TMemDataSet::TMemDataSet(QObject *owner) : TDataSet(owner) {}

TMemDataSet::~TMemDataSet()
{
    CloseForDestroy();
}

void TMemDataSet::LoadFromDataSet(TDataSet *source)
{
    Close();
    FieldDefs().Clear();
    for (int i = 0; i < source->FieldCount(); ++i) {
        const TField *field = source->Fields(i);
        FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
    }
    FPending.Clear();
    // The source's position is saved and its controls are disabled, because the copy below walks
    // the source from First to Eof.
    const TBookmark bookmark = source->GetBookmark();
    source->DisableControls();
    {
        TScopeGuard enable([source] { source->EnableControls(); });
        // If copying raises, the partly built FPending is dropped, so a later Open gets no
        // half-loaded rows.
        TScopeGuard drop([this] { FPending.Clear(); });
        TRecordStore::TRowBuilder row;
        for (source->First(); !source->Eof(); source->Next()) {
            row.Start(source->FieldCount());
            for (int i = 0; i < source->FieldCount(); ++i)
                row.SetValue(i, source->Fields(i)->AsVariant());
            FPending.Append(row);
        }
        if (source->BookmarkValid(bookmark))
            source->GotoBookmark(bookmark);
        drop.Dismiss();
    }
    Open();
}

void TMemDataSet::InternalOpen()
{
    // With no definitions, the structure comes from the persistent fields; calculated fields are
    // skipped because they have no stored column.
    if (FieldDefs().Count() == 0)
        for (int i = 0; i < FieldCount(); ++i) {
            const TField *field = Fields(i);
            if (!field->Calculated())
                FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
        }
    Records() = std::move(FPending);
    // The moved-from store is reset, so an open without a new load starts empty.
    FPending = TRecordStore();
}

void TMemDataSet::InternalClose()
{
    // Forgetting the order here is why InternalInitRecords applies it again at the next open.
    FOrderFields.clear();
}

void TMemDataSet::InternalInitRecords()
{
    // A non-empty IndexFieldNames takes precedence over SortFields; if both are empty, the load
    // order is restored.
    ApplyOrder(FIndexFieldNames.isEmpty() ? FSortFields : FIndexFieldNames);
}

void TMemDataSet::SortOn(const QString &fieldNames, bool descending)
{
    CheckBrowseMode();
    ApplyOrder(fieldNames, descending);
    DataEvent(TDataEvent::deDataSetChange);
}

void TMemDataSet::ApplyOrder(const QString &fieldNames, bool descending)
{
    const QList<TField *> fields = GetFieldList(fieldNames);
    // The bookmark is taken before sorting, so the current record can be found at its new
    // position.
    const TBookmark current = GetBookmark();
    FOrderFields = fieldNames;
    FOrderDescending = descending;
    if (fields.isEmpty()) {
        Records().RestoreAddOrder();
    } else {
        QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
        std::vector<int> columns;
        for (const TField *field : fields)
            columns.push_back(field->FieldNo());
        Records().Sort(columns, [&](const TRecordStore::TRecord &a, const TRecordStore::TRecord &b) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int order = CompareValues(a[i], b[i], collator);
                if (order != 0)
                    return descending ? order > 0 : order < 0;
            }
            return false;
        });
    }
    // A negative bookmark means there is no current record to follow.
    if (current >= 0)
        SetCurrentPosition(Records().PositionOf(current));
}

void TMemDataSet::SetSortFields(const QString &fieldNames)
{
    FSortFields = fieldNames;
    if (Active())
        SortOn(fieldNames);
}

void TMemDataSet::SetIndexFieldNames(const QString &fieldNames)
{
    FIndexFieldNames = fieldNames;
    if (Active())
        SortOn(fieldNames);
}

void TMemDataSet::SetAutoIncMinValue(int value)
{
    FAutoIncMinValue = value;
    // Raising the minimum lifts the maximum to value - 1: a maximum of 3 with a new minimum of 10
    // becomes 9, so the next record gets 10. Lowering the minimum never lowers the maximum.
    FAutoIncMax = std::max(FAutoIncMax, value - 1);
}

void TMemDataSet::InternalPost()
{
    TDataSet::InternalPost();
    Reposition();
}

void TMemDataSet::InternalAddRecord(bool append)
{
    TDataSet::InternalAddRecord(append);
    Reposition();
}

void TMemDataSet::Reposition()
{
    if (FAutoReposition && !FOrderFields.isEmpty())
        ApplyOrder(FOrderFields, FOrderDescending);
}

void TMemDataSet::DoOnNewRecord()
{
    // The number is assigned before the base handler runs, so a user's new-record handler sees it
    // and can overwrite it.
    AssignAutoInc();
    TDataSet::DoOnNewRecord();
}

void TMemDataSet::DoBeforePost()
{
    RaiseAutoInc();
    TDataSet::DoBeforePost();
}

void TMemDataSet::AssignAutoInc()
{
    TRecordStore::TRecord *record = ActiveBuffer();
    // Only fields with a record column (FieldNo >= 0) are numbered.
    for (int i = 0; i < FieldCount(); ++i)
        if (Fields(i)->DataType() == TFieldType::ftAutoInc && Fields(i)->FieldNo() >= 0)
            (*record)[static_cast<std::size_t>(Fields(i)->FieldNo())] = FAutoIncMax + 1;
}

void TMemDataSet::RaiseAutoInc()
{
    // A NULL auto-increment value is skipped; a higher value typed in by the user raises the
    // maximum.
    for (int i = 0; i < FieldCount(); ++i)
        if (Fields(i)->DataType() == TFieldType::ftAutoInc && !Fields(i)->IsNull())
            FAutoIncMax = std::max(FAutoIncMax, Fields(i)->AsInteger());
}

} // namespace tp
