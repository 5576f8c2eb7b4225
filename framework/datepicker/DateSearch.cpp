/*
 * Connects a window's search buttons to the date picker. WireSearchButtons gives each search
 * button the window owns a click handler. DateSearchClick passes on only the buttons set to open
 * the date window. DateSearch shows the picker modally and writes the chosen date back to the
 * button and to its data field.
 */
#include "tallyport/framework/datepicker/DateSearch.h"

#include "tallyport/framework/datepicker/DatumDlg.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVForm.h"

#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/DateUtils.h"

#include <QPointer>
#include <memory>

namespace tp {

namespace {

// The button's data field when it names one of a data source with a dataset.
TField *DataField(const TMVKerButton &button)
{
    const TDataSource *source = button.ceDataTable();
    if (!source || !source->DataSet() || button.ceDataMezo().isEmpty())
        return nullptr;
    return source->DataSet()->FieldByName(button.ceDataMezo());
}

} // namespace

void WireSearchButtons(TMVForm &form)
{
    // A guarded pointer, so a click arriving after the window is destroyed does nothing.
    const QPointer<TMVForm> window(&form);
    for (QObject *component : ComponentModel::Components(&form))
        if (auto *button = qobject_cast<TMVKerButton *>(component))
            button->OnXClick = [window, button](QObject *) {
                if (window)
                    DateSearchClick(*window, *button);
            };
}

void DateSearchClick(TMVForm &form, TMVKerButton &button)
{
    if (button.ceKeresoAblakTipus() == TKerAblTip::DatumAblak)
        DateSearch(form, button);
}

void DateSearch(TMVForm &form, TMVKerButton &button)
{
    const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
    dialog->WindowPosition = button.WindowPosition();
    dialog->Window_X = button.Window_X();
    dialog->Window_Y = button.Window_Y();
    const TField *field = DataField(button);
    // The start date is the data field's value when it is not null, else the button's own date
    // when positive, else today; a ceDatum of 0 gives today.
    if (field && !field->IsNull())
        dialog->StartDate = field->AsDateTime();
    else
        dialog->StartDate = button.ceDatum().Value() > 0 ? button.ceDatum() : Date();
    // Cleared before the dialog, so a cancelled pick leaves the button empty.
    button.SetValue(QString());
    button.SetceDatum(TDateTime());
    button.WindowResult = ShowModalChild(form, *dialog);
    if (button.WindowResult != mrOk)
        return;
    const TDateTime chosen = dialog->DateGrid->CalendarDate();
    button.SetValue(FormatDateTime(QStringLiteral("ddddd"), chosen));
    button.SetceDatum(chosen);
    // Looked up again after the dialog, so the write goes to the field as it is then.
    if (TField *target = DataField(button))
        target->SetAsDateTime(chosen);
}

} // namespace tp
