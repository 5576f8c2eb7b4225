/*
 * Adds to the lookup combo an All state and a partner combo that follows it. SetAllSelected sets
 * the flag on both combos; when it switches on, EnterAllState empties each combo's key, text and
 * data field and fires OnAllSelected. KeyChanged, once a key is chosen, leaves the All state,
 * copies the key to the partner and fires OnOneSelect. WMKeyDown handles the keypad star, the
 * null-value key, Escape and Ctrl+C/V, and the wheel arrives there as Up or Down. Paint takes the
 * alignment and text from the list or data field, then draws the text, the drop button and the All
 * button.
 */
#include "tallyport/controls/lookup/XDBLookupComboBox.h"

#include "tallyport/core/StringTokenizer.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Clipboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

namespace tp {

namespace {

// The highest character the type-ahead search looks for (the end of the Latin ranges).
inline constexpr char16_t LastSearchedCharacter = 729;

// The field a painting reads. A closed dataset has only its persistent fields:
// the others are missing until it opens, which is no error.
const TField *PaintedField(const TDataSet *dataSet, const QString &name)
{
    return dataSet->Active() ? dataSet->FieldByName(name) : dataSet->FindField(name);
}

} // namespace

TXDBLookupComboBox::TXDBLookupComboBox(QWidget *parent) : TCustomDBLookupComboBoxEx(parent) {}

TXDBLookupComboBox::~TXDBLookupComboBox() = default;

// A repaint is needed because AllEnabled moves the text to the right of the All button and decides
// whether AllText is shown.
void TXDBLookupComboBox::SetAllEnabled(bool value)
{
    if (value == FAllEnabled)
        return;
    FAllEnabled = value;
    update();
}

// Only a combo in the All state shows AllText, so no other combo needs a repaint.
void TXDBLookupComboBox::SetAllText(const QString &value)
{
    if (value == FAllText)
        return;
    FAllText = value;
    if (FAllSelected)
        update();
}

void TXDBLookupComboBox::SetAllSelected(bool value)
{
    if (value == FAllSelected)
        return;
    // Going into edit reads the record again, and a key read back would end
    // the All state: both datasets go into edit before it starts.
    if (value) {
        EditDataField();
        if (FLinkedCombo)
            FLinkedCombo->EditDataField();
    }
    // Switching off only drops the flag; the key and the field stay as they are.
    FAllSelected = value;
    if (value)
        EnterAllState();
    update();
    if (!FLinkedCombo)
        return;
    // The partner's flag is written directly, not through its setter, so the change does not come
    // back to this combo. The partner is updated even when its flag already held this value.
    FLinkedCombo->FAllSelected = value;
    if (value)
        FLinkedCombo->EnterAllState();
    FLinkedCombo->update();
}

void TXDBLookupComboBox::EnterAllState()
{
    // The key is forgotten before the field is cleared, and OnAllSelected runs only after both are
    // empty, so its handler sees a combo with no record.
    ClearKeyValues();
    ClearDataField();
    if (OnAllSelected)
        OnAllSelected(this);
}

bool TXDBLookupComboBox::EditDataField()
{
    // A field is written only in edit state: the link starts it (a read-only link leaves the field).
    return FDataField && FDataLink.Edit();
}

void TXDBLookupComboBox::ClearDataField()
{
    if (EditDataField())
        FDataField->Clear();
}

// Example: with A linked to B and C linked to D, A.SetLinkedCombo(C) unlinks B from A and D from
// C, then links A and C both ways. Passing null only unlinks this combo's former partner.
void TXDBLookupComboBox::SetLinkedCombo(TXDBLookupComboBox *combo)
{
    if (combo == this)
        throw Exception(QStringLiteral("Saját magát nem választhatod ki!!!!!!!"));
    if (combo == FLinkedCombo)
        return;
    // The partner relation stays symmetric: whoever pointed at one of the two lets go.
    if (FLinkedCombo && FLinkedCombo->FLinkedCombo == this)
        FLinkedCombo->FLinkedCombo = nullptr;
    if (combo && combo->FLinkedCombo && combo->FLinkedCombo->FLinkedCombo == combo)
        combo->FLinkedCombo->FLinkedCombo = nullptr;
    FLinkedCombo = combo;
    if (combo)
        combo->FLinkedCombo = this;
}

bool TXDBLookupComboBox::HasKeyValue() const
{
    // With several key fields the key counts as chosen unless every part is null. With one key
    // field, the single value must not be clear.
    if (GetKeyCount() > 1)
        return !AllKeysNull(FKeyValues);
    return !FKeyValue.IsClear();
}

void TXDBLookupComboBox::ClearKeyValues()
{
    // The values are reset to nulls, one per key field, only when some part is set. The text is
    // emptied and the combo repainted in every case.
    if (HasKeyValue()) {
        if (GetKeyCount() > 1)
            FKeyValues = TKeyValues(GetKeyCount(), Variant::Null());
        else
            FKeyValue = Variant::Null();
    }
    FText.clear();
    update();
}

void TXDBLookupComboBox::LocateKeyPublic()
{
    // The key is located first and KeyChanged runs after it, so with a key set, the partner and
    // OnOneSelect see the located key.
    LocateCurrentKey();
    KeyChanged();
    update();
}

void TXDBLookupComboBox::KeyChanged()
{
    // With no key only the base reaction runs: the All state and the partner stay as they are.
    if (!HasKeyValue()) {
        TCustomDBLookupComboBoxEx::KeyChanged();
        return;
    }
    // This also clears the partner's All flag before the key is copied to it, in the same shape: a
    // tuple or a single value.
    SetAllSelected(false);
    if (FLinkedCombo) {
        if (GetKeyCount() > 1)
            FLinkedCombo->SetKeyValues(FKeyValues);
        else
            FLinkedCombo->SetKeyValue(FKeyValue);
    }
    TCustomDBLookupComboBoxEx::KeyChanged();
    // OnOneSelect fires only after the base reaction has run.
    if (OnOneSelect)
        OnOneSelect(this);
}

void TXDBLookupComboBox::TypeAheadKey(QChar key)
{
    // QList::value yields nullptr for an index outside the list, and IsSearchField then receives
    // it.
    TField *field = FListFieldIndex >= 0 ? FListFields.value(FListFieldIndex) : nullptr;
    if (!IsSearchField(field))
        return;
    // Backspace (8) and Escape (27) start the search over instead of extending it.
    if (key.unicode() == 8 || key.unicode() == 27) {
        FSearchText.clear();
        return;
    }
    // Other control characters and anything above LastSearchedCharacter are dropped. A key is also
    // dropped when CanEditKey or SearchTextHasRoom is false.
    if (key.unicode() < 32 || key.unicode() > LastSearchedCharacter || !CanEditKey() || !SearchTextHasRoom())
        return;
    // Unlike the base search, a text that finds nothing is kept and grows.
    FSearchText += key;
    // Example: after "ab" finds nothing, typing "c" searches "abc". An Exception from the search
    // empties the text instead, so the next key starts afresh.
    try {
        ChooseSearchedRecord(field, FSearchText);
    } catch (const Exception &) {
        FSearchText.clear();
    }
}

void TXDBLookupComboBox::PasteSearch(const QString &text)
{
    if (text.isEmpty())
        return;
    // Example: pasting "Kov" puts "Ko" into the search text directly and passes 'v' through
    // TypeAheadKey, so one search runs for the whole text. The character checks apply to the last
    // character only.
    if (text.size() > 1) {
        SetLastSearchTick(LookupTickCount());
        FSearchText = text.left(text.size() - 1);
    }
    TypeAheadKey(text.back());
}

void TXDBLookupComboBox::WMKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Only the keypad's asterisk counts; the main keyboard's star goes on to the other checks.
    const bool star = key == Qt::Key_Asterisk && shift.testFlag(Qt::KeypadModifier);
    // The star key, like the null-value key, changes the data only where the combo may edit it.
    if ((IsNullValueKey(key, shift) || star) && CanEditKey()) {
        FDataLink.Edit();
        // The partner's key read back as its dataset goes into edit must not reach this combo afterwards.
        if (FLinkedCombo)
            FLinkedCombo->EditDataField();
        // With AllEnabled the key switches the All state on, and SetAllSelected also handles the
        // partner. Otherwise the key is nulled, either as one value or as one null per key field.
        if (FAllEnabled) {
            SetAllSelected(true);
        } else if (GetKeyCount() == 1) {
            ClearDataField();
            SetKeyValue(Variant::Null());
        } else {
            SetKeyValues(TKeyValues(GetKeyCount(), Variant::Null()));
        }
        // The partner is emptied here only without AllEnabled, because SetAllSelected already
        // covers it in the other case.
        if (!FAllEnabled && FLinkedCombo) {
            FLinkedCombo->ClearDataField();
            FLinkedCombo->SetKeyValue(Variant::Null());
            FLinkedCombo->update();
        }
        // Zeroing the key keeps the base class from handling it.
        key = 0;
        return;
    }
    // Masking drops the keypad and any other modifiers, so Ctrl+V and Ctrl+C are matched on Shift,
    // Ctrl and Alt alone.
    const Qt::KeyboardModifiers modifiers = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Escape closes an open list without taking its record, and goes no further.
    if (key == Qt::Key_Escape && FListVisible) {
        CloseUp(false);
        key = 0;
        return;
    }
    // Ctrl+V and Ctrl+C are not consumed: the key still reaches the base class below.
    if (key == Qt::Key_V && modifiers == Qt::ControlModifier) {
        PasteSearch(Clipboard().AsText());
    } else if (key == Qt::Key_C && modifiers == Qt::ControlModifier) {
        Clipboard().SetAsText(FText);
    }
    // Return or Enter with the list open stops here; every other key reaches the base class.
    if (!((key == Qt::Key_Return || key == Qt::Key_Enter) && FListVisible))
        TCustomDBLookupComboBoxEx::WMKeyDown(key, shift);
}

