#include "tallyport/platform/ui/data/FieldDataLink.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/Application.h"

namespace tp {

void TFieldDataLink::SetFieldName(const QString &name)
{
    FFieldName = name;
    UpdateField();
}

bool TFieldDataLink::Edit()
{
    if (!FField || !Active() || FField->ReadOnly())
        return false;
    if (!Editing())
        DataSet()->Edit();
    return Editing();
}

void TFieldDataLink::UpdateRecord()
{
    if (!FModified)
        return;
    if (OnUpdateData)
        OnUpdateData();
    FModified = false;
}

void TFieldDataLink::ControlExited()
{
    if (!Editing())
        return;
    Application().HandleEvent([this] { UpdateRecord(); });
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField *field)
{
    if (field && field != FField)
        return;
    // The record shown again: whatever the control held is replaced.
    FModified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::UpdateData()
{
    UpdateRecord();
}

void TFieldDataLink::UpdateField()
{
    FField = Active() && !FFieldName.isEmpty() ? DataSet()->FindField(FFieldName) : nullptr;
    FModified = false;
    if (OnDataChange)
        OnDataChange();
}

} // namespace tp
