/*
 * Keeps a dataset's records in a record store and drives a cursor over them. Edit and insert work
 * in a separate edit buffer, which Post writes back and Cancel drops. Every change of state,
 * cursor or values goes out through DataEvent to the linked data sources unless controls are
 * disabled, and Notify runs the Before/After handlers around each step. Fields read and write
 * through FieldValue and SetFieldValue, which pick the stored row, the edit buffer or a temporary
 * buffer by state. Open binds fields to columns, with calculated fields taking columns after the
 * field defs, then computes them and applies the filter; Close undoes this.
 */
#include "tallyport/platform/data/DataSet.h"

#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/FilterExpression.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tp {

// Always throws EDatabaseError. When the component has an object name it goes in front, as in
// "Orders: Record not found".
void DatabaseError(const QString &message, const QObject *component)
{
    if (component && !component->objectName().isEmpty())
        throw EDatabaseError(component->objectName() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

TDataSet::TDataSet(QObject *owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // A subclass has closed already (CloseForDestroy); only the fields and the sources remain.
    const QList<TDataSource *> sources = FDataSources;
    // The loop runs over a copy so a source may leave FDataSources while it runs.
    for (TDataSource *source : sources)
        source->SetDataSet(nullptr);
    FRecords.Clear();
    // Each deleted field must take itself out of FFields, or this loop would not end.
    while (!FFields.isEmpty())
        delete FFields.last();
}

void TDataSet::SetActive(bool value)
{
    CheckNotOpening();
    if (value == Active())
        return;
    if (value) {
        Notify(BeforeOpen);
        OpenNotified();
        return;
    }
    // During destruction neither BeforeClose nor AfterClose runs.
    if (!FDestroying)
        Notify(BeforeClose);
    FEditBuffer.clear();
    FModified = false;
    // The state goes inactive before the records are dropped, so links turn inactive through
    // deUpdateState while the rows still exist.
    SetState(TDataSetState::dsInactive);
    InternalClose();
    FRecords.Clear();
    FRecords.SetFilter({});
    UnbindFields();
    FCurrent = -1;
    FReadPosition = -1;
    FBof = true;
    FEof = true;
    if (!FDestroying)
        DoAfterClose();
}

void TDataSet::OpenNotified()
{
    // If any step of opening throws, the guard unbinds the fields, drops the records and closes
    // again. The exception then goes on with the state still inactive.
    TScopeGuard undo([this] {
        UnbindFields();
        FRecords.Clear();
        InternalClose();
    });
    InternalOpen();
    BindFields();
    CalculateAll();
    ApplyFilter();
    InternalInitRecords();
    undo.Dismiss();
    FCurrent = FRecords.IsEmpty() ? -1 : 0;
    FBof = true;
    FEof = FRecords.IsEmpty();
    // The browse state comes last, so links turn active only once the fields, calculated values
    // and filter are in place.
    SetState(TDataSetState::dsBrowse);
    DoAfterOpen();
    if (!IsEmpty())
        Notify(AfterScroll);
}

void TDataSet::CloseForDestroy()
{
    // This is set before Close so that no handler runs and DataEvent sends nothing to the links.
    FDestroying = true;
    Close();
}

void TDataSet::Notify(const TDataSetNotifyEvent &event)
{
    if (event && !FDestroying)
        event(this);
}

void TDataSet::CheckNotOpening() const
{
    if (FOpening)
        DatabaseError(QStringLiteral("Cannot perform this operation while the dataset opens"), this);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"), this);
}

void TDataSet::SetState(TDataSetState state)
{
    // Any state change clears FModified, so Edit and Insert start unmodified.
    if (state == FState)
        return;
    FState = state;
    FModified = false;
    DataEvent(TDataEvent::deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info)
{
    if (FDestroying)
        return;
    // A field change in edit or insert first recomputes the calculated columns of the edit buffer,
    // so the links get the new values with the event.
    if (event == TDataEvent::deFieldChange && FAutoCalcFields && FCalcColumns > 0 && ActiveBuffer()
        && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert))
        CalculateFields(FEditBuffer);
    // While controls are disabled, events are dropped. Only a layout change is remembered, for
    // EnableControls to send.
    if (ControlsDisabled()) {
        if (event == TDataEvent::deLayoutChange)
            FPendingLayout = true;
        return;
    }
    const QList<TDataSource *> sources = FDataSources;
    for (TDataSource *source : sources)
        source->DataEvent(event, info);
}

void TDataSet::DisableControls()
{
    // Calls nest. Only the first one records the state and clears the pending layout.
    if (FDisableCount++ == 0) {
        FDisableState = FState;
        FPendingLayout = false;
    }
}

void TDataSet::EnableControls()
{
    // Only the call that brings the count back to zero sends events, and a call at zero does
    // nothing. It sends deUpdateState if the state changed meanwhile, then a dropped layout
    // change, else deDataSetChange unless the dataset is closed. Example: Disable, Disable, Enable
    // sends nothing, and the next Enable sends them.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    if (FDisableState != FState)
        DataEvent(TDataEvent::deUpdateState);
    if (FState != TDataSetState::dsInactive || FPendingLayout)
        DataEvent(FPendingLayout ? TDataEvent::deLayoutChange : TDataEvent::deDataSetChange);
}

void TDataSet::UpdateRecord()
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    // The links write their pending edits into the edit buffer on this event.
    DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(TDataEvent::deCheckBrowseMode);
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
        UpdateRecord();
        // Only SetFieldValue sets FModified, so an edit in which no field was set is cancelled
        // rather than posted.
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
}

void TDataSet::CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &onError)
{
    // Loops until the operation succeeds. The handler sees each EDatabaseError with the action
    // preset to daFail: daFail rethrows it, daAbort throws EAbort, and any other action runs the
    // operation again. Other exceptions pass straight through.
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError &error) {
            if (!onError)
                throw;
            TDataAction action = TDataAction::daFail;
            onError(this, error, action);
            if (action == TDataAction::daFail)
                throw;
            if (action == TDataAction::daAbort)
                throw EAbort(QStringLiteral("Operation aborted"));
        }
    }
}

