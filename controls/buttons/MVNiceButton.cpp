/*
 * Draws a gradient button by hand. UpdateGradient builds two face pictures, the normal one and one
 * 16 darker for the pressed look, and keeps them until the size changes or Refresh marks them
 * stale. The colour, width, rounding, latch and enabled changes all go through Refresh. paintEvent
 * draws the right picture inside a 3D frame, swaps the frame colours while pressed and centres the
 * caption. Press and release drive FState, FDown and FDragging, and a release inside the button
 * calls Click.
 */
#include "tallyport/controls/buttons/MVNiceButton.h"

#include "tallyport/controls/buttons/ButtonCaption.h"
#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/controls/buttons/LinkGroup.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace tp {

namespace {

using TChannels = std::array<double, 3>;

TChannels ChannelsOf(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {double(rgb & 0xFF), double((rgb >> 8) & 0xFF), double((rgb >> 16) & 0xFF)};
}

TColor ColorOf(const TChannels &channels)
{
    // Half to even, as the platform rounds.
    const auto channel = [](double value) { return static_cast<int>(std::nearbyint(value)); };
    // No clamping here; UpdateGradient clamps channels to 0..255 first. With half to even, 126.5
    // gives 126 and 127.5 gives 128.
    return channel(channels[0]) | (channel(channels[1]) << 8) | (channel(channels[2]) << 16);
}

// Every channel the average of the three.
TColor Greyed(TColor color)
{
    const TChannels c = ChannelsOf(color);
    // Integer division truncates: channels 10, 20 and 31 give a grey of 20.
    const int grey = (int(c[0]) + int(c[1]) + int(c[2])) / 3;
    return grey | (grey << 8) | (grey << 16);
}

} // namespace

TMVNiceButton::TMVNiceButton(QWidget *parent) : TGraphicControl(parent)
{
    // The design size, grown with the running font so that the same caption fits.
    const TDesignScale scale(font());
    SetBounds(0, 0, scale.Width(80), scale.Height(25));
}

void TMVNiceButton::Refresh()
{
    // The flag makes the next paint rebuild the face pictures even when the size is unchanged.
    FNeedRefresh = true;
    update();
}

void TMVNiceButton::SetTopColor(TColor value)
{
    if (value == FTopColor)
        return;
    FTopColor = value;
    Refresh();
}

void TMVNiceButton::SetBottomColor(TColor value)
{
    if (value == FBottomColor)
        return;
    FBottomColor = value;
    Refresh();
}

void TMVNiceButton::SetLineWidth(int value)
{
    if (value == FLineWidth)
        return;
    FLineWidth = value;
    Refresh();
}

void TMVNiceButton::SetRounded(bool value)
{
    if (value == FRounded)
        return;
    FRounded = value;
    Refresh();
}

void TMVNiceButton::SetAutoBreak(bool value)
{
    if (value == FAutoBreak)
        return;
    FAutoBreak = value;
    update();
}

void TMVNiceButton::SetDownEnabled(bool value)
{
    FDownEnabled = value;
    if (!value)
        SetDown(false);
}

void TMVNiceButton::SetDown(bool value)
{
    // Without DownEnabled the result is always up, so a latch request is ignored.
    const bool down = FDownEnabled && value;
    if (down == FDown)
        return;
    FDown = down;
    FState = down ? 2 : 0;
    Refresh();
    if (down)
        ReleaseLinkGroup(*this);
}

QString TMVNiceButton::DrawnCaption() const
{
    return BreakCaptionOnce(Caption(), FAutoBreak);
}

