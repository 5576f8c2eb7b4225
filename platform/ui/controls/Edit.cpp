/*
 * A one-line edit whose password character only switches Qt's echo mode; the masking character
 * itself is Qt's.
 */
#include "tallyport/platform/ui/controls/Edit.h"

namespace tp {

TEdit::TEdit(QWidget *parent) : TControl<QLineEdit>(parent) {}

void TEdit::SetPasswordChar(QChar passwordChar)
{
    FPasswordChar = passwordChar;
    setEchoMode(passwordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

} // namespace tp
