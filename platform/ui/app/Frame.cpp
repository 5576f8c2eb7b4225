#include "tallyport/platform/ui/app/Frame.h"

namespace tp {

TFrame::TFrame(QWidget *parent) : TControl<QWidget>(parent) {}

} // namespace tp
