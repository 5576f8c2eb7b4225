/*
 * Paints a touch button: a 1 by 256 gradient built from Color is stretched over the face, a bevel
 * in shifted shades of Color goes around it, and TButtonGlyph draws glyph and caption over both.
 * The gradient is built on first paint or in Loaded, and is rebuilt when Color changes after that.
 * A left press sets FState to Down and FDragging. A release inside clicks, leaving the button
 * first cancels the press, and Click runs ActionClass in place of the base click when one is set.
 */
#include "tallyport/controls/buttons/TouchButton.h"

#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace tp {

TTouchButton::TTouchButton(QWidget *parent)
    : TGraphicControl(parent), FGlyph(std::make_unique<TButtonGlyph>()),
      FPattern(1, 256, QImage::Format_RGB32)
{
    // Any change of the glyph schedules a repaint.
    FGlyph->OnChange = [this] { update(); };
    FGlyph->SetFont(font());
    const TDesignScale scale(font());
    SetBounds(0, 0, scale.Width(23), scale.Height(22));
    SetAcceleratorClicks(true);
}

TTouchButton::~TTouchButton() = default;

TColor TTouchButton::ShiftColor(TColor color, int delta)
{
    return ColorDelta(color, delta, delta, delta);
}

void TTouchButton::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // Before loading nothing is built; the first paint builds the gradient with the colour set by
    // then.
    if (FLoaded)
        UpdatePattern();
}

void TTouchButton::SetGlyph(const QImage &value)
{
    FGlyph->SetGlyph(value);
    update();
}

void TTouchButton::SetNumGlyphs(int value)
{
    value = std::min(value, 4);
    if (value == FGlyph->NumGlyphs())
        return;
    FGlyph->SetNumGlyphs(value);
    update();
}

void TTouchButton::SetLayout(TButtonLayout value)
{
    if (value == FLayout)
        return;
    FLayout = value;
    update();
}

void TTouchButton::SetMargin(int value)
{
    if (value == FMargin || value < -1)
        return;
    FMargin = value;
    update();
}

void TTouchButton::SetSpacing(int value)
{
    if (value == FSpacing)
        return;
    FSpacing = value;
    update();
}

void TTouchButton::Loaded()
{
    FLoaded = true;
    FGlyph->StateImage(isEnabled() ? TButtonState::Up : TButtonState::Disabled);
    FGlyph->SetFont(font());
    UpdatePattern();
}

void TTouchButton::BuildPattern()
{
    // Light and dark lie 56 above and below Color in each channel.
    const TColor light = ShiftColor(FColor, 56);
    const TColor dark = ShiftColor(FColor, -56);
    const auto channel = [](TColor colour, int shift) { return (colour >> shift) & 0xFF; };
    for (int i = 0; i < 256; ++i) {
        const auto mix = [&](int shift) {
            const int l = channel(light, shift);
            // Row i mixes linearly: a light channel of 200 and a dark one of 88 give, at row 128,
            // 200 + (-112 * 128) / 255 = 200 - 56 = 144, as the division truncates.
            return l + (channel(dark, shift) - l) * i / 255;
        };
        FPattern.setPixel(0, i, qRgb(mix(0), mix(8), mix(16)));
    }
}

void TTouchButton::UpdatePattern()
{
    BuildPattern();
    update();
}

void TTouchButton::Click()
{
    // With an ActionClass set, the base Click is not called.
    if (FActionClass)
        FActionClass->Execute(this);
    else
        TGraphicControl::Click();
}

void TTouchButton::paintEvent(QPaintEvent *)
{
    if (!FLoaded) {
        // Setting FLoaded here lets a later SetColor rebuild the gradient at once.
        FLoaded = true;
        BuildPattern();
    }
    // Disabled overrides any state; re-enabling returns to Up.
    if (!isEnabled())
        FState = TButtonState::Disabled;
    else if (FState == TButtonState::Disabled)
        FState = TButtonState::Up;
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The 256 rows are stretched to the face inside a two-pixel border.
    painter.drawImage(QRect(2, 2, w - 4, h - 4), FPattern);
    painter.setPen(ColorToQColor(FColor));
    painter.drawPoint(1, h - 2);
    painter.drawPoint(w - 2, 1);
    DrawBevel(painter);
    // Down and Exclusive shift glyph and caption one pixel right and down.
    const bool pressed = FState == TButtonState::Down || FState == TButtonState::Exclusive;
    FGlyph->SetFontColor(FontColor());
    FGlyph->Draw(painter, rect(), pressed ? QPoint(1, 1) : QPoint(0, 0), Caption(), FLayout, FMargin, FSpacing, FState,
                 layoutDirection() == Qt::RightToLeft);
}