void TDataSet::Edit()
{
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        return;
    CheckActive();
    // An empty dataset has nothing to edit, so a new record is inserted instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckCanModify();
    Notify(BeforeEdit);
    // The current record is copied into the edit buffer; the store is not touched until Post.
    CheckOperation([this] { FEditBuffer = FRecords.Record(FCurrent); }, OnEditError);
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange);
    Notify(AfterEdit);
}

void TDataSet::Insert()
{
    BeginInsert(false);
}

void TDataSet::Append()
{
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append)
{
    // A pending edit or insert is posted or cancelled first.
    CheckBrowseMode();
    CheckCanModify();
    Notify(BeforeInsert);
    Notify(BeforeScroll);
    // The new record goes before the current one, or at the end when appending or without records.
    // With five records and the third current it goes to position 2, and an append goes to 5.
    FInsertPosition = append || FCurrent < 0 ? FRecords.Count() : FCurrent;
    FEditBuffer = EmptyRecord();
    SetState(TDataSetState::dsInsert);
    // If OnNewRecord throws, the buffer is dropped and the dataset returns to browse.
    TScopeGuard undo([this] {
        FEditBuffer.clear();
        SetState(TDataSetState::dsBrowse);
    });
    DoOnNewRecord();
    undo.Dismiss();
    // Values set by OnNewRecord do not count as changes, so unless a field changes afterwards,
    // CheckBrowseMode cancels the insert.
    FModified = false;
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterInsert);
    Notify(AfterScroll);
}

void TDataSet::Post()
{
    FinishPost([this] { InternalPost(); });
}

void TDataSet::InsertRecord(const QList<Variant> &values)
{
    AddRecord(values, false);
}

void TDataSet::AppendRecord(const QList<Variant> &values)
{
    AddRecord(values, true);
}

