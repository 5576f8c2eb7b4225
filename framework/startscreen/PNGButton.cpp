/*
 * Paints a picture button and tracks its hover and pushed state from mouse events. Each setter
 * stores its value and asks for a repaint. Paint takes the normal or pushed picture through the
 * virtual CurrentImage and lays the caption over it. A left release inside the button, or a double
 * click, runs the click handler. Subclasses can change the picture, the caption text and whether
 * the mouse pushes the button through the protected virtuals and PushesOnMouse.
 */
#include "tallyport/framework/startscreen/PNGButton.h"

#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QMouseEvent>
#include <QPainter>

namespace tp {

namespace {

constexpr int DesignZoom = 96;
constexpr TColor DisabledCaptionColor = 0x808080;

} // namespace

TPNGButton::TPNGButton(QWidget *parent) : TCustomControl(parent)
{
    // The pictures have see-through parts: what lies beneath shows.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The button never takes keyboard focus, so clicking it leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    FFont.setBold(true);
    SetFontColor(clBlack);
}

TPNGButton::~TPNGButton() = default;

void TPNGButton::SetCaption(const QString &caption)
{
    // An unchanged value skips the repaint.
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TPNGButton::SetNormalImage(const QImage &picture)
{
    // copy() gives a detached image, so later changes to the caller's image do not reach the
    // button.
    FNormalImage = picture.copy();
    update();
}

void TPNGButton::SetPushedImage(const QImage &picture)
{
    FPushedImage = picture.copy();
    update();
}

void TPNGButton::SetFont(const QFont &font)
{
    FFont = font;
    update();
}

void TPNGButton::SetPushed(bool pushed)
{
    if (pushed == FPushed)
        return;
    FPushed = pushed;
    update();
}

void TPNGButton::Click()
{
    if (OnClick)
        Application().HandleEvent([this] { OnClick(this); });
}

void TPNGButton::SetState(TMenuState value)
{
    if (value == FState)
        return;
    FState = value;
    update();
}

const QImage &TPNGButton::CurrentImage()
{
    return FPushed ? FPushedImage : FNormalImage;
}

void TPNGButton::Paint(QPainter &painter)
{
    DrawPicture(painter, CurrentImage());
    // The class name is compared exactly: only a plain picture button moves
    // its caption when pushed.
    const bool shift = FPushed && QLatin1String(metaObject()->className()) == QLatin1String("tp::TPNGButton");
    // The caption is laid out 10 pixels narrower than the button and centred in it.
    DrawCaption(painter, width() - 10, shift, Qt::AlignHCenter, -1, FontColor());
}

void TPNGButton::DrawPicture(QPainter &painter, const QImage &picture) const
{
    if (picture.isNull())
        return;
    const int zoom = MainFormZoom();
    // Sizes are scaled by zoom/96, so a 100-pixel-wide picture at zoom 144 paints 150 wide.
    painter.drawImage(QRect(0, 0, MulDiv(picture.width(), zoom, DesignZoom), MulDiv(picture.height(), zoom, DesignZoom)),
                      picture);
}

void TPNGButton::DrawCaption(QPainter &painter, int textWidth, bool shift, int alignment, int fromLeft,
                             TColor color)
{
    const QString caption = GetCaption();
    if (caption.isEmpty())
        return;
    painter.setFont(FFont);
    // "&" marks the accelerator letter, "&&" stands for itself.
    const int flags = alignment | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    const int offset = shift ? 2 : 0;
    // The text's extent when laid out from the rectangle's top left.
    const QRect measured =
        painter.fontMetrics().boundingRect(QRect(offset, offset, qMax(textWidth, 1), 0), flags, caption);
    const int right = offset + measured.width();
    const int bottom = offset + measured.height();
    // With fromLeft negative the box is centred. In a 100-pixel-wide button a 60-pixel text gives
    // dx 20. When shifted, right is 62 and dx is 19, so the box starts at 21.
    const int dx = fromLeft >= 0 ? fromLeft : (width() - right) / 2;
    const int dy = (height() - bottom) / 2;
    const QRect box(offset + dx, offset + dy, right - offset, bottom - offset);
    // Greying follows the button's own FEnabled, not the widget's enabled state.
    painter.setPen(ColorToQColor(FEnabled ? color : DisabledCaptionColor));
    painter.drawText(box, flags | Qt::AlignVCenter, caption);
}

void TPNGButton::enterEvent(QEnterEvent *event)
{
    // While FEnabled is off, the state is left as it was.
    if (FEnabled)
        SetState(TMenuState::msOver);
    TCustomControl::enterEvent(event);
}

void TPNGButton::leaveEvent(QEvent *event)
{
    if (FEnabled)
        SetState(TMenuState::msNothing);
    TCustomControl::leaveEvent(event);
}

void TPNGButton::mousePressEvent(QMouseEvent *event)
{
    if (PushesOnMouse)
        SetPushed(true);
    TCustomControl::mousePressEvent(event);
}

void TPNGButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (PushesOnMouse)
        SetPushed(false);
    TCustomControl::mouseReleaseEvent(event);
    // The base handler runs first. The click then needs the left button released inside the
    // button, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TPNGButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    TCustomControl::mouseDoubleClickEvent(event);
    // A double click runs Click as well, besides the clicks the releases give.
    if (event->button() == Qt::LeftButton)
        Click();
}

} // namespace tp
