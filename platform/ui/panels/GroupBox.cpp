/*
 * Only the constructor is defined here; it passes the parent to its base class.
 */
#include "tallyport/platform/ui/panels/GroupBox.h"

namespace tp {

TGroupBox::TGroupBox(QWidget *parent) : TControl<QGroupBox>(parent) {}

} // namespace tp
