/*
 * Draws each line of the list with its display text and writes the user's changes straight into
 * the bound field. Change first runs the base handler, then copies the box's text into the field
 * only while the dataset is being edited or inserted. DrawItem starts from window colours and lets
 * OnStyleChange alter them; selection, disabled state and focus are applied after it, so they
 * override what the handler set.
 */
#include "tallyport/controls/lookup/MVDBComboList.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"

namespace tp {

namespace {

constexpr int TextIndent = 2;

} // namespace

TMVDBComboList::TMVDBComboList(QWidget *parent) : TDBComboBox(parent) {}

void TMVDBComboList::SetSzoveg(const QStringList &value)
{
    FSzoveg = value;
    update();
}

void TMVDBComboList::Change()
{
    TDBComboBox::Change();
    // With no data source, no field name, or a dataset in any other state, the text stays in the
    // box only.
    const TDataSet *dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!dataSet || DataField().isEmpty()
        || (dataSet->State() != TDataSetState::dsEdit && dataSet->State() != TDataSetState::dsInsert))
        return;
    dataSet->FieldByName(DataField())->SetAsString(Text());
}

void TMVDBComboList::DrawItem(TCanvas &canvas, int index, const QRect &rect, TOwnerDrawState state)
{
    canvas.SetBrushColor(clWindow);
    canvas.SetPenColor(clWindow);
    canvas.SetFontColor(clWindowText);
    if (OnStyleChange)
        OnStyleChange(this, index, canvas);
    if (state.testFlag(TOwnerDrawStateFlag::odSelected) || state.testFlag(TOwnerDrawStateFlag::odChecked)) {
        canvas.SetBrushColor(clHighlight);
        canvas.SetPenColor(clHighlight);
        canvas.SetFontColor(clHighlightText);
    }
    if (state.testFlag(TOwnerDrawStateFlag::odGrayed) || state.testFlag(TOwnerDrawStateFlag::odDisabled)) {
        canvas.SetFontColor(clGrayText);
        canvas.SetBrushColor(Color());
    }
    if (state.testFlag(TOwnerDrawStateFlag::odFocused))
        canvas.SetPenColor(clBlack);
    // The brush fills the rectangle and the pen outlines it, so a focused line gets a black frame
    // around its own fill.
    canvas.Rectangle(rect);
    canvas.TextOut(rect.left() + TextIndent, rect.top(), DisplayText(index));
}

QString TMVDBComboList::DisplayText(int index) const
{
    if (index >= 0 && index < FSzoveg.size())
        return FSzoveg.at(index);
    if (index >= 0 && index < count())
        return itemText(index);
    // A negative index, or one past both Szoveg and the items, shows the box's own text.
    return Text();
}

} // namespace tp
