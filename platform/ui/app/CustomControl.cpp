#include "tallyport/platform/ui/app/CustomControl.h"

#include <QPainter>

namespace tp {

TCustomControl::TCustomControl(QWidget *parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCustomControl::paintEvent(QPaintEvent *event)
{
    static_cast<void>(event);
    QPainter painter(this);
    Paint(painter);
}

} // namespace tp
