#include "tallyport/controls/lookup/PopupDataListEx.h"

#include <QApplication>
#include <QWheelEvent>

namespace tp {

TPopupDataListEx::TPopupDataListEx(QWidget *parent) : TDBLookupListBoxEx(parent)
{
    FPopup = true;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                   | Qt::BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    SetRowCount(RowCount());
}

// A one-pixel border.
int TPopupDataListEx::GetFrameHeight() const
{
    return 2;
}

// The wheel is the combo's, as the keys are, also over its list: there it
// steps through the list as the arrow keys do.
void TPopupDataListEx::wheelEvent(QWheelEvent *event)
{
    QWidget *combo = parentWidget();
    if (!combo) {
        TDBLookupListBoxEx::wheelEvent(event);
        return;
    }
    QWheelEvent forwarded(combo->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted(), event->source());
    QApplication::sendEvent(combo, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

} // namespace tp
