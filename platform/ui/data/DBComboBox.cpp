/*
 * Binds a combo box to a field through a data link: the link's data-change and editing-change
 * callbacks show the field's value, and its update callback writes Text back. User edits, typed or
 * picked, go through UserChanged, which starts editing and marks the link modified. The style
 * chooses an editable box or an owner-drawn one. In the owner-drawn one, DrawPrepared calls
 * DrawItem to paint the face and the list rows, the rows reaching it through the item delegate.
 */
#include "tallyport/platform/ui/data/DBComboBox.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/ComboBox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace tp {

// Draws the lines of the drop-down list through the combo box.
class TDBComboBox::TItemDelegate : public QStyledItemDelegate {
public:
    explicit TItemDelegate(TDBComboBox &combo) : QStyledItemDelegate(&combo), FCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Qt's item state becomes the owner-draw flags; odGrayed and odChecked are never set for
        // list rows.
        TOwnerDrawState state;
        if (option.state.testFlag(QStyle::State_Selected))
            state |= TOwnerDrawStateFlag::odSelected;
        if (!option.state.testFlag(QStyle::State_Enabled))
            state |= TOwnerDrawStateFlag::odDisabled;
        if (option.state.testFlag(QStyle::State_HasFocus))
            state |= TOwnerDrawStateFlag::odFocused;
        FCombo.DrawPrepared(*painter, index.row(), option.rect, state);
    }

private:
    TDBComboBox &FCombo;
};

TDBComboBox::TDBComboBox(QWidget *parent)
    : TControl<QComboBox>(parent), FOwnerDrawDelegate(new TItemDelegate(*this))
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
    FDataLink.OnEditingChange = [this] { DataChange(); };
    // Enter keeps the list as it is: the typed text is the field's value, not a new item.
    setInsertPolicy(QComboBox::NoInsert);
    ConnectHandler(this, &QComboBox::activated, this, [this] { Activated(); });
    SetStyle(TComboBoxStyle::csDropDown);
}

TDBComboBox::~TDBComboBox()
{
    // The box's own destruction moves the focus and may choose an item: nobody is told any more.
    disconnect(this, nullptr, this, nullptr);
    if (lineEdit())
        disconnect(lineEdit(), nullptr, this, nullptr);
}

void TDBComboBox::SetStyle(TComboBoxStyle value)
{
    FStyle = value;
    const bool typed = value == TComboBoxStyle::csDropDown;
    setEditable(typed);
    // Going owner-drawn saves the list's delegate in FListDelegate and installs the owner-draw
    // one. Going back restores the saved one, or a new styled delegate when the saved one has been
    // destroyed and the QPointer reads null.
    QAbstractItemDelegate *current = view()->itemDelegate();
    if (typed) {
        ConnectHandler(lineEdit(), &QLineEdit::textEdited, this, [this] { UserChanged(); });
        if (current == FOwnerDrawDelegate)
            view()->setItemDelegate(FListDelegate ? FListDelegate.data() : new QStyledItemDelegate(this));
    } else if (current != FOwnerDrawDelegate) {
        FListDelegate = current;
        view()->setItemDelegate(FOwnerDrawDelegate);
    }
    // The field's value is shown again in the new way: as edit text, or as the item found for it.
    DataChange();
    update();
}

QStringList TDBComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TDBComboBox::SetItems(const QStringList &items)
{
    // clear drops the chosen item, so DataChange looks for the field's value among the new items.
    clear();
    addItems(items);
    DataChange();
}

QString TDBComboBox::Text() const
{
    if (FStyle == TComboBoxStyle::csDropDown)
        return currentText();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TDBComboBox::DrawItem(TCanvas &canvas, int index, const QRect &rect, TOwnerDrawState state)
{
    static_cast<void>(state);
    // Fills in the brush colour DrawPrepared set and writes the text 2 pixels in; an index outside
    // the items, such as -1 for a face without a choice, gets only the fill.
    canvas.FillRect(rect);
    if (index >= 0 && index < count())
        canvas.TextOut(rect.left() + 2, rect.top(), itemText(index));
}

void TDBComboBox::DrawPrepared(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state)
{
    const bool selected = state.testFlag(TOwnerDrawStateFlag::odSelected);
    TCanvas canvas(painter);
    canvas.SetFont(font());
    canvas.SetBrushColor(selected ? clHighlight : Color());
    canvas.SetFontColor(selected ? clHighlightText : DrawnTextColor());
    TQtApplication::Draw([&] { DrawItem(canvas, index, rect, state); });
}

void TDBComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDBComboBox::paintEvent(QPaintEvent *event)
{
    if (FStyle == TComboBoxStyle::csDropDown) {
        TControl<QComboBox>::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect face = PaintComboBoxFace(*this, painter, option);
    // With focus the face draws in highlight colours, because DrawPrepared reads odSelected.
    TOwnerDrawState state = TOwnerDrawStateFlag::odComboBoxEdit;
    if (hasFocus())
        state |= TOwnerDrawStateFlag::odSelected | TOwnerDrawStateFlag::odFocused;
    if (!isEnabled())
        state |= TOwnerDrawStateFlag::odDisabled;
    DrawPrepared(painter, currentIndex(), face, state);
}

void TDBComboBox::focusOutEvent(QFocusEvent *event)
{
    FDataLink.ControlExited();
    TControl<QComboBox>::focusOutEvent(event);
}

void TDBComboBox::DataChange()
{
    const TField *field = FDataLink.Field();
    ShowText(field ? field->AsString() : QString());
}

void TDBComboBox::ShowText(const QString &text)
{
    if (FStyle == TComboBoxStyle::csDropDown) {
        // Typing goes on undisturbed when the field took what was typed.
        if (currentText() != text)
            setEditText(text);
        return;
    }
    // MatchFixedString compares case-insensitively; a value that no item holds gives -1, and no
    // item is chosen.
    setCurrentIndex(findText(text, Qt::MatchFixedString));
}

void TDBComboBox::UpdateData()
{
    if (TField *field = FDataLink.Field())
        field->SetAsString(Text());
}

void TDBComboBox::Activated()
{
    // Leaving a typed text that names an item chooses that item; when the
    // field holds it already, nothing changed.
    const TField *field = FDataLink.Field();
    // Picking the item the field already holds, with nothing modified, returns here.
    if (field && !FDataLink.Modified() && Text() == field->AsString())
        return;
    UserChanged();
}

void TDBComboBox::UserChanged()
{
    const int index = currentIndex();
    const QString typed = currentText();
    // Captured before Edit, which may redisplay the field's value and move the caret; they are put
    // back below.
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : 0;
    bool editing = false;
    // editing is true only when Edit returned true.
    Application().HandleEvent([&] { editing = FDataLink.Edit(); });
    if (!editing) {
        // Nothing to write into: the field's own value comes back.
        DataChange();
        return;
    }
    // Entering edit mode shows the record again; the user's change stays.
    if (FStyle == TComboBoxStyle::csDropDown) {
        setEditText(typed);
        lineEdit()->setCursorPosition(cursor);
    } else {
        setCurrentIndex(index);
    }
    // A modified link makes a later Activated go on even when the text equals the field's value.
    FDataLink.SetModified(true);
    Change();
}

} // namespace tp
