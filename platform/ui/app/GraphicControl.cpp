#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>

namespace tp {

TGraphicControl::TGraphicControl(QWidget *parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void TGraphicControl::SetCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    GrabAccelerator();
    CaptionChanged();
}

void TGraphicControl::Click()
{
    if (OnClick)
        OnClick();
}

void TGraphicControl::SetAcceleratorClicks(bool value)
{
    FAcceleratorClicks = value;
    GrabAccelerator();
}

void TGraphicControl::GrabAccelerator()
{
    if (FShortcutId != 0)
        releaseShortcut(FShortcutId);
    FShortcutId = 0;
    const QKeySequence accelerator = QKeySequence::mnemonic(FCaption);
    if (FAcceleratorClicks && !accelerator.isEmpty())
        FShortcutId = grabShortcut(accelerator);
}

bool TGraphicControl::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent *>(event)->shortcutId() == FShortcutId
        && FShortcutId != 0) {
        if (isEnabled() && isVisible())
            Click();
        return true;
    }
    return TControl<QWidget>::event(event);
}

void TGraphicControl::JudgePointer(bool inside)
{
    if (inside == FPointerInside)
        return;
    FPointerInside = inside;
    if (inside)
        MouseEnter();
    else
        MouseLeave();
}

void TGraphicControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    JudgePointer(rect().contains(point));
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), point.x(), point.y());
}

void TGraphicControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    JudgePointer(rect().contains(point));
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), point.x(), point.y());
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    JudgePointer(rect().contains(point));
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), point.x(), point.y());
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    mousePressEvent(event);
}

void TGraphicControl::enterEvent(QEnterEvent *event)
{
    TControl<QWidget>::enterEvent(event);
    JudgePointer(true);
}

void TGraphicControl::leaveEvent(QEvent *event)
{
    TControl<QWidget>::leaveEvent(event);
    JudgePointer(false);
}

} // namespace tp
