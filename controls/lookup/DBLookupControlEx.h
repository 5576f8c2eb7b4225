#pragma once

#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/Variant.h"
#include "tallyport/platform/ui/app/CustomControl.h"

#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;

namespace tp {

class TDataSource;
class TDBLookupControlEx;
class TField;

// A whole key: one value per key field, in key-field order.
using TKeyValues = QList<Variant>;

// Key comparisons of the lookup family: Null equals Null and differs from
// every value; other values compare as the dataset layer compares them ("5"
// equals 5); a comparison that fails counts as different.
bool SameKeyValue(const Variant &a, const Variant &b);
bool SameKeyArrays(const TKeyValues &a, const TKeyValues &b);
// True when every value is Null (also for no values).
bool AllKeysNull(const TKeyValues &values);

// The type-ahead clock: a millisecond tick shared by every lookup control, so
// typing in one control within the window continues another's timing.
using TTickSource = std::function<quint32()>;
// Replaces the tick (tests drive the time); an empty source is the system's.
void SetLookupTickSource(TTickSource source);
quint32 LookupTickCount();
// The tick of the last type-ahead character of any lookup control.
quint32 LastSearchTick();
void SetLastSearchTick(quint32 tick);
// The system tick and no character typed yet (tests).
void ResetLookupSearch();

// Characters further apart than this start a new search text.
inline constexpr quint32 SearchWindowMs = 2000;
inline constexpr int MaxSearchLength = 32;

// The link to the data source: binds the data fields and follows the record.
class TDataSourceLinkEx : public TDataLink {
public:
    explicit TDataSourceLinkEx(TDBLookupControlEx *control) : FDBLookupControl(control) {}
    void Detach() { FDBLookupControl = nullptr; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // Puts the dataset into edit state unless the link is read-only or the
    // dataset cannot be modified; True when it is editing.
    bool Edit();

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override { RecordChanged(nullptr); }
    void RecordChanged(TField *field) override;

private:
    TDBLookupControlEx *FDBLookupControl;
    bool FReadOnly = false;
};

// The link to the list source: binds the list fields and reports every
// change and move of the list.
class TListSourceLinkEx : public TDataLink {
public:
    explicit TListSourceLinkEx(TDBLookupControlEx *control) : FDBLookupControl(control) {}
    void Detach() { FDBLookupControl = nullptr; }

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;

private:
    TDBLookupControlEx *FDBLookupControl;
};

// Base of the lookup family: picks one record of the list dataset (ListSource)
// by its key (KeyField, one or more ";"-separated fields) and, bound to a
// DataField of a DataSource, follows and writes that key. With one key field
// the key is KeyValue, with several KeyValues. When the data field is a lookup
// field the control works in lookup mode: its list and key come from that field.
class TDBLookupControlEx : public TCustomControl {
    Q_OBJECT
public:
    explicit TDBLookupControlEx(QWidget *parent = nullptr);
    ~TDBLookupControlEx() override;

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataFieldName; }
    void SetDataField(const QString &value);
    // Empty in lookup mode.
    QString KeyField() const;
    void SetKeyField(const QString &value);
    // None in lookup mode.
    TDataSource *ListSource() const;
    void SetListSource(TDataSource *source);
    QString ListField() const { return FListFieldName; }
    void SetListField(const QString &value);
    int ListFieldIndex() const { return FListFieldIndex; }
    // Takes effect when the list fields are bound again.
    void SetListFieldIndex(int value) { FListFieldIndex = value; }
    bool ReadOnly() const { return FDataLink.ReadOnly(); }
    void SetReadOnly(bool value) { FDataLink.SetReadOnly(value); }
    // The key combination (Qt key with modifiers) that empties the data fields; 0 is none.
    int NullValueKey() const { return FNullValueKey; }
    void SetNullValueKey(int value) { FNullValueKey = value; }

    // The chosen key (one key field); Null is nothing chosen.
    Variant KeyValue() const { return FKeyValue; }
    void SetKeyValue(const Variant &value);
    // The chosen key (several key fields).
    TKeyValues KeyValues() const { return FKeyValues; }
    void SetKeyValues(const TKeyValues &values);
    // The key of the list dataset's current record.
    TKeyValues ListKeyValues() const;
    int GetKeyCount() const { return static_cast<int>(FKeyFields.size()); }
    // Raises the list's index error outside the key fields.
    QString GetKeyFieldNames(int index) const;

