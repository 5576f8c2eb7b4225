/*
 * Sets up a label that shows its caption only as plain text.
 */
#include "tallyport/platform/ui/panels/StaticText.h"

namespace tp {

TStaticText::TStaticText(QWidget *parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
}

} // namespace tp
