#pragma once

#include "platform/data/Field.h"
#include "platform/data/FieldDef.h"
#include "platform/data/RecordStore.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <functional>

namespace tp {

enum class TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsInternalCalc
};

enum class TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A record's identity in its dataset, kept across sorting; -1 is none.
using TBookmark = int;

class TDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet *)>;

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
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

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
    // 1-based position of the current record; 0 when there is none.
    int RecNo() const { return FCurrent + 1; }
    void SetRecNo(int value);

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
    void DisableControls() { ++FDisableCount; }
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

    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeClose;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent BeforeScroll;
    TDataSetNotifyEvent AfterScroll;

protected:
    // Fills FieldDefs and the record store.
    virtual void InternalOpen() = 0;
    // Lets go of the subclass's own resources; the records are cleared by the caller.
    virtual void InternalClose() = 0;

    TRecordStore &Records() { return FRecords; }
    const TRecordStore &Records() const { return FRecords; }
    void CheckActive() const;
    // Makes the record at `position` current with the scroll events.
    void GotoPosition(int position);
    // Subclasses call it from their destructors: closes without the events.
    void CloseForDestroy();

private:
    friend class TField;

    void AddField(TField *field);
    void RemoveField(TField *field);
    Variant FieldValue(int column) const;
    void BindFields();
    void UnbindFields();
    void Notify(const TDataSetNotifyEvent &event);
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
    bool FDestroying = false;
};

} // namespace tp