void TDataSet::AddRecord(const QList<Variant> &values, bool append)
{
    BeginInsert(append);
    // Values fill the fields in field order. More values than fields throw EListError, and fewer
    // leave the rest null.
    for (int i = 0; i < values.size(); ++i)
        Fields(i)->SetAsVariant(values[i]);
    FinishPost([this, append] { InternalAddRecord(append); });
}

void TDataSet::FinishPost(const std::function<void()> &store)
{
    // Links flush their edits, BeforePost runs, and then the store step runs with the post error
    // retry. If it still throws, the dataset stays in edit or insert with the buffer intact.
    UpdateRecord();
    DataEvent(TDataEvent::deCheckBrowseMode);
    DoBeforePost();
    CheckOperation(store, OnPostError);
    FEditBuffer.clear();
    FBof = false;
    FEof = false;
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterPost();
}

void TDataSet::InternalPost()
{
    // Calculated columns are recomputed so the stored record matches the posted fields.
    if (FCalcColumns > 0)
        CalculateFields(FEditBuffer);
    if (FState == TDataSetState::dsEdit) {
        FRecords.Replace(FCurrent, FEditBuffer);
        return;
    }
    StoreNewRecord(FInsertPosition);
}

void TDataSet::InternalAddRecord(bool append)
{
    if (FCalcColumns > 0)
        CalculateFields(FEditBuffer);
    StoreNewRecord(append ? FRecords.Count() : FInsertPosition);
}

void TDataSet::StoreNewRecord(int position)
{
    // The position is capped at the record count, so a position past the end appends; the cursor
    // then stands on the new record.
    position = std::min(position, FRecords.Count());
    FRecords.Insert(position, FEditBuffer);
    FCurrent = position;
}

void TDataSet::Cancel()
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    Notify(BeforeCancel);
    FEditBuffer.clear();
    // The cursor is not moved, so after a cancelled insert it is back on the record that was
    // current before Insert.
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // Deleting the record being inserted just cancels it.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"), this);
    CheckCanModify();
    DataEvent(TDataEvent::deCheckBrowseMode);
    DoBeforeDelete();
    Notify(BeforeScroll);
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    FEditBuffer.clear();
    SetState(TDataSetState::dsBrowse);
    // Deleting the last record moves the cursor to the new last one: three records with the third
    // current leave two with the second current. Deleting the only record leaves -1.
    if (FCurrent >= FRecords.Count())
        FCurrent = FRecords.Count() - 1;
    FBof = FRecords.IsEmpty();
    FEof = FRecords.IsEmpty();
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterDelete);
    Notify(AfterScroll);
}

void TDataSet::InternalDelete()
{
    FRecords.Remove(FCurrent);
}

void TDataSet::Refresh()
{
    CheckNotOpening();
    CheckBrowseMode();
    Notify(BeforeRefresh);
    // Example: at position 7 with 4 rows left, the cursor goes to 3; with no rows it becomes -1.
    const int position = FCurrent;
    InternalRefresh();
    CalculateAll();
    ApplyFilter();
    // The cursor keeps its place, within the rows there are now.
    FCurrent = std::min(std::max(position, 0), FRecords.Count() - 1);
    FBof = FRecords.IsEmpty();
    FEof = FRecords.IsEmpty();
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterRefresh);
}

void TDataSet::SetFiltered(bool value)
{
    if (value == FFiltered)
        return;
    if (Active())
        CheckBrowseMode();
    FFiltered = value;
    Refilter();
}

void TDataSet::SetFilter(const QString &text)
{
    if (Active())
        CheckBrowseMode();
    const QString previous = FFilter;
    FFilter = text;
    // If the new text cannot be applied, the guard restores the old text as the exception leaves.
    // With Filtered off the text is only stored, since ApplyFilter builds nothing then.
    TScopeGuard undo([this, &previous] { FFilter = previous; });
    Refilter();
    undo.Dismiss();
}

