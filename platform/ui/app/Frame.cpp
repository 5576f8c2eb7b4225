#include "platform/ui/Frame.h"

namespace tp {

TFrame::TFrame(QWidget *parent) : TControl<QWidget>(parent) {}

} // namespace tp
