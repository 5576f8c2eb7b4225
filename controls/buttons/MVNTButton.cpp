/*
 * Paints and drives the owner-drawn button. A paint runs PrepareBitmaps for the gradient pictures,
 * which are reused from a same-sized sibling when one has them. It then draws the rounded face
 * with its caption, and DrawState adds the outline and LED or the gradient, frame and caption.
 * FState follows the mouse drag and SetDown, FMouseInControl follows hovering, and FGombAktiv is
 * the active mark that Click moves across the owner's buttons of exactly this class. Dialog keys
 * reach Click through event.
 */
#include "tallyport/controls/buttons/MVNTButton.h"

#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace tp {

namespace {

constexpr TColor Grey = 0x808080;

// The platform's rounded rectangle from (left, top) to (right, bottom), the
// far edges not included, with corners of the given size.
void RoundRect(QPainter &painter, int left, int top, int right, int bottom, TColor pen, const QBrush &brush)
{
    painter.setPen(QPen(ColorToQColor(pen), 1));
    painter.setBrush(brush);
    // The half-pixel offset puts the one-pixel pen on whole pixels: for (0, 0, 80, 25) the outline
    // covers columns 0 to 79 and rows 0 to 24.
    painter.drawRoundedRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1), 10, 10);
}

// The LED's top-left 9 x 9 pixels with its white background in the face colour.
QImage LedOnFace(const QImage &led, TColor face)
{
    // Only the top-left 9 x 9 pixels are used, whatever size the zoom stretched the picture to.
    QImage image = led.copy(0, 0, 9, 9).convertToFormat(QImage::Format_RGB32);
    const QColor faceColor = ColorToQColor(face);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Stored as JPEG, white comes back as nearly white.
            if (c.red() >= 232 && c.green() >= 232 && c.blue() >= 232)
                image.setPixelColor(x, y, faceColor);
        }
    return image;
}

} // namespace

TMVNTButton::TMVNTButton(QWidget *parent) : TGraphicControl(parent)
{
    // 80 x 25, grown with the running font so that the same caption fits;
    // the font is the parent's. The face takes the rounded style's colours:
    // without them it would be black under a black caption.
    const TDesignScale scale(font());
    SetBounds(0, 0, scale.Width(80), scale.Height(25));
    FLedFel = LoadZoomedJpgGlyph(QStringLiteral("LEDFEL"));
    FLedFlat = LoadZoomedJpgGlyph(QStringLiteral("LEDFLAT"));
    FLedLe = LoadZoomedJpgGlyph(QStringLiteral("LEDLE"));
    FLedOff = LoadZoomedJpgGlyph(QStringLiteral("LEDOFF"));
    SetAcceleratorClicks(true);
}

void TMVNTButton::SetStyle(TNTStyle value)
{
    FStyle = value;
    update();
}

void TMVNTButton::SetDown(bool value)
{
    if (value == FDown)
        return;
    FDown = value;
    if (value) {
        // Going down repaints only from state 0; states 2 and 3 already draw pressed.
        if (FState == 0)
            update();
        FState = 2;
    } else {
        // Coming up resets the state to 0 even in the middle of a drag, and repaints.
        FState = 0;
        update();
    }
}

void TMVNTButton::SetGombAktiv(bool value)
{
    if (value == FGombAktiv)
        return;
    FGombAktiv = value;
    update();
}

void TMVNTButton::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TMVNTButton::SetColorDis(TColor value)
{
    FDColor = value;
    update();
}

void TMVNTButton::SetSelected(bool value)
{
    if (value == FSelected)
        return;
    FSelected = value;
    update();
}

void TMVNTButton::SetShadow(bool value)
{
    if (value == FShadow)
        return;
    FShadow = value;
    update();
}

bool TMVNTButton::event(QEvent *event)
{
    // Every dialog-key message is consumed by returning true; SetResult(1) marks only a message
    // that clicked.
    auto *message = event->type() == TMessageEvent::EventType() ? static_cast<TMessageEvent *>(event) : nullptr;
    if (!message || message->Msg() != CM_DIALOGKEY)
        return TGraphicControl::event(event);
    // A button with no parent counts as shown.
    const bool shownPlace = !parentWidget() || parentWidget()->isVisible();
    if (shownPlace && isEnabled()
        && ((message->WParam() == VK_RETURN && FDefault) || (message->WParam() == VK_ESCAPE && FCancel))) {
        message->SetResult(1);
        Click();
    }
    return true;
}