void TMVNiceButton::UpdateGradient()
{
    if (width() == FOldWidth && height() == FOldHeight && !FNeedRefresh)
        return;
    FOldWidth = width();
    FOldHeight = height();
    FNeedRefresh = false;
    // The pictures fill the space inside the frame: 80 by 25 with LineWidth 2 gives 76 by 21, and
    // never less than zero.
    const int w = std::max(width() - 2 * FLineWidth, 0);
    const int h = std::max(height() - 2 * FLineWidth, 0);
    FBmp = QImage(w, h, QImage::Format_RGB32);
    FDBmp = QImage(w, h, QImage::Format_RGB32);
    const TChannels top = ChannelsOf(isEnabled() ? FTopColor : Greyed(FTopColor));
    const TChannels bottom = ChannelsOf(isEnabled() ? FBottomColor : Greyed(FBottomColor));
    // Plain: starts at TopColor and subtracts a step per row, so with h 4 the rows go top, then a
    // quarter, half and three quarters of the way to BottomColor. Rounded: starts at BottomColor
    // and adds a step per row up to row steps, which is TopColor, and subtracts on later rows.
    const int steps = FRounded ? h / 2 : h;
    TChannels color = FRounded ? bottom : top;
    TChannels step{};
    // A picture lower than two pixels has no steps to divide by.
    if (steps > 0)
        for (std::size_t k = 0; k < 3; ++k)
            step[k] = (top[k] - bottom[k]) / steps;
    for (int i = 0; i <= h; ++i) {
        if (i < h) {
            const TColor row = ColorOf(color);
            for (int x = 0; x < w; ++x) {
                FBmp.setPixelColor(x, i, ColorToQColor(row));
                FDBmp.setPixelColor(x, i, ColorToQColor(ColorDelta(row, -16, -16, -16)));
            }
        }
        const double sign = FRounded && i <= steps ? 1 : -1;
        for (std::size_t k = 0; k < 3; ++k)
            color[k] = std::clamp(color[k] + sign * step[k], 0.0, 255.0);
    }
}

void TMVNiceButton::paintEvent(QPaintEvent *)
{
    UpdateGradient();
    QPainter painter(this);
    // Drawn LineWidth in from the edge so the frame fits around it; any non-zero state shows the
    // pressed picture.
    painter.drawImage(FLineWidth, FLineWidth, FState != 0 ? FDBmp : FBmp);
    TColor light = FTopColor;
    TColor dark = FBottomColor;
    TColor fontColor = QColorToColor(palette().color(QPalette::Active, foregroundRole()));
    if (!isEnabled()) {
        light = Greyed(light);
        dark = Greyed(dark);
        fontColor = Greyed(fontColor);
    }
    if (FState != 0)
        std::swap(light, dark);
    TCanvas canvas(painter);
    QRect frame = rect();
    canvas.Frame3D(frame, light, dark, FLineWidth);

    const QString text = DrawnCaption();
    painter.setFont(font());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // Multi-line text is measured with wrapping; the box is then centred, so a 25 high button with
    // a 15 high line starts it at 5.
    const int textHeight = text.contains(u'\n') ? painter.boundingRect(rect(), flags, text).height()
                                                : painter.fontMetrics().height();
    QRect area(0, (height() - textHeight) / 2, width(), textHeight);
    if (FState == 2)
        area.translate(1, 1);
    painter.setPen(ColorToQColor(fontColor));
    painter.drawText(area, flags, text);
}

void TMVNiceButton::mousePressEvent(QMouseEvent *event)
{
    TGraphicControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Only a press on a button that is up leads to a click: a latched button
    // pressed again is released (outside a group) or stays down, unclicked.
    if (!FDown) {
        if (FDownEnabled)
            SetDown(true);
        else {
            // Without a latch the pressed look lasts only until the release puts FState back to 0.
            FState = 2;
            repaint();
        }
        // Marks that the following release should click; a press on a latched button leaves it
        // false.
        FDragging = true;
    } else if (FLinkGroup == 0)
        SetDown(false);
}

void TMVNiceButton::mouseReleaseEvent(QMouseEvent *event)
{
    TGraphicControl::mouseReleaseEvent(event);
    if (!FDragging)
        return;
    FDragging = false;
    // The button comes up after its click, also when the click fails.
    const TScopeGuard up([this] {
        if (!FDownEnabled) {
            FState = 0;
            repaint();
        }
    });
    if (InClientArea(event->position().toPoint()))
        Click();
}

void TMVNiceButton::changeEvent(QEvent *event)
{
    TGraphicControl::changeEvent(event);
    // Rebuilds the faces so they grey or regain their colours.
    if (event->type() == QEvent::EnabledChange)
        Refresh();
}

} // namespace tp
