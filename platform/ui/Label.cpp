#include "platform/ui/Label.h"

namespace tp {

TLabel::TLabel(QWidget *parent) : TControl<QLabel>(parent)
{
    // Captions are plain text, never markup.
    setTextFormat(Qt::PlainText);
}

} // namespace tp
