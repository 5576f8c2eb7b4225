/*
 * Constructor of the one-line text edit; it passes only the parent on.
 */
#include "platform/ui/Edit.h"

namespace tp {

TEdit::TEdit(QWidget *parent) : TControl<QLineEdit>(parent) {}

} // namespace tp