    // The first data field.
    TField *Field() const { return FDataField; }
    const QList<TField *> &DataFields() const { return FDataFields; }
    const QList<TField *> &MasterFields() const { return FMasterFields; }
    const QList<TField *> &ListFields() const { return FListFields; }
    TField *ListFieldObject() const { return FListField; }
    bool ListActive() const { return FListActive; }
    bool LookupMode() const { return FLookupMode; }
    QString SearchText() const { return FSearchText; }
    // The control itself is moving the list dataset.
    bool ListDataChanging() const { return FListDataChanging > 0; }

    // The control's click event: the user chose a record.
    std::function<void(QObject *)> OnClick;

    virtual bool CanEditKey();
    virtual int GetFrameHeight() const;
    virtual int GetRowHeight() const;
    // Moves the list dataset to the chosen key; never raises.
    virtual bool LocateCurrentKey();
    // One typed character of the type-ahead search.
    virtual void TypeAheadKey(QChar key);
    // The user chose a record: writes its key into the master fields, takes it and clicks.
    virtual void CommitKeys(const TKeyValues &values);

protected:
    friend class TDataSourceLinkEx;
    friend class TListSourceLinkEx;

    virtual void KeyChanged() {}
    virtual void ListChanged() {}
    virtual void BindDataFields();
    virtual void BindListFields();
    void ReadMasterKeys(TField *field);
    void CheckNoCircularLink() const;
    void CheckNotLookupBound() const;

    // The key handling: WMKeyDown is the whole key-down path (the null-value
    // key, then KeyDown); a key set to 0 is consumed. KeyPress gets the
    // key's character.
    virtual void WMKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    // The type-ahead steps: a field that can be searched (a data or an
    // internal-calculated one); the timing window (a character after it
    // starts a new text), True when the text can take one more character;
    // choosing the first record whose field starts with the text (any case).
    static bool IsSearchField(const TField *field);
    bool SearchTextHasRoom();
    bool ChooseSearchedRecord(TField *field, const QString &text);
    // Chooses the list dataset's current record (CommitKeys with its key);
    // an empty list has none, and nothing is chosen.
    void CommitListRecord();
    // Counts the control's own moves of the list dataset until the guard goes.
    auto ListChanging()
    {
        ++FListDataChanging;
        return TScopeGuard([this] { --FListDataChanging; });
    }
    // Whether a key combination is the null-value key.
    bool IsNullValueKey(int key, Qt::KeyboardModifiers shift) const;

    // Makes the control the focus widget of its window; False when it could not.
    bool TakeFocus();
    // A mouse point in client coordinates.
    QPoint ClientPoint(const QPointF &point) const { return point.toPoint() - ClientRect().topLeft(); }
    // The area inside the frame, in widget coordinates.
    virtual QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }
    // The frame around the client area.
    void PaintFrame(QPainter &painter) const;

    // The dialog keys (Enter, Esc) that the control claims from its window
    // (CM_WANTSPECIALKEY); the others reach the window's default and cancel
    // buttons. The control wants arrows and characters; none in the base.
    virtual bool WantsDialogKey(qintptr key) const;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

    TDataSourceLinkEx FDataLink{this};
    TListSourceLinkEx FListLink{this};
    TDataSource *FLookupSource;
    QString FDataFieldName;
    QString FKeyFieldName;
    QString FListFieldName;
    int FListFieldIndex = 0;
    TField *FDataField = nullptr;
    TField *FMasterField = nullptr;
    TField *FKeyField = nullptr;
    TField *FListField = nullptr;
    QList<TField *> FListFields;
    Variant FKeyValue = Variant::Null();
    QString FSearchText;
    bool FLookupMode = false;
    bool FListActive = false;
    bool FHasFocus = false;
    int FListDataChanging = 0;
    int FNullValueKey = 0;
    QList<TField *> FDataFields;
    QList<TField *> FMasterFields;
    QList<TField *> FKeyFields;
    TKeyValues FKeyValues;

private:
    void SwitchLookupMode(bool on);
};

} // namespace tp
