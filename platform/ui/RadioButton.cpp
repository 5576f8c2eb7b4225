#include "platform/ui/RadioButton.h"

namespace tp {

TRadioButton::TRadioButton(QWidget *parent) : TControl<QRadioButton>(parent) {}

} // namespace tp
