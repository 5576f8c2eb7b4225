/*
 * Holds the binding logic the lookup controls share: a data link whose fields hold the key, and a
 * list link whose records supply keys and display texts. Link notices rebind fields or re-read the
 * key. A data field that is itself a lookup field switches to lookup mode, in which the list comes
 * from that field's lookup dataset through an internal data source. CommitKeys writes a chosen key
 * into the master fields and the control's key. keyPressEvent splits keys into WMKeyDown and
 * KeyPress, and type-ahead search shares one millisecond clock across all controls.
 */
#include "tallyport/controls/lookup/DBLookupControlEx.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Messages.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tp {

namespace {

// An optional clock; when set, LookupTickCount reads it instead of the system clock.
TTickSource &TickSource()
{
    static TTickSource source;
    return source;
}

// A single static, so the search window is timed across all lookup controls.
quint32 &SearchTick()
{
    static quint32 tick = 0;
    return tick;
}

quint32 SystemTick()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // Milliseconds since the first call, cut to 32 bits. The unsigned subtraction in
    // SearchTextHasRoom still gives the right gap across one wrap.
    return static_cast<quint32>(clock.elapsed());
}

// The key a record holds in `fields`: one value per field, Null for a null one.
TKeyValues RecordKey(const QList<TField *> &fields)
{
    TKeyValues values;
    for (const TField *field : fields)
        values.append(field->IsNull() ? Variant::Null() : field->AsVariant());
    return values;
}

} // namespace

bool SameKeyValue(const Variant &a, const Variant &b)
{
    try {
        // A comparison that throws counts as unequal, so SetKeyValue then stores the new value.
        return a == b;
    } catch (const Exception &) {
        return false;
    }
}

bool SameKeyArrays(const TKeyValues &a, const TKeyValues &b)
{
    // Equal only with the same length and each pair equal; two empty arrays are equal.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SameKeyValue(a[i], b[i]))
            return false;
    return true;
}

bool AllKeysNull(const TKeyValues &values)
{
    // Also true for an empty array.
    return std::all_of(values.begin(), values.end(), [](const Variant &value) { return value.IsClear(); });
}

void SetLookupTickSource(TTickSource source)
{
    TickSource() = std::move(source);
}

quint32 LookupTickCount()
{
    return TickSource() ? TickSource()() : SystemTick();
}

quint32 LastSearchTick()
{
    return SearchTick();
}

void SetLastSearchTick(quint32 tick)
{
    SearchTick() = tick;
}

// Drops the clock override and restarts the search timing from 0.
void ResetLookupSearch()
{
    TickSource() = nullptr;
    SearchTick() = 0;
}

bool TDataSourceLinkEx::Edit()
{
    // A dataset that cannot be modified is not asked to edit.
    if (!FReadOnly && Active() && !Editing() && DataSet()->CanModify())
        DataSet()->Edit();
    return Editing();
}

void TDataSourceLinkEx::ActiveChanged()
{
    // The link's notices rebind or re-read the control they belong to; without one they do
    // nothing.
    if (FDBLookupControl)
        FDBLookupControl->BindDataFields();
}

void TDataSourceLinkEx::LayoutChanged()
{
    if (FDBLookupControl)
        FDBLookupControl->BindDataFields();
}

void TDataSourceLinkEx::RecordChanged(TField *field)
{
    if (FDBLookupControl)
        FDBLookupControl->ReadMasterKeys(field);
}

void TListSourceLinkEx::ActiveChanged()
{
    if (FDBLookupControl)
        FDBLookupControl->BindListFields();
}

void TListSourceLinkEx::LayoutChanged()
{
    if (FDBLookupControl)
        FDBLookupControl->BindListFields();
}

void TListSourceLinkEx::DataSetChanged()
{
    if (FDBLookupControl)
        FDBLookupControl->ListChanged();
}

TDBLookupControlEx::TDBLookupControlEx(QWidget *parent)
    : TCustomControl(parent), FLookupSource(new TDataSource(this))
{
    // The lookup controls are drawn on the window colour, as edits are.
    setBackgroundRole(QPalette::Base);
}