void TDataSet::Refilter()
{
    if (!Active())
        return;
    ApplyFilter();
    FCurrent = FRecords.IsEmpty() ? -1 : 0;
    FBof = true;
    FEof = FRecords.IsEmpty();
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::ApplyFilter()
{
    // There is no filter when filtering is off, or when there is neither an OnFilterRecord handler
    // nor non-blank filter text.
    if (!FFiltered || (!OnFilterRecord && FFilter.trimmed().isEmpty())) {
        FRecords.SetFilter({});
        return;
    }
    // The expression is built once per apply and shared with the predicate, which keeps it alive
    // as long as the store holds the filter.
    auto expression = std::make_shared<TFilterExpression>(FFilter, *this);
    FRecords.SetFilter([this, expression](const TRecordStore::TRecord &record) {
        // The expression is checked first, so the handler only sees records the expression
        // accepts.
        if (!expression->Accepts(record))
            return false;
        if (!OnFilterRecord)
            return true;
        // While the handler runs, the fields read this record: the state is dsFilter and
        // FTempBuffer points at the record. The guard restores both even when the handler throws.
        // A handler that leaves accept untouched keeps the record.
        const TDataSetState saved = FState;
        FState = TDataSetState::dsFilter;
        FTempBuffer = const_cast<TRecordStore::TRecord *>(&record);
        bool accept = true;
        TScopeGuard restore([this, saved] {
            FState = saved;
            FTempBuffer = nullptr;
        });
        OnFilterRecord(this, accept);
        return accept;
    });
}

TRecordStore::TRecord TDataSet::EmptyRecord() const
{
    return TRecordStore::TRecord(static_cast<std::size_t>(FFieldDefs.Count() + FCalcColumns), Variant::Null());
}

void TDataSet::CalculateFields(TRecordStore::TRecord &record)
{
    // While calculating, the fields read and write the given record through FTempBuffer, and
    // SetFieldValue accepts only calculated fields.
    const TDataSetState saved = FState;
    FState = TDataSetState::dsCalcFields;
    FTempBuffer = &record;
    TScopeGuard restore([this, saved] {
        FState = saved;
        FTempBuffer = nullptr;
    });
    // Calculated columns start null on each pass, so a handler that sets nothing leaves them null
    // rather than stale.
    for (std::size_t i = static_cast<std::size_t>(FFieldDefs.Count()); i < record.size(); ++i)
        record[i] = Variant::Null();
    for (TField *field : FFields)
        if (field->Lookup() && field->FFieldNo >= 0)
            record[static_cast<std::size_t>(field->FFieldNo)] = LookupValue(field);
    Notify(OnCalcFields);
}

void TDataSet::CalculateAll()
{
    if (FCalcColumns == 0)
        return;
    const auto width = static_cast<std::size_t>(FFieldDefs.Count() + FCalcColumns);
    for (int position = 0; position < FRecords.Count(); ++position) {
        TRecordStore::TRecord record = FRecords.Record(position);
        // A stored record may have only the field-def columns, so it is widened with nulls before
        // calculating. Each record is copied, computed and written back.
        record.resize(width, Variant::Null());
        CalculateFields(record);
        FRecords.Replace(position, record);
    }
}

TRecordStore::TRecord *TDataSet::ActiveBuffer()
{
    return const_cast<TRecordStore::TRecord *>(std::as_const(*this).ActiveBuffer());
}

bool TDataSet::Buffered() const
{
    // These are the states in which fields read a buffer instead of a stored row.
    switch (FState) {
    case TDataSetState::dsEdit: case TDataSetState::dsInsert: case TDataSetState::dsCalcFields:
    case TDataSetState::dsFilter:
        return true;
    default:
        return false;
    }
}

const TRecordStore::TRecord *TDataSet::ActiveBuffer() const
{
    if (!Buffered())
        return nullptr;
    // Edit and insert use the edit buffer; calculating and filtering use the record FTempBuffer
    // points at.
    return FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert ? &FEditBuffer : FTempBuffer;
}

int TDataSet::BrowsePosition() const
{
    // A read position set by a link is used only while it lies inside the records. Read position 4
    // with three records falls back to the cursor.
    return FReadPosition >= 0 && FReadPosition < FRecords.Count() ? FReadPosition : FCurrent;
}

const TRecordStore::TRecord *TDataSet::ActiveRecord(TRecordStore::TRecord &copy) const
{
    // Buffered states hand out the buffer itself. In browse the row is copied into the caller's
    // copy, and the result points at that copy.
    if (Buffered())
        return ActiveBuffer();
    const int position = BrowsePosition();
    if (position < 0)
        return nullptr;
    copy = FRecords.Record(position);
    return &copy;
}

Variant TDataSet::FieldValue(const TField *field) const
{
    const int column = field->FFieldNo;
    if (!Buffered())
        return RecordValue(BrowsePosition(), field);
    const TRecordStore::TRecord *record = ActiveBuffer();
    // A missing buffer, or a column beyond its end, reads as null rather than failing.
    if (!record || column < 0 || column >= static_cast<int>(record->size()))
        return Variant::Null();
    return (*record)[static_cast<std::size_t>(column)];
}

bool TDataSet::StoredText(const TField *field, QByteArrayView &bytes, TTextEncoding &encoding) const
{
    const int position = BrowsePosition();
    // Stored text is only offered for a stored row of a bound field, never for a buffer.
    if (Buffered() || position < 0 || position >= FRecords.Count() || field->FFieldNo < 0)
        return false;
    return FRecords.StoredText(position, field->FFieldNo, bytes, encoding);
}

Variant TDataSet::OldFieldValue(const TField *field) const
{
    // An inserted record has no old value. During an edit the old value is the stored current
    // record, not the buffer.
    if (FState == TDataSetState::dsInsert)
        return Variant::Null();
    if (FState != TDataSetState::dsEdit)
        return FieldValue(field);
    return RecordValue(FCurrent, field);
}

Variant TDataSet::RecordValue(int position, const TField *field) const
{
    const int column = field->FFieldNo;
    if (position < 0 || position >= FRecords.Count() || column < 0)
        return Variant::Null();
    return FRecords.Value(position, column);
}

void TDataSet::SetFieldValue(TField *field, const Variant &value)
{
    const bool calcState = FState == TDataSetState::dsCalcFields;
    // In dsCalcFields only calculated fields may be set; in any other state, fields may be set
    // only in edit or insert.
    if (calcState ? !field->Calculated()
                  : FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    // Calculation ignores read-only, and so does FIgnoreReadOnly.
    if (field->ReadOnly() && !FIgnoreReadOnly && !calcState)
        DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayLabel()), this);
    TRecordStore::TRecord *record = ActiveBuffer();
    if (!record || field->FFieldNo < 0)
        DatabaseError(QStringLiteral("Field '%1' is not bound").arg(field->DisplayLabel()), this);
    (*record)[static_cast<std::size_t>(field->FFieldNo)] = field->Coerce(value);
    // Values set while calculating neither mark the record modified nor send deFieldChange, which
    // would start another calculation.
    if (calcState)
        return;
    FModified = true;
    DataEvent(TDataEvent::deFieldChange, reinterpret_cast<std::intptr_t>(field));
}

