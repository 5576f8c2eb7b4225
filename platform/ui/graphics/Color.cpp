#include "tallyport/platform/ui/graphics/Color.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tp {

namespace {

const QColor GrayText(0x6D, 0x6D, 0x6D);

QColor SystemColor(TColor color)
{
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clMenu: return palette.color(QPalette::Window);
    case clWindow: return palette.color(QPalette::Base);
    case clWindowFrame: return palette.color(QPalette::Shadow);
    case clMenuText: return palette.color(QPalette::WindowText);
    case clWindowText: return palette.color(QPalette::Text);
    case clHighlight: return palette.color(QPalette::Highlight);
    case clHighlightText: return palette.color(QPalette::HighlightedText);
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnShadow: return palette.color(QPalette::Dark);
    case clGrayText: return GrayText;
    case clBtnText: return palette.color(QPalette::ButtonText);
    case clBtnHighlight: return palette.color(QPalette::Light);
    case clInfoText: return palette.color(QPalette::ToolTipText);
    case clInfoBk: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor ColorToQColor(TColor color)
{
    if (color < 0)
        return SystemColor(color);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color)
{
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColor ColorToRGB(TColor color)
{
    return color < 0 ? QColorToColor(SystemColor(color)) : color & 0xFFFFFF;
}

TColor WidgetColor(const QWidget *widget)
{
    const QVariant stored = widget->property("Color");
    return stored.isValid() ? stored.toInt() : QColorToColor(widget->palette().color(widget->backgroundRole()));
}

void SetWidgetColor(QWidget *widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), ColorToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setProperty("Color", color);
}

void SetWidgetFontColor(QWidget *widget, TColor color)
{
    // A disabled control keeps the palette's disabled text colour (clGrayText), so that it looks disabled.
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, widget->foregroundRole(), ColorToQColor(color));
    widget->setPalette(palette);
}

QPalette WithGrayDisabledText(QPalette palette)
{
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, GrayText);
    return palette;
}

} // namespace tp