void TMVNTButton::Click()
{
    // With no parent form, only the active mark moves.
    if (TForm *form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    // Only components of exactly this class lose the mark, so subclasses neither lose it nor take
    // part.
    for (QObject *other : ComponentModel::Components(Owner()))
        if (other != this && other->metaObject() == &TMVNTButton::staticMetaObject)
            static_cast<TMVNTButton *>(other)->SetGombAktiv(false);
    SetGombAktiv(true);
    TGraphicControl::Click();
}

void TMVNTButton::PrepareBitmaps()
{
    BmpOk = false;
    // The gradient is rebuilt only when the size has changed since the last paint; the first paint
    // always builds it, because both old sizes start at -1.
    if (width() == FOldWidth && height() == FOldHeight)
        return;
    FOldWidth = width();
    FOldHeight = height();
    // The pictures fill the face less 2 pixels on each side; a button under 4 pixels gets empty
    // ones.
    const int w = std::max(width() - 4, 0);
    const int h = std::max(height() - 4, 0);
    FGombUp = QImage(w, h, QImage::Format_RGB32);
    FGombDown = QImage(w, h, QImage::Format_RGB32);
    FGombLong = QImage();
    // A same-sized sibling with finished pictures lends them (QImage shares the data until it is
    // written), so a row of equal buttons computes the gradient once.
    for (QObject *other : ComponentModel::Components(Owner())) {
        if (other == this || other->metaObject() != &TMVNTButton::staticMetaObject)
            continue;
        const auto *sibling = static_cast<const TMVNTButton *>(other);
        if (sibling->BmpOk && sibling->width() == width() && sibling->height() == height()) {
            FGombUp = sibling->FGombUp;
            FGombDown = sibling->FGombDown;
            BmpOk = true;
            return;
        }
    }
    for (int x = 0; x < w; ++x) {
        // Half to even, as the platform rounds.
        const int c = static_cast<int>(std::nearbyint(x * 80.0 / w));
        for (int y = 0; y < h; ++y) {
            // The low byte: the colour wraps round instead of going negative.
            FGombUp.setPixel(x, y, qRgb(0, 0, (255 - c - y) & 0xFF));
            FGombDown.setPixel(x, y, qRgb(0x2F, (223 - c - y) & 0xFF, 0xFF));
        }
    }
    BmpOk = true;
}

void TMVNTButton::paintEvent(QPaintEvent *)
{
    PrepareBitmaps();
    QPainter painter(this);
    if (FStyle == TNTStyle::Rounded) {
        RoundRect(painter, 0, 0, width(), height(), Grey, ColorToQColor(isEnabled() ? FColor : FDColor));
        // The text starts 22 pixels in, past the LED, and moves down by the offset from the
        // 25-pixel design height: at height 31 it moves 3.
        const QRect text = QRect(22, 6, width() - 30, height() - 12).translated(0, (height() - 25) / 2);
        painter.setFont(font());
        painter.setPen(ColorToQColor(DrawnTextColor()));
        painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, Caption());
    }
    DrawState(painter);
}

void TMVNTButton::DrawState(QPainter &painter)
{
    const TColor face = isEnabled() ? FColor : FDColor;
    if (FStyle == TNTStyle::Rounded) {
        // Hovered: a single grey outline one row in. Otherwise an outline in the face colour
        // covers that row, and the grey outline is drawn at full size.
        if (FMouseInControl)
            RoundRect(painter, 0, 1, width(), height() - 1, Grey, Qt::NoBrush);
        else {
            RoundRect(painter, 0, 1, width(), height() - 1, face, Qt::NoBrush);
            RoundRect(painter, 0, 0, width(), height(), Grey, Qt::NoBrush);
        }
        // The LED is off while disabled, down only in state 2 (not 3), flat while hovered, else
        // up.
        const QImage &led = !isEnabled() ? FLedOff : FState == 2 ? FLedLe : FMouseInControl ? FLedFlat : FLedFel;
        // The LED sits 8 pixels in and moves down by the same centring offset as the caption.
        painter.drawImage(8, (height() - 25) / 2 + 8, LedOnFace(led, face));
        return;
    }
    // FoMenu ignores hovering, but the active mark lights any non-rounded style.
    const bool hot = (FMouseInControl && FStyle != TNTStyle::FoMenu) || FGombAktiv;
    const bool pressed = FState != 0;
    // Only Rectangle leaves a 2-pixel margin for its frame; the menu styles draw their picture at
    // the origin.
    const int at = FStyle == TNTStyle::Rectangle ? 2 : 0;
    const bool longPicture = FStyle == TNTStyle::Almenu1 && FSelected && FShowMenu > 0;
    const QImage &picture = longPicture ? FGombLong : hot ? FGombDown : FGombUp;
    painter.drawImage(longPicture ? 0 : at, longPicture ? 0 : at, picture);
    if (FStyle == TNTStyle::Rectangle) {
        TColor light = hot ? 0xCF0000 : 0x3F0000;
        TColor dark = hot ? 0xFFA0A0 : 0xFF7070;
        // The hot state picks the brighter colour pair, and swapping the pair when not pressed
        // turns the bevel the other way.
        if (!pressed)
            std::swap(light, dark);
        TCanvas canvas(painter);
        QRect frame = rect();
        canvas.Frame3D(frame, light, dark, 2);
    }
    DrawCaption(painter);
}

