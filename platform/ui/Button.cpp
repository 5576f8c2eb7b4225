/*
 * Constructors of the push button and its picture variant, passing only the parent.
 */
#include "platform/ui/Button.h"

namespace tp {

TButton::TButton(QWidget *parent) : TControl<QPushButton>(parent) {}

TBitBtn::TBitBtn(QWidget *parent) : TButton(parent) {}

} // namespace tp
