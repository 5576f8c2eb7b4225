/*
 * Builds the check box on its Qt base with no further setup.
 */
#include "tallyport/platform/ui/controls/CheckBox.h"

namespace tp {

TCheckBox::TCheckBox(QWidget *parent) : TControl<QCheckBox>(parent) {}

} // namespace tp