void TDataSet::ClearRecords()
{
    FRecords.Clear();
    FCurrent = -1;
    FBof = true;
    FEof = true;
}

void TDataSet::SetCurrentPosition(int position)
{
    // Moves the cursor without data events or scroll handlers. Bof and Eof only tell whether there
    // are records.
    if (position == FCurrent)
        return;
    FCurrent = position;
    FBof = FRecords.IsEmpty();
    FEof = FRecords.IsEmpty();
}

void TDataSet::First()
{
    CheckBrowseMode();
    Notify(BeforeScroll);
    FCurrent = FRecords.IsEmpty() ? -1 : 0;
    FBof = true;
    FEof = FRecords.IsEmpty();
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Notify(BeforeScroll);
    // On an empty dataset the cursor becomes -1 with both Bof and Eof set.
    FCurrent = FRecords.Count() - 1;
    FEof = true;
    FBof = FRecords.IsEmpty();
    DataEvent(TDataEvent::deDataSetChange);
    Notify(AfterScroll);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    Notify(BeforeScroll);
    // BeforeScroll has already run here. Moving forward at Eof, backward at Bof, or by zero
    // returns 0 with no data event.
    if ((distance > 0 && FEof) || (distance < 0 && FBof) || distance == 0)
        return 0;
    FBof = false;
    FEof = false;
    int target = FCurrent + distance;
    // The move stops at either end and sets that end's flag. With five records and current 3,
    // MoveBy(4) stops at 4 with Eof set and returns 1.
    if (target >= FRecords.Count()) {
        target = FRecords.Count() - 1;
        FEof = true;
    } else if (target < 0) {
        target = 0;
        FBof = true;
    }
    const int moved = target - FCurrent;
    FCurrent = target;
    DataEvent(TDataEvent::deDataSetScroll, moved);
    Notify(AfterScroll);
    return moved;
}

