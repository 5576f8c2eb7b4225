#pragma once

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/FieldDef.h"
#include "tallyport/platform/data/RecordStore.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace tp {

enum class TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsInternalCalc
};

// What a dataset tells its data sources and their links.
enum class TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
    deUpdateState, deCheckBrowseMode
};

// The answer of an error event: raise the error, end silently (EAbort), or try again.
enum class TDataAction { daFail, daAbort, daRetry };

enum class TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A record's identity in its dataset, kept across sorting; -1 is none.
using TBookmark = int;

class TDataSet;
class TDataSource;
using TDataSetNotifyEvent = std::function<void(TDataSet *)>;
using TDataSetErrorEvent = std::function<void(TDataSet *, EDatabaseError &, TDataAction &)>;
using TFilterRecordEvent = std::function<void(TDataSet *, bool &)>;

// Raises EDatabaseError; the message is prefixed with "<Name>: " when the
// component has a name, as the dataset layer reports its errors.
[[noreturn]] void DatabaseError(const QString &message, const QObject *component = nullptr);

// Base of the datasets: records held in memory, a cursor over them, the fields
// that read the current record, and the dataset events. A subclass supplies
// the field definitions and the records when it opens (InternalOpen) and lets
// go of its own resources when it closes (InternalClose).
//
// Fields: when the dataset has fields of its own before it opens (persistent
// fields), each is bound to the definition of its FieldName; otherwise a
// default field is made for every definition at open and freed at close.
//
// Calculated fields have no definition: their values are kept beside the data
// columns of each record and set by OnCalcFields (in the dsCalcFields state)
// whenever a record is loaded, posted or, with AutoCalcFields, a field changes.
//
// Editing: Edit and Insert/Append copy the record into an edit buffer that the
// fields read and write; Post stores it through InternalPost, Cancel drops it.
// OldValue reads the stored record while editing. Moving the cursor posts a
// modified buffer first (CheckBrowseMode).
//
// Data events reach the data sources attached to the dataset and through them
// their data links; while controls are disabled they are held back and one
// dataset-change (after an update-state, when the state changed meanwhile) is
// sent by the last EnableControls.
//
// Cursor: after opening, on the first record with Bof set; Next on the last
// record sets Eof and stays there; Prior on the first sets Bof. An empty or
// closed dataset is at Bof and Eof at once.
class TDataSet : public TComponent {
    Q_OBJECT
public:
    explicit TDataSet(QObject *owner = nullptr);
    ~TDataSet() override;

