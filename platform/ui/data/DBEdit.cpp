#include "tallyport/platform/ui/data/DBEdit.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QFocusEvent>

namespace tp {

TDBEdit::TDBEdit(QWidget *parent) : TControl<QLineEdit>(parent)
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
    FDataLink.OnEditingChange = [this] { DataChange(); };
    ConnectHandler(this, &QLineEdit::textEdited, this, [this] { UserEdited(); });
}

void TDBEdit::DataChange()
{
    TField *field = FDataLink.Field();
    const int limit = field ? field->TextLimit() : 0;
    setMaxLength(limit > 0 ? limit : 32767);
    const QString shown = field ? field->AsString() : QString();
    // Fixed-length text comes padded; the edit shows what was typed.
    setText(field && field->DataType() == TFieldType::ftFixedChar ? shown.trimmed() : shown);
    setReadOnly(field && field->ReadOnly());
}

void TDBEdit::UpdateData()
{
    TField *field = FDataLink.Field();
    if (!field)
        return;
    field->SetAsString(text());
}

void TDBEdit::UserEdited()
{
    const QString typed = text();
    const int cursor = cursorPosition();
    if (!FDataLink.Edit()) {
        // Nothing to write into: the field's own value comes back.
        DataChange();
        return;
    }
    // Entering edit mode shows the record again; the typing stays.
    setText(typed);
    setCursorPosition(cursor);
    FDataLink.SetModified(true);
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    FDataLink.ControlExited();
    TControl<QLineEdit>::focusOutEvent(event);
}

} // namespace tp