void TDataSet::GotoPosition(int position)
{
    CheckBrowseMode();
    Notify(BeforeScroll);
    const int moved = position - FCurrent;
    FCurrent = position;
    // Bof and Eof are cleared even at the first or last record.
    FBof = false;
    FEof = false;
    DataEvent(TDataEvent::deDataSetScroll, moved);
    Notify(AfterScroll);
}

void TDataSet::SetRecNo(int value)
{
    CheckActive();
    // RecNo is 1-based. A value outside 1 to the record count, or the current one, is ignored
    // without error.
    if (value >= 1 && value <= FRecords.Count() && value != RecNo())
        GotoPosition(value - 1);
}

TBookmark TDataSet::GetBookmark() const
{
    // The bookmark is the store's id for the record; GotoBookmark turns it back into a position
    // through PositionOf. -1 means no record.
    return FCurrent < 0 ? -1 : FRecords.IdAt(FCurrent);
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    return bookmark >= 0 && FRecords.PositionOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckActive();
    const int position = bookmark < 0 ? -1 : FRecords.PositionOf(bookmark);
    if (position < 0)
        DatabaseError(QStringLiteral("Record not found"), this);
    GotoPosition(position);
}

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FFields.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FFields.at(index);
}

TField *TDataSet::FindField(const QString &name) const
{
    // Names compare case-insensitively, and the first match wins.
    for (TField *field : FFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *field = FindField(name);
    if (!field)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name), this);
    return field;
}

QList<TField *> TDataSet::GetFieldList(const QString &fieldNames) const
{
    QList<TField *> fields;
    // Names are separated by ";" and trimmed, and empty parts are skipped, so "Id; Name;" gives
    // two fields. An unknown name throws.
    for (const QString &name : fieldNames.split(u';'))
        if (!name.trimmed().isEmpty())
            fields.append(FieldByName(name.trimmed()));
    return fields;
}

bool TDataSet::Locate(const QString &keyFields, const Variant &keyValue, TLocateOptions options)
{
    return Locate(keyFields, QList<Variant>{keyValue}, options);
}

bool TDataSet::Locate(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options)
{
    // The cursor moves only on a match.
    const int position = LocateRecord(keyFields, keyValues, options);
    if (position < 0)
        return false;
    GotoPosition(position);
    return true;
}

int TDataSet::LocateRecord(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options) const
{
    CheckActive();
    const QList<TField *> fields = GetFieldList(keyFields);
    // Each key field needs its own value, so "Id;Name" with one value throws.
    if (fields.size() != keyValues.size())
        DatabaseError(QStringLiteral("Locate needs one value for each of the fields %1").arg(keyFields), this);
    // A linear scan from the first record, read straight from the store so the cursor stays put.
    // The first record matching all keys wins, and the result is -1 when none does.
    for (int position = 0; position < FRecords.Count(); ++position) {
        bool all = true;
        for (qsizetype i = 0; i < fields.size() && all; ++i) {
            const TField *field = fields[i];
            all = KeyMatches(field, RecordValue(position, field), keyValues[i], options);
        }
        if (all)
            return position;
    }
    return -1;
}

