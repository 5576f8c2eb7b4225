#include "tallyport/platform/ui/controls/RadioButton.h"

namespace tp {

TRadioButton::TRadioButton(QWidget *parent) : TControl<QRadioButton>(parent) {}

void TRadioButton::SetChecked(bool checked)
{
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    // An exclusive button refuses to be cleared by itself.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

} // namespace tp
