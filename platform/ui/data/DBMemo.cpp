#include "tallyport/platform/ui/data/DBMemo.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QFocusEvent>

namespace tp {

TDBMemo::TDBMemo(QWidget *parent) : TMemo(parent)
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
    FDataLink.OnEditingChange = [this] { DataChange(); };
    ConnectHandler(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading)
            UserEdited();
    });
}

void TDBMemo::SetDataSource(TDataSource *source)
{
    // Typed text is not lost by letting go of the field.
    if (!source && FDataLink.Editing())
        FDataLink.UpdateRecord();
    FDataLink.SetDataSource(source);
    if (!source)
        DataChange();
}

void TDBMemo::DataChange()
{
    // Only what the user types is a change of the field.
    FLoading = true;
    const TScopeGuard loaded([this] { FLoading = false; });
    TField *field = FDataLink.Field();
    const QString shown = field ? field->AsString() : QString();
    if (shown != toPlainText())
        setPlainText(shown);
    setReadOnly(field && field->ReadOnly());
}

void TDBMemo::UpdateData()
{
    if (TField *field = FDataLink.Field())
        field->SetAsString(toPlainText());
}

void TDBMemo::UserEdited()
{
    const QString typed = toPlainText();
    const int cursor = textCursor().position();
    if (!FDataLink.Edit()) {
        // Nothing to write into: the field's own value comes back.
        DataChange();
        return;
    }
    // Entering edit mode shows the record again; the typing stays.
    if (toPlainText() != typed) {
        FLoading = true;
        const TScopeGuard loaded([this] { FLoading = false; });
        setPlainText(typed);
        QTextCursor caret = textCursor();
        caret.setPosition(cursor);
        setTextCursor(caret);
    }
    FDataLink.SetModified(true);
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    FDataLink.ControlExited();
    TMemo::focusOutEvent(event);
}

} // namespace tp