    TDataSetState State() const { return FState; }
    bool Active() const { return FState != TDataSetState::dsInactive; }
    bool Modified() const { return FModified; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // Posts or cancels (when nothing changed) a pending edit; sends deCheckBrowseMode first.
    void CheckBrowseMode();
    void Edit();
    // A new record before the current one; Append puts it at the end.
    void Insert();
    void Append();
    void Post();
    // A new record holding `values` in its first fields (the others as a new
    // record has them), stored at once between the post events: InsertRecord
    // before the current record, AppendRecord at the end. It is stored through
    // InternalAddRecord, not InternalPost, so a dataset that writes its posts
    // elsewhere keeps this record in memory. More values than fields raise.
    void InsertRecord(const QList<Variant> &values);
    void AppendRecord(const QList<Variant> &values);
    void Cancel();
    void Delete();
    // Reads the data again (InternalRefresh) between BeforeRefresh and AfterRefresh;
    // the cursor stays at its position (the last record when fewer are left).
    virtual void Refresh();
    // Asks the data links to write their pending control values into the fields.
    void UpdateRecord();
    // Sends `event` to every data source of the dataset (held back while controls are disabled).
    void DataEvent(TDataEvent event, std::intptr_t info = 0);

    bool Filtered() const { return FFiltered; }
    // Shows only the records that the Filter text and OnFilterRecord accept;
    // goes to the first record.
    void SetFiltered(bool value);
    QString Filter() const { return FFilter; }
    // Read at once (see TFilterExpression); in force while Filtered.
    void SetFilter(const QString &text);
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool value) { FAutoCalcFields = value; }
    // Any record's value of `field` at a display position (0-based), without
    // moving the cursor or raising events: controls paint many rows this way.
    Variant RecordValue(int position, const TField *field) const;

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to `distance` records (backwards when negative); the number moved.
    int MoveBy(int distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    int RecordCount() const { return FRecords.Count(); }
    bool IsEmpty() const { return FRecords.IsEmpty(); }
    // False raises "Cannot modify a read-only dataset" on Edit, Insert and Delete.
    virtual bool CanModify() const { return true; }
    // 1-based position of the current record; 0 when there is none.
    int RecNo() const { return FCurrent + 1; }
    void SetRecNo(int value);
    // Where a record being inserted will stand (0-based); -1 unless inserting.
    int InsertPosition() const { return FState == TDataSetState::dsInsert ? std::min(FInsertPosition, FRecords.Count()) : -1; }

    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const;
    // Raises "Record not found" for a bookmark of no record.
    void GotoBookmark(TBookmark bookmark);

    TFieldDefs &FieldDefs() { return FFieldDefs; }
    const TFieldDefs &FieldDefs() const { return FFieldDefs; }
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField *Fields(int index) const;
    // Letter case ignored; null for an unknown name.
    TField *FindField(const QString &name) const;
    // Raises "Field '<name>' not found".
    TField *FieldByName(const QString &name) const;
    // The fields of a ";"-separated list of names (blanks around names ignored);
    // raises for an unknown name.
    QList<TField *> GetFieldList(const QString &fieldNames) const;

    // Nested: controls are enabled again by the last EnableControls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Makes the first record (in the current order) whose key fields match the
    // values current and answers True; leaves the cursor alone and answers
    // False when none does. Text fields compare case-insensitively with
    // loCaseInsensitive and match on a leading part with loPartialKey; other
    // fields compare by value; a NULL value matches a NULL field.
    bool Locate(const QString &keyFields, const Variant &keyValue, TLocateOptions options = {});
    bool Locate(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options = {});
    // The position (0-based) of that record without moving; -1 when none matches.
    int LocateRecord(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options) const;
    // The value of `resultField` in the first record whose key fields equal the
    // values (as Locate without options), without moving; Null when none does
    // or the dataset is closed.
    Variant Lookup(const QString &keyFields, const QList<Variant> &keyValues, const QString &resultField) const;

    // Makes the fields read the record at a display position (0-based) while
    // browsing, without moving the cursor or raising events; -1 goes back to
    // the current record. Controls that paint several rows through the fields
    // set it for a row and always set it back.
    void SetReadPosition(int position) { FReadPosition = position; }
    // True when the data source feeds this dataset: it is the source's
    // dataset (the layer has no master-detail links).
    bool IsLinkedTo(const TDataSource *source) const;
    int ReadPosition() const { return FReadPosition; }

    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeClose;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent BeforeScroll;
    TDataSetNotifyEvent AfterScroll;
    TDataSetNotifyEvent BeforeInsert;
    TDataSetNotifyEvent AfterInsert;
    TDataSetNotifyEvent BeforeEdit;
    TDataSetNotifyEvent AfterEdit;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent BeforeCancel;
    TDataSetNotifyEvent AfterCancel;
    TDataSetNotifyEvent BeforeDelete;
    TDataSetNotifyEvent AfterDelete;
    TDataSetNotifyEvent BeforeRefresh;
    TDataSetNotifyEvent AfterRefresh;
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent OnCalcFields;
    TDataSetErrorEvent OnPostError;
    TDataSetErrorEvent OnEditError;
    TDataSetErrorEvent OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

protected:
    // Fills FieldDefs and the record store.
    virtual void InternalOpen() = 0;
    // Lets go of the subclass's own resources; the records are cleared by the caller.
    virtual void InternalClose() = 0;

    // Stores the edit buffer: replaces the current record (edit) or adds it at
    // the insert position (insert), and makes it current.
    virtual void InternalPost();
    // Stores the edit buffer of InsertRecord or AppendRecord as a new record
    // (at the end when `append`) and makes it current.
    virtual void InternalAddRecord(bool append);
    // Removes the current record.
    virtual void InternalDelete();
    // Reads the records again; memory datasets, which hold the data themselves, keep them.
    virtual void InternalRefresh() {}
    // Prepares the records at open once the fields are bound (a memory dataset orders them).
    virtual void InternalInitRecords() {}
    // Hooks of the user events; a subclass adds its own bookkeeping around them.
    virtual void DoOnNewRecord() { Notify(OnNewRecord); }
    virtual void DoBeforePost() { Notify(BeforePost); }
    virtual void DoAfterPost() { Notify(AfterPost); }
    virtual void DoBeforeDelete() { Notify(BeforeDelete); }
    virtual void DoAfterOpen() { Notify(AfterOpen); }
    virtual void DoAfterClose() { Notify(AfterClose); }

    TRecordStore &Records() { return FRecords; }
    const TRecordStore &Records() const { return FRecords; }
    virtual void CheckActive() const;
    // Set while InternalOpen lets other code run (a query waiting for its
    // rows): meanwhile the dataset is not opened, closed or changed from there;
    // CheckNotOpening raises then.
    void SetOpening(bool value) { FOpening = value; }
    void CheckNotOpening() const;
    // The open after the BeforeOpen event: a subclass that does work of its
    // own between the two (a query fetching while it waits) runs BeforeOpen,
    // then that work, then this.
    void OpenNotified();
    // The record the fields read and write while one is held apart from the
    // store: the edit buffer while editing, the record being calculated or
    // filtered; null while browsing (the fields read the stored record).
    TRecordStore::TRecord *ActiveBuffer();
    const TRecordStore::TRecord *ActiveBuffer() const;
    // The record the fields read: the buffer, or else the stored record
    // copied into `copy`; null when there is none.
    const TRecordStore::TRecord *ActiveRecord(TRecordStore::TRecord &copy) const;
    // A new record of the dataset's width, every value NULL.
    TRecordStore::TRecord EmptyRecord() const;
    // Runs OnCalcFields for `record` (in the dsCalcFields state).
    void CalculateFields(TRecordStore::TRecord &record);
    // Field ReadOnly is not enforced while set (a dataset loading its own rows).
    void SetIgnoreReadOnly(bool value) { FIgnoreReadOnly = value; }
    // Drops every record and puts the cursor before the (now empty) set, without events.
    void ClearRecords();
    // Makes `position` current without events, e.g. after the records were re-ordered.
    void SetCurrentPosition(int position);
    // Runs `operation`, answering a failure by the error event: again, silently or raised.
    void CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &onError);
    // Makes the record at `position` current with the scroll events.
    void GotoPosition(int position);
    // Subclasses call it from their destructors: closes without the events.
    void CloseForDestroy();