void TXDBLookupComboBox::mousePressEvent(QMouseEvent *event)
{
    // The All button takes a left click up to client x FButtonWidth + 1. For example, with
    // FButtonWidth 17, x up to 18 hits it. Any other press goes to the base class.
    if (!(FAllEnabled && event->button() == Qt::LeftButton && ClientPoint(event->position()).x() <= FButtonWidth + 1)) {
        TCustomDBLookupComboBoxEx::mousePressEvent(event);
        return;
    }
    // OnAllSelect may clear allowSelect to veto. A combo already in the All state skips this, but
    // the click still closes the list and takes the focus.
    if (!FAllSelected) {
        bool allowSelect = true;
        if (OnAllSelect)
            OnAllSelect(this, allowSelect);
        SetAllSelected(allowSelect);
        if (FAllSelected)
            SetKeyValue(Variant::Null());
    }
    if (FListVisible)
        CloseUp(false);
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        TakeFocus();
}

void TXDBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    // The wheel over a combo without the focus, and a sideways wheel, scroll what holds it.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Example: an angleDelta y of -120 (wheel turned towards the user) becomes Key_Down and +120
    // becomes Key_Up, each handled as that key press.
    int key = event->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
    WMKeyDown(key, Qt::NoModifier);
    event->accept();
}

