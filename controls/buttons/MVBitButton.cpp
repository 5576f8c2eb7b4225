/*
 * Draws and drives the windowless picture button. FState picks the picture that paintEvent shows,
 * and SetDown, the mouse handlers, Loaded and enabled changes set it. With DownEnabled, FDown
 * latches the pressed state, and going down releases the button's link group. Without it, the
 * button only looks pressed between press and release.
 */
#include "tallyport/controls/buttons/MVBitButton.h"

#include "tallyport/controls/buttons/ButtonCaption.h"
#include "tallyport/controls/buttons/LinkGroup.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace tp {

TMVBitButton::TMVBitButton(QWidget *parent) : TGraphicControl(parent)
{
    const TDesignScale scale(font());
    // 102 x 44 at design size, grown with the running font.
    SetBounds(0, 0, scale.Width(102), scale.Height(44));
}

void TMVBitButton::SetGlyphDown(const QImage &value)
{
    FGlyphDown = value;
    update();
}

void TMVBitButton::SetGlyphNormal(const QImage &value)
{
    FGlyphNormal = value;
    update();
}

void TMVBitButton::SetGlyphDisable(const QImage &value)
{
    FGlyphDisable = value;
    update();
}

void TMVBitButton::SetDownEnabled(bool value)
{
    if (value == FDownEnabled)
        return;
    FDownEnabled = value;
    if (!value)
        SetDown(false);
}

void TMVBitButton::SetDown(bool value)
{
    // Without DownEnabled the button never latches, so SetDown(true) then changes nothing.
    const bool down = FDownEnabled && value;
    if (down == FDown)
        return;
    FDown = down;
    FState = down ? TState::Down : TState::Up;
    update();
    // Only going down releases the rest of the link group; coming up leaves the others as they
    // are.
    if (down)
        ReleaseLinkGroup(*this);
}

void TMVBitButton::Loaded()
{
    DeriveState();
    update();
}

void TMVBitButton::DeriveState()
{
    // Disabled wins over Down, so a latched button shows its disabled picture and comes back
    // pressed once it is enabled again.
    FState = !isEnabled() ? TState::Disabled : FDown ? TState::Down : TState::Up;
}

void TMVBitButton::changeEvent(QEvent *event)
{
    TGraphicControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        DeriveState();
        update();
    }
}

void TMVBitButton::mousePressEvent(QMouseEvent *event)
{
    TGraphicControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // An up toggle latches down. A plain button is only drawn pressed, repainted at once, until
    // release. A latched toggle comes up only outside a link group, so a group's chosen button
    // stays down when it is pressed again.
    if (!FDown) {
        if (FDownEnabled)
            SetDown(true);
        else {
            FState = TState::Down;
            repaint();
        }
    } else if (FLinkGroup == 0)
        SetDown(false);
}

void TMVBitButton::mouseReleaseEvent(QMouseEvent *event)
{
    TGraphicControl::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint p = event->position().toPoint();
    // The button comes up after its click, also when the click fails.
    const TScopeGuard up([this] {
        if (!FDownEnabled) {
            FState = TState::Up;
            update();
        }
    });
    // Unlike the other graphic controls, the bottom edge row is outside.
    if (p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height())
        Click();
}

void TMVBitButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click goes through the same press logic as the first.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && OnDblClick)
        OnDblClick();
}

void TMVBitButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // A missing picture for the state falls back to the style's push-button bevel, sunken while
    // Down.
    const QImage &picture = FState == TState::Up ? FGlyphNormal : FState == TState::Disabled ? FGlyphDisable : FGlyphDown;
    const bool down = FState == TState::Down;
    if (!picture.isNull())
        painter.drawImage(0, 0, picture);
    else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    if (Caption().isEmpty())
        return;
    const QString text = BreakCaptionOnce(Caption(), true);
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    const int textHeight = painter.boundingRect(rect(), flags, text).height();
    // The caption block is centred vertically and moves one pixel right and down while pressed.
    QRect textRect(0, (height() - textHeight) / 2, width(), textHeight);
    if (down)
        textRect.translate(1, 1);
    painter.setPen(ColorToQColor(DrawnTextColor()));
    painter.drawText(textRect, flags, text);
}

} // namespace tp
