/*
 * Ticks the box from the field whenever the data link reports a change or a value setting changes,
 * and writes the matching value into the field on a user click.
 */
#include "tallyport/platform/ui/data/DBCheckBox.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/Application.h"

namespace tp {

TDBCheckBox::TDBCheckBox(QWidget *parent) : TControl<QCheckBox>(parent)
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { UserClicked(checked); });
}

void TDBCheckBox::SetValueChecked(const QString &value)
{
    FValueChecked = value;
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const QString &value)
{
    FValueUnchecked = value;
    DataChange();
}

void TDBCheckBox::DataChange()
{
    const TField *field = FDataLink.Field();
    // Trimmed and case-blind: a field holding " true " ticks the box with ValueChecked "True", and
    // no field leaves it unticked.
    setChecked(field && field->AsString().trimmed().compare(FValueChecked, Qt::CaseInsensitive) == 0);
}

void TDBCheckBox::UserClicked(bool checked)
{
    try {
        if (FDataLink.Edit())
            FDataLink.Field()->SetAsString(checked ? FValueChecked : FValueUnchecked);
        else
            DataChange();
    } catch (const std::exception &error) {
        DataChange();
        Application().ShowException(error);
    }
}

} // namespace tp
