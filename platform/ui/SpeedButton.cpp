/*
 * A flat tool button; auto-raise draws its frame only while the mouse is over it.
 */
#include "platform/ui/SpeedButton.h"

namespace tp {

TSpeedButton::TSpeedButton(QWidget *parent) : TControl<QToolButton>(parent)
{
    setAutoRaise(true);
}

} // namespace tp
