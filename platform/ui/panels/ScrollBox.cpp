/*
 * Sets up a frameless scroll area whose single inner widget resizes with the viewport.
 */
#include "tallyport/platform/ui/panels/ScrollBox.h"

namespace tp {

TScrollBox::TScrollBox(QWidget *parent) : TControl<QScrollArea>(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(new QWidget);
}

} // namespace tp