TDBLookupControlEx::~TDBLookupControlEx()
{
    // Clears the field pointers and unhooks both links before the members are destroyed.
    FListFields.clear();
    FListLink.Detach();
    FListLink.SetDataSource(nullptr);
    FDataLink.Detach();
    FDataLink.SetDataSource(nullptr);
}

void TDBLookupControlEx::SetDataField(const QString &value)
{
    if (value == FDataFieldName)
        return;
    FDataFieldName = value;
    BindDataFields();
}

QString TDBLookupControlEx::KeyField() const
{
    // In lookup mode the key field comes from the lookup field, so the property reads empty, as
    // does ListSource.
    return FLookupMode ? QString() : FKeyFieldName;
}

void TDBLookupControlEx::SetKeyField(const QString &value)
{
    // Raises a database error in lookup mode, where the lookup field sets these.
    CheckNotLookupBound();
    if (value == FKeyFieldName)
        return;
    FKeyFieldName = value;
    BindListFields();
}

TDataSource *TDBLookupControlEx::ListSource() const
{
    return FLookupMode ? nullptr : FListLink.DataSource();
}

void TDBLookupControlEx::SetListSource(TDataSource *source)
{
    CheckNotLookupBound();
    FListLink.SetDataSource(source);
}

void TDBLookupControlEx::SetListField(const QString &value)
{
    if (value == FListFieldName)
        return;
    FListFieldName = value;
    BindListFields();
}

void TDBLookupControlEx::SetKeyValue(const Variant &value)
{
    if (SameKeyValue(value, FKeyValue))
        return;
    FKeyValue = value;
    KeyChanged();
}

void TDBLookupControlEx::SetKeyValues(const TKeyValues &values)
{
    if (SameKeyArrays(values, FKeyValues))
        return;
    FKeyValues = values;
    KeyChanged();
}

TKeyValues TDBLookupControlEx::ListKeyValues() const
{
    return RecordKey(FKeyFields);
}