void TXDBLookupComboBox::Paint(QPainter &painter)
{
    TDataSource *list = ListSource();
    // With a list source and both field names set, the alignment comes from the list field.
    // Otherwise it comes from the bound data field, which also supplies the text.
    if (list && !FListFieldName.isEmpty() && !FKeyFieldName.isEmpty()) {
        if (FListFields.isEmpty()) {
            if (!list->DataSet())
                throw Exception(QStringLiteral("A ListSource.DataSet tulajdonság nincsen beállítva! (%1)").arg(Name()));
            QString name = FListFieldName;
            // Example: FListFieldName "Code;Name" with FListFieldIndex 1 takes the second token,
            // "Name". With fewer tokens than the index, the last token is kept.
            if (name.contains(u';')) {
                TStringTokenizer tokens(name, QStringLiteral(";"));
                for (int i = 0; i <= FListFieldIndex && tokens.HasMoreTokens(); ++i)
                    name = tokens.NextToken();
            }
            if (const TField *field = PaintedField(list->DataSet(), name.trimmed()))
                FAlignment = field->Alignment();
        } else if (FListFieldIndex >= FListFields.size()) {
            throw Exception(QStringLiteral("Érvénytelen \"ListFieldIndex\" property! (Komponens: %1)").arg(Name()));
        } else {
            // A negative index falls back to the first list field.
            FAlignment = FListFields[std::max(FListFieldIndex, 0)]->Alignment();
        }
    } else if (DataSource() && DataSource()->DataSet() && !FDataFieldName.isEmpty()) {
        if (const TField *field = PaintedField(DataSource()->DataSet(), FDataFieldName)) {
            FText = field->DisplayText();
            FAlignment = field->Alignment();
        }
    }

    PaintFrame(painter);
    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), client.size()), ColorToQColor(Color()));
    // b is FButtonWidth when enabled and -1 otherwise. The drop button spans from w to the right
    // edge.
    const int b = isEnabled() ? FButtonWidth : -1;
    const int w = client.width() - b;
    const QPoint cursor = mapFromGlobal(QCursor::pos()) - client.topLeft();
    const bool pressed = QRect(w, 0, client.width() - w, client.height()).contains(cursor);
    const QString text = FAllEnabled && FAllSelected ? FAllText : FText;
    const QRect textRect = FAllEnabled ? QRect(QPoint(b + 1, 1), QPoint(w - 2, client.height() - 2))
                                       : QRect(QPoint(0, 0), QPoint(w - 2, client.height() - 1));
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
    const TAlignment alignment = BiDiAlignment(FAlignment);
    // Example: with w 100 and a 40-pixel text, x is 2 for left, 57 for right and 30 for centred.
    // With AllEnabled, left-aligned text starts at b + 4, which is 21 for b 17.
    int x = alignment == TAlignment::taLeftJustify    ? 2
            : alignment == TAlignment::taRightJustify ? w - textWidth - 3
                                                      : (w - textWidth) / 2;
    if (FAllEnabled && alignment == TAlignment::taLeftJustify)
        x = b + 4;
    PaintText(painter, textRect, x, text, SelectedLook());
    if (!isEnabled())
        return;
    PaintDropButton(painter, QRect(w, 0, client.width() - w, client.height()), pressed);
    if (!FAllEnabled)
        return;
    QStyleOptionButton option;
    option.initFrom(this);
    // The All button covers the left b pixels and is drawn raised, without a focus or hover look.
    option.rect = QRect(QPoint(-1, -1), QPoint(b - 1, client.height()));
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    // m centres the asterisk of a vertical, a horizontal and two diagonal strokes. For client
    // height 21 and b 17, m is 2 and the strokes span y 7 to 13 around x 7.
    const int m = (client.height() - b) / 2;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(7, m + 5, 7, m + 11);
    painter.drawLine(4, m + 8, 10, m + 8);
    painter.drawLine(5, m + 6, 9, m + 10);
    painter.drawLine(9, m + 6, 5, m + 10);
}

} // namespace tp