void TTouchButton::DrawBevel(QPainter &painter)
{
    const int w = width();
    const int h = height();
    struct Item {
        int shift;
        QPoint from;
        QPoint to;
    };
    // A line includes both of its ends; a pixel is a line of one point.
    const auto draw = [&](const std::initializer_list<Item> items) {
        for (const Item &item : items) {
            painter.setPen(ColorToQColor(ShiftColor(FColor, item.shift)));
            painter.drawLine(item.from, item.to);
            painter.drawPoint(item.to);
        }
    };
    const auto px = [](int shift, int x, int y) { return Item{shift, QPoint(x, y), QPoint(x, y)}; };
    const auto line = [](int shift, int x1, int y1, int x2, int y2) { return Item{shift, QPoint(x1, y1), QPoint(x2, y2)}; };
    const int s1 = ShadeStep;
    const int s2 = 2 * ShadeStep;
    // Every state but Up, Disabled included, gets the sunken bevel: darker top and left edges,
    // lighter outer bottom and right.
    if (FState != TButtonState::Up) {
        draw({line(-s1, 4, 1, w - 3, 1), line(-s1, 1, 4, 1, h - 3), line(-s1, 2, h - 2, w - 4, h - 2),
              line(-s1, w - 2, 2, w - 2, h - 4), px(-s1, 0, h - 4)});
        draw({line(-s2, 3, 0, w - 4, 0), line(-s2, 0, 3, 0, h - 5), px(-s2, 1, 3), px(-s2, 1, 2), px(-s2, 2, 2),
              px(-s2, 2, 1), px(-s2, 3, 1)});
        draw({line(s2, w - 1, 3, w - 1, h - 4), line(s2, 3, h - 1, w - 4, h - 1), px(s2, w - 2, h - 3),
              px(s2, w - 3, h - 2)});
        return;
    }
    // Raised: lighter top and left edges, a highlight fading over rows 1 to 4 and a shadow
    // deepening over the last three rows.
    draw({line(s1, 2, 1, w - 3, 1), line(s1, 1, 2, 1, h - 3)});
    draw({line(172, 3, 1, w - 4, 1)});
    draw({line(140, 2, 2, w - 3, 2)});
    draw({line(108, 2, 3, w - 3, 3)});
    draw({line(76, 2, 4, w - 3, 4)});
    draw({line(-s1, 2, h - 2, w - 3, h - 2), line(-s1, w - 2, 2, w - 2, h - 3), px(-s1, w - 3, h - 3)});
    draw({line(s2, 3, 0, w - 4, 0), line(s2, 0, 3, 0, h - 4), px(s2, 1, 1)});
    draw({line(-s2, w - 1, 3, w - 1, h - 4), line(-s2, 3, h - 1, w - 4, h - 1), px(-s2, w - 2, h - 2)});
    draw({line(-82, 2, h - 3, w - 3, h - 3)});
    draw({line(-92, 2, h - 2, w - 3, h - 2)});
    draw({line(-108, 3, h - 1, w - 4, h - 1)});
}

void TTouchButton::mousePressEvent(QMouseEvent *event)
{
    TGraphicControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Repaints at once so the pressed look shows before any later event.
    FState = TButtonState::Down;
    repaint();
    FDragging = true;
}

void TTouchButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The press ends here, before the base judges the pointer: a release on
    // the bottom edge row is off the widget, but its leave must not cancel
    // the press that this release completes.
    const bool dragging = std::exchange(FDragging, false);
    TGraphicControl::mouseReleaseEvent(event);
    if (!dragging)
        return;
    FState = TButtonState::Up;
    // A release off the button ends the press without a click.
    if (!InClientArea(event->position().toPoint()))
        return;
    repaint();
    Click();
}

void TTouchButton::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter();
}

void TTouchButton::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave();
    // Leaving while pressed drops the press, so a later release is not a click.
    if (FDragging) {
        FDragging = false;
        FState = TButtonState::Up;
        repaint();
    }
}

void TTouchButton::changeEvent(QEvent *event)
{
    TGraphicControl::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // The glyph image follows the enabled state; repaint rather than update draws it at once.
        FGlyph->StateImage(isEnabled() ? TButtonState::Up : TButtonState::Disabled);
        repaint();
        break;
    case QEvent::FontChange:
        // Font changes reach the glyph, which draws the caption.
        FGlyph->SetFont(font());
        update();
        break;
    case QEvent::PaletteChange:
        FGlyph->Invalidate();
        FGlyph->StateImage(FState);
        update();
        break;
    default:
        break;
    }
}

} // namespace tp
