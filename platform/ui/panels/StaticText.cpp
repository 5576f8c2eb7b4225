#include "platform/ui/StaticText.h"

namespace tp {

TStaticText::TStaticText(QWidget *parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
}

} // namespace tp