QString TDBLookupControlEx::GetKeyFieldNames(int index) const
{
    // Out-of-range indexes raise EListError.
    if (index < 0 || index >= FKeyFields.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FKeyFields[index]->FieldName();
}

bool TDBLookupControlEx::CanEditKey()
{
    // Needs bound list fields and no read-only state. Without a data source any choice may be
    // made; with one, a modifiable master field and an active data link are needed.
    if (!FListActive || ReadOnly())
        return false;
    if (!DataSource())
        return true;
    return FMasterField && FMasterField->CanModify() && FDataLink.Active();
}

int TDBLookupControlEx::GetFrameHeight() const
{
    return 4;
}

int TDBLookupControlEx::GetRowHeight() const
{
    return QFontMetrics(font()).height();
}

bool TDBLookupControlEx::TakeFocus()
{
    if (window()->focusWidget() != this)
        setFocus(Qt::MouseFocusReason);
    // True only if the control really holds the focus afterwards.
    return window()->focusWidget() == this;
}

QRect TDBLookupControlEx::ClientRect() const
{
    // Half the frame height on each side: a frame height of 4 leaves 2 pixels.
    const int frame = GetFrameHeight() / 2;
    return rect().adjusted(frame, frame, -frame, -frame);
}

void TDBLookupControlEx::PaintFrame(QPainter &painter) const
{
    const int frame = GetFrameHeight() / 2;
    if (frame <= 0)
        return;
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    option.lineWidth = frame;
    option.state |= QStyle::State_Sunken;
    // A 1-pixel frame is a plain rectangle in the text colour instead of the style's frame.
    if (frame == 1) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
}

void TDBLookupControlEx::CheckNoCircularLink() const
{
    // Raises a database error when the list dataset is linked to this control's own data source.
    if (FListLink.Active() && FListLink.DataSet()->IsLinkedTo(DataSource()))
        DatabaseError(QStringLiteral("Circular datalinks are not allowed"));
}

void TDBLookupControlEx::CheckNotLookupBound() const
{
    if (FLookupMode)
        DatabaseError(QStringLiteral("Property already defined by lookup field"));
}

void TDBLookupControlEx::BindDataFields()
{
    // Every binding is cleared first, so an inactive link or an empty field name leaves none.
    FDataField = nullptr;
    FDataFields.clear();
    FMasterField = nullptr;
    FMasterFields.clear();
    if (FDataLink.Active() && !FDataFieldName.isEmpty()) {
        CheckNoCircularLink();
        FDataFields = FDataLink.DataSet()->GetFieldList(FDataFieldName);
        // The field name may list several fields; the first is the data field.
        FDataField = FDataFields.value(0);
    }
    // For a lookup field, the master fields are those named by its KeyFields; otherwise the data
    // fields themselves.
    if (FDataField && FDataField->Lookup()) {
        FMasterFields = FDataLink.DataSet()->GetFieldList(FDataField->KeyFields());
        FMasterField = FMasterFields.value(0);
    } else {
        FMasterField = FDataField;
        FMasterFields = FDataFields;
    }
    SwitchLookupMode(FDataField && FDataField->Lookup());
    // Re-reads the key for the new binding.
    ReadMasterKeys(nullptr);
}

void TDBLookupControlEx::SwitchLookupMode(bool on)
{
    if (on == FLookupMode)
        return;
    if (on) {
        // A key of several fields names each of them: the first one is the master field.
        const QList<TField *> masters = FDataLink.DataSet()->GetFieldList(FDataField->KeyFields());
        // A lookup field whose KeyFields name no field raises a database error before anything
        // changes.
        if (masters.isEmpty())
            DatabaseError(QStringLiteral("Field '%1' not found").arg(FDataField->KeyFields()), this);
        FMasterField = masters.first();
        FLookupSource->SetDataSet(FDataField->LookupDataSet());
        // FKeyFieldName and FLookupMode are set before the list link points at the lookup source,
        // so any rebinding from then on sees them.
        FKeyFieldName = FDataField->LookupKeyFields();
        FLookupMode = true;
        FListLink.SetDataSource(FLookupSource);
        return;
    }
    // Leaving lookup mode unhooks the list before its key field name is cleared.
    FListLink.SetDataSource(nullptr);
    FLookupMode = false;
    FKeyFieldName.clear();
    FLookupSource->SetDataSet(nullptr);
    FMasterField = FDataField;
}

void TDBLookupControlEx::BindListFields()
{
    FListActive = false;
    FKeyField = nullptr;
    FKeyFields.clear();
    FListField = nullptr;
    FListFields.clear();
    // With an inactive list or no key field, the list stays inactive.
    if (!FListLink.Active() || FKeyFieldName.isEmpty())
        return;
    CheckNoCircularLink();
    TDataSet *list = FListLink.DataSet();
    try {
        FKeyFields = list->GetFieldList(FKeyFieldName);
        FListFields = list->GetFieldList(FListFieldName);
    } catch (const EDatabaseError &) {
        FKeyFields.clear();
        FListFields.clear();
        DatabaseError(QStringLiteral("Field '%1' not found").arg(objectName()));
    }
    FKeyField = FKeyFields.value(0);
    if (FLookupMode) {
        // In lookup mode the shown field is always the lookup's result field, put first in the
        // list fields if it is absent.
        TField *result = list->FieldByName(FDataField->LookupResultField());
        if (!FListFields.contains(result))
            FListFields.prepend(result);
        FListField = result;
    } else {
        if (FListFields.isEmpty() && FKeyField)
            FListFields.append(FKeyField);
        // FListFieldIndex picks the shown field, and an out-of-range index falls back to the
        // first, e.g. index 3 with two fields gives the first.
        FListField = FListFieldIndex >= 0 && FListFieldIndex < FListFields.size() ? FListFields[FListFieldIndex]
                                                                                   : FListFields.value(0);
    }
    FListActive = true;
}

void TDBLookupControlEx::ReadMasterKeys(TField *field)
{
    // A notice for a field outside the master fields leaves the key alone; nullptr always re-reads
    // it.
    if (field && !FMasterFields.contains(field))
        return;
    if (FMasterFields.isEmpty()) {
        // With no master fields the key becomes Null, or one Null per key field for a compound
        // key.
        if (GetKeyCount() < 2)
            SetKeyValue(Variant::Null());
        else
            SetKeyValues(TKeyValues(GetKeyCount(), Variant::Null()));
    } else if (FMasterFields.size() == 1) {
        SetKeyValue(FMasterField->AsVariant());
    } else {
        SetKeyValues(RecordKey(FMasterFields));
    }
}

bool TDBLookupControlEx::LocateCurrentKey()
{
    try {
        if (GetKeyCount() == 1) {
            // A Null key is never searched for; a throwing Locate also counts as not found.
            if (FKeyValue.IsClear())
                return false;
            const Variant copy = FKeyValue;
            if (!FListLink.DataSet()->Locate(FKeyFieldName, copy))
                return false;
            FKeyValue = copy;
            return true;
        }
        // A compound key needs at least one non-Null value and an active list.
        if (AllKeysNull(FKeyValues) || !FListLink.Active())
            return false;
        const TKeyValues copy = FKeyValues;
        if (!FListLink.DataSet()->Locate(FKeyFieldName, copy))
            return false;
        FKeyValues = copy;
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool TDBLookupControlEx::IsSearchField(const TField *field)
{
    // Only data and internal calculated fields can be searched.
    return field && (field->FieldKind() == TFieldKind::fkData || field->FieldKind() == TFieldKind::fkInternalCalc);
}

bool TDBLookupControlEx::SearchTextHasRoom()
{
    const quint32 now = LookupTickCount();
    // Keys more than SearchWindowMs apart start a new search; the text stops growing at
    // MaxSearchLength characters.
    if (now - LastSearchTick() > SearchWindowMs)
        FSearchText.clear();
    SetLastSearchTick(now);
    return FSearchText.size() < MaxSearchLength;
}

bool TDBLookupControlEx::ChooseSearchedRecord(TField *field, const QString &text)
{
    // A case-insensitive prefix match on the field; a found record is committed at once.
    if (!field->DataSet()->Locate(field->FieldName(), text,
                                  TLocateOption::loCaseInsensitive | TLocateOption::loPartialKey))
        return false;
    CommitListRecord();
    return true;
}

void TDBLookupControlEx::CommitListRecord()
{
    // Its Null key would empty the data fields though the user chose nothing.
    if (FListLink.DataSet()->IsEmpty())
        return;
    CommitKeys(ListKeyValues());
}

void TDBLookupControlEx::TypeAheadKey(QChar key)
{
    // Type-ahead works only on string and fixed-char fields.
    if (!IsSearchField(FListField)
        || (FListField->DataType() != TFieldType::ftString && FListField->DataType() != TFieldType::ftFixedChar))
        return;
    // Backspace (8) and Esc (27) clear the search text.
    if (key.unicode() == 8 || key.unicode() == 27) {
        FSearchText.clear();
        return;
    }
    // Other control characters are ignored, as are keys when the key may not change or the text is
    // full.
    if (key.unicode() < 32 || !CanEditKey() || !SearchTextHasRoom())
        return;
    const QString text = FSearchText + key;
    // A match keeps the longer text and a miss drops the character. A search that throws still
    // keeps it, so the next key extends it.
    try {
        if (ChooseSearchedRecord(FListField, text))
            FSearchText = text;
    } catch (const Exception &) {
        FSearchText = text;
    }
}

void TDBLookupControlEx::CommitKeys(const TKeyValues &values)
{
    // Writes only with a master field and a link that could edit. Controls are disabled during the
    // writes, and the guard re-enables them even if a write throws.
    if (FMasterField && FDataLink.Edit()) {
        TDataSet *data = FMasterField->DataSet();
        data->DisableControls();
        const TScopeGuard enable([data] { data->EnableControls(); });
        // A record's key has one value per key field; data fields beyond them keep their values.
        const qsizetype count = std::min(FMasterFields.size(), values.size());
        // E.g. two master fields and three values write two fields; a Null value clears its field.
        for (qsizetype i = 0; i < count; ++i) {
            if (values[i].IsClear())
                FMasterFields[i]->Clear();
            else
                FMasterFields[i]->SetValue(values[i]);
        }
    }
    // The control's own key changes even when the data could not be edited.
    if (GetKeyCount() == 1)
        SetKeyValue(values.value(0, Variant::Null()));
    else
        SetKeyValues(values);
    update();
    if (OnClick)
        OnClick(this);
}

bool TDBLookupControlEx::IsNullValueKey(int key, Qt::KeyboardModifiers shift) const
{
    // Only Shift, Ctrl and Alt count; e.g. a null-value key of Ctrl+Delete matches Ctrl+Delete but
    // not Ctrl+Shift+Delete. 0 turns it off.
    const int combined = key | static_cast<int>(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    return FNullValueKey != 0 && combined == FNullValueKey;
}

void TDBLookupControlEx::WMKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The null-value key clears the data field (all data fields for a compound key) and is
    // consumed before KeyDown sees it.
    if (IsNullValueKey(key, shift) && CanEditKey()) {
        FDataLink.Edit();
        if (GetKeyCount() == 1) {
            if (FDataField)
                FDataField->Clear();
        } else {
            for (TField *field : FDataFields)
                field->Clear();
        }
        key = 0;
    }
    KeyDown(key, shift);
}

void TDBLookupControlEx::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    static_cast<void>(key);
    static_cast<void>(shift);
}

void TDBLookupControlEx::KeyPress(QChar &key)
{
    static_cast<void>(key);
}

bool TDBLookupControlEx::WantsDialogKey(qintptr key) const
{
    static_cast<void>(key);
    return false;
}

bool TDBLookupControlEx::event(QEvent *event)
{
    if (event->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(event);
        // Answers the special-key query with WantsDialogKey: 1 means the control keeps the key.
        if (message->Msg() == CM_WANTSPECIALKEY) {
            message->SetResult(WantsDialogKey(message->WParam()) ? 1 : 0);
            return true;
        }
    }
    return TCustomControl::event(event);
}

void TDBLookupControlEx::keyPressEvent(QKeyEvent *event)
{
    // Asked before the key acts: Esc closing the list gives the list up.
    const qintptr dialogKey = DialogKey(*event);
    // Keys that are not dialog keys (DialogKey 0) are always accepted; dialog keys only when the
    // control wants them.
    const bool wanted = dialogKey == 0 || WantsDialogKey(dialogKey);
    int key = event->key();
    QChar character = event->text().isEmpty() ? QChar() : event->text().front();
    if (character.isNull()) {
        // Keys that report no text still get their control character, so KeyPress sees Backspace,
        // Esc and Enter.
        switch (key) {
        case Qt::Key_Backspace: character = QChar(8); break;
        case Qt::Key_Escape: character = QChar(27); break;
        case Qt::Key_Return: case Qt::Key_Enter: character = QChar(13); break;
        default: break;
        }
    }
    // Ctrl with a letter types its control character, whatever the platform reports.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) && key >= Qt::Key_A
        && key <= Qt::Key_Z)
        character = QChar(key - Qt::Key_A + 1);
    // Alt with a key is a window command (a menu's or a button's letter), not
    // typing: it searches nothing. Ctrl+Alt stands for AltGr, which types.
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        character = QChar();
    // The key acts first, then the character, so an arrow consumed by WMKeyDown never types.
    WMKeyDown(key, modifiers);
    if (!character.isNull())
        KeyPress(character);
    event->setAccepted(wanted);
}

void TDBLookupControlEx::focusInEvent(QFocusEvent *event)
{
    // Each focus gain starts a new type-ahead search.
    FSearchText.clear();
    FHasFocus = true;
    TCustomControl::focusInEvent(event);
    update();
}

void TDBLookupControlEx::focusOutEvent(QFocusEvent *event)
{
    FHasFocus = false;
    TCustomControl::focusOutEvent(event);
    update();
}

void TDBLookupControlEx::changeEvent(QEvent *event)
{
    TCustomControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace tp