bool TDataSet::IsLinkedTo(const TDataSource *source) const
{
    return source && source->DataSet() == this;
}

Variant TDataSet::Lookup(const QString &keyFields, const QList<Variant> &keyValues, const QString &resultField) const
{
    // A closed lookup dataset gives null instead of raising, and so does a missing match.
    if (!Active())
        return Variant::Null();
    const int position = LocateRecord(keyFields, keyValues, {});
    return position < 0 ? Variant::Null() : RecordValue(position, FieldByName(resultField));
}

Variant TDataSet::LookupValue(const TField *field) const
{
    const TDataSet *source = field->LookupDataSet();
    if (!source)
        return Variant::Null();
    QList<Variant> keys;
    // The key values are this dataset's key fields as they read now, matched against the lookup
    // dataset's own key fields.
    for (const TField *key : GetFieldList(field->KeyFields()))
        keys.append(key->AsVariant());
    return source->Lookup(field->LookupKeyFields(), keys, field->LookupResultField());
}

bool TDataSet::KeyMatches(const TField *field, const Variant &value, const Variant &key, TLocateOptions options)
{
    // A clear value matches only a clear key.
    if (key.IsClear() || value.IsClear())
        return key.IsClear() && value.IsClear();
    const TFieldType type = field->DataType();
    // Options apply only to text types; other types need equal values.
    if (type != TFieldType::ftString && type != TFieldType::ftFixedChar && type != TFieldType::ftMemo)
        return value == key;
    const Qt::CaseSensitivity cs = options.testFlag(TLocateOption::loCaseInsensitive) ? Qt::CaseInsensitive
                                                                                      : Qt::CaseSensitive;
    const QString text = value.AsString();
    const QString wanted = key.AsString();
    // Example: the key "smi" matches "Smith" when both loPartialKey and loCaseInsensitive are set.
    if (options.testFlag(TLocateOption::loPartialKey))
        return text.startsWith(wanted, cs);
    return text.compare(wanted, cs) == 0;
}

void TDataSet::AddField(TField *field)
{
    FFields.append(field);
    field->FDataSet = this;
}

void TDataSet::RemoveField(TField *field)
{
    FFields.removeOne(field);
}

void TDataSet::BindFields()
{
    // Without persistent fields, one default field is made per field def, with column i for def i.
    // UnbindFields deletes them again on close.
    FDefaultFields = FFields.isEmpty();
    FCalcColumns = 0;
    if (FDefaultFields) {
        for (int i = 0; i < FFieldDefs.Count(); ++i) {
            TField *field = FFieldDefs.Items(i).CreateField(this);
            field->SetDataSet(this);
            field->FFieldNo = i;
        }
        return;
    }
    for (TField *field : FFields) {
        if (field->Calculated()) {
            // Calculated fields take the columns after the field defs, in field order: with four
            // defs, two calculated fields get columns 4 and 5.
            field->FFieldNo = FFieldDefs.Count() + FCalcColumns++;
            continue;
        }
        const int column = FFieldDefs.IndexOf(field->FieldName());
        // A persistent field with no matching def throws, and OpenNotified's guard then undoes the
        // open.
        if (column < 0)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(field->FieldName()), this);
        field->FFieldNo = column;
    }
}

void TDataSet::UnbindFields()
{
    FCalcColumns = 0;
    // Default fields are deleted; persistent ones stay but are unbound with -1.
    if (FDefaultFields) {
        while (!FFields.isEmpty())
            delete FFields.last();
        FDefaultFields = false;
        return;
    }
    for (TField *field : FFields)
        field->FFieldNo = -1;
}

} // namespace tp