void TMVNTButton::DrawCaption(QPainter &painter)
{
    // The caption moves 2 pixels down and right while pressed, 1 otherwise.
    const int shift = FState != 0 ? 2 : 1;
    QRect area = rect().translated(shift, shift);
    // Almenu1 widens the text area 28 pixels to the left, so centred text moves 14 pixels left.
    if (FStyle == TNTStyle::Almenu1)
        area.setLeft(area.left() - 28);
    QString text = Caption();
    int flags = Qt::TextShowMnemonic;
    // Only the first '@' breaks the line; the two lines are centred across, 6 pixels below the
    // top. Without an '@' the caption is one centred line.
    const int at = text.indexOf(u'@');
    if (at >= 0) {
        text[at] = u'\n';
        area.setTop(area.top() + 6);
        flags |= Qt::AlignHCenter | Qt::AlignTop;
    } else
        flags |= Qt::AlignCenter | Qt::TextSingleLine;
    painter.setFont(font());
    const TColor fontColor = QColorToColor(palette().color(QPalette::Active, foregroundRole()));
    const bool menuStyle = FStyle == TNTStyle::Almenu1 || FStyle == TNTStyle::Almenu2;
    if (FShadow && !menuStyle) {
        // Each channel of the shadow is the foreground minus 192, clamped, so white gives 63, 63,
        // 63 and black stays black.
        painter.setPen(ColorToQColor(ColorDelta(fontColor, -192, -192, -192)));
        painter.drawText(area, flags, text);
        // The caption is then drawn one pixel up and left of its shadow.
        area.translate(-1, -1);
    }
    // A hovered FoMenu caption uses a fixed colour instead of the foreground.
    painter.setPen(ColorToQColor(FStyle == TNTStyle::FoMenu && FMouseInControl ? 0xD2F5FA : fontColor));
    painter.drawText(area, flags, text);
}

void TMVNTButton::mousePressEvent(QMouseEvent *event)
{
    TGraphicControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A latched button keeps its state; any other is shown pressed at once. Dragging starts in
    // both cases.
    if (!FDown) {
        FState = 2;
        repaint();
    }
    FDragging = true;
}

void TMVNTButton::mouseMoveEvent(QMouseEvent *event)
{
    TGraphicControl::mouseMoveEvent(event);
    if (!FDragging)
        return;
    const bool inside = InClientArea(event->position().toPoint());
    // While dragging, a latched button stays in state 3 wherever the pointer is; any other is 2
    // inside and 0 outside. It repaints only on a change.
    const int state = FDown ? 3 : inside ? 2 : 0;
    if (state != FState) {
        FState = state;
        update();
    }
}

void TMVNTButton::mouseReleaseEvent(QMouseEvent *event)
{
    TGraphicControl::mouseReleaseEvent(event);
    if (!FDragging)
        return;
    FDragging = false;
    const QPoint p = event->position().toPoint();
    const bool inside = InClientArea(p);
    // The state goes to 0 even for a latched button; Down keeps its value.
    FState = 0;
    FMouseInControl = false;
    update();
    // The hover look follows the pointer after the click, also when the click fails.
    const TScopeGuard tracked([this, p] {
        UpdateTracking(p);
        update();
    });
    if (inside)
        Click();
}

void TMVNTButton::changeEvent(QEvent *event)
{
    TGraphicControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The pointer is read from the cursor, because an enabled change carries no mouse
        // position.
        UpdateTracking(mapFromGlobal(QCursor::pos()));
        update();
    }
}

void TMVNTButton::UpdateTracking(const QPoint &pointer)
{
    // While the button is disabled, the hover flag keeps its last value.
    if (isEnabled())
        FMouseInControl = rect().contains(pointer);
}

bool TMVNTButton::OwnerEnabled() const
{
    const auto *owner = qobject_cast<const QWidget *>(Owner());
    // A missing owner counts as enabled.
    return !owner || owner->isEnabled();
}

void TMVNTButton::MouseEnter()
{
    // Hover starts only when both the owner and the button are enabled.
    if (OwnerEnabled() && isEnabled() && !FMouseInControl) {
        FMouseInControl = true;
        update();
    }
}

void TMVNTButton::MouseLeave()
{
    if (FMouseInControl && isEnabled()) {
        FMouseInControl = false;
        update();
    }
}

} // namespace tp