    void Notify(const TDataSetNotifyEvent &event);

private:
    friend class TField;
    friend class TDataSource;

    // The state holds a record apart from the store (ActiveBuffer).
    bool Buffered() const;
    // The stored record the fields read while browsing.
    int BrowsePosition() const;
    void AddField(TField *field);
    void RemoveField(TField *field);
    Variant FieldValue(const TField *field) const;
    bool StoredText(const TField *field, QByteArrayView &bytes, TTextEncoding &encoding) const;
    Variant OldFieldValue(const TField *field) const;
    void SetFieldValue(TField *field, const Variant &value);
    void SetState(TDataSetState state);
    void CheckCanModify() const;
    void BeginInsert(bool append);
    void AddRecord(const QList<Variant> &values, bool append);
    // Post's events and state change around `store`.
    void FinishPost(const std::function<void()> &store);
    void StoreNewRecord(int position);
    void ApplyFilter();
    void Refilter();
    void CalculateAll();
    void BindFields();
    void UnbindFields();
    // A lookup field's value for the record the fields read.
    Variant LookupValue(const TField *field) const;
    static bool KeyMatches(const TField *field, const Variant &value, const Variant &key, TLocateOptions options);

    TDataSetState FState = TDataSetState::dsInactive;
    TFieldDefs FFieldDefs;
    QList<TField *> FFields;
    bool FDefaultFields = false;
    TRecordStore FRecords;
    int FCurrent = -1;
    bool FBof = true;
    bool FEof = true;
    int FDisableCount = 0;
    TDataSetState FDisableState = TDataSetState::dsInactive;
    bool FPendingLayout = false;
    bool FDestroying = false;
    bool FOpening = false;
    bool FModified = false;
    bool FFiltered = false;
    QString FFilter;
    bool FAutoCalcFields = true;
    bool FIgnoreReadOnly = false;
    int FCalcColumns = 0;
    TRecordStore::TRecord FEditBuffer;
    int FInsertPosition = -1;
    int FReadPosition = -1;
    // The record of the dsCalcFields and dsFilter states.
    TRecordStore::TRecord *FTempBuffer = nullptr;
    QList<TDataSource *> FDataSources;
};

} // namespace tp
