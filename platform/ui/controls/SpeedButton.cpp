/*
 * Builds a tool button whose icon is cut from a glyph strip with its background made transparent.
 * With a group index above 0, the button becomes checkable and acts together with its sibling
 * buttons of the same index. SetGlyph and SetNumGlyphs rebuild the icon, nextCheckState replaces
 * Qt's toggle on click so the group rules hold, and clicks run OnClick.
 */
#include "tallyport/platform/ui/controls/SpeedButton.h"

#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

namespace tp {

namespace {

// The glyph's background colour: its bottom-left pixel. Pictures stored as
// JPEG carry a little noise, so colours within a few steps of it count too.
QImage WithTransparentBackground(const QImage &glyph)
{
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QColor background = image.pixelColor(0, image.height() - 1);
    constexpr int Tolerance = 24;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Matching is per channel across the whole picture, not only at the edge: against
            // (200,200,200), the colour (190,215,200) turns transparent and (170,200,200) stays.
            if (std::abs(c.red() - background.red()) <= Tolerance
                && std::abs(c.green() - background.green()) <= Tolerance
                && std::abs(c.blue() - background.blue()) <= Tolerance)
                image.setPixelColor(x, y, Qt::transparent);
        }
    }
    return image;
}

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : TControl<QToolButton>(parent)
{
    setAutoRaise(true);
    // Never focused, also not by Tab: its click serves the control the user works in.
    setFocusPolicy(Qt::NoFocus);
    ConnectHandler(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TSpeedButton::SetGlyph(const QImage &glyph)
{
    FGlyph = glyph;
    UpdateIcon();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // A count of 0 becomes 1, and 6 becomes 4.
    FNumGlyphs = std::clamp(value, 1, 4);
    UpdateIcon();
}

void TSpeedButton::UpdateIcon()
{
    if (FGlyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    const QImage picture = WithTransparentBackground(FGlyph);
    // A 64-pixel strip of 4 glyphs gives 16-pixel pictures; only the first two are used.
    const int width = picture.width() / FNumGlyphs;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture.copy(0, 0, width, picture.height())), QIcon::Normal);
    if (FNumGlyphs >= 2)
        icon.addPixmap(QPixmap::fromImage(picture.copy(width, 0, width, picture.height())), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, picture.height()));
}

void TSpeedButton::SetGroupIndex(int value)
{
    FGroupIndex = value;
    setCheckable(value > 0);
}

void TSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0 || value == isChecked())
        return;
    setChecked(value);
    if (!value)
        return;
    // Only the parent's direct children are released; a button with the same index elsewhere
    // belongs to another group.
    for (TSpeedButton *other : parentWidget() ? parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly)
                                              : QList<TSpeedButton *>())
        if (other != this && other->FGroupIndex == FGroupIndex)
            other->setChecked(false);
}

void TSpeedButton::nextCheckState()
{
    // Otherwise SetDown(true) returns at once on a button that is already down, so it stays down.
    if (FAllowAllUp && isChecked())
        setChecked(false);
    else
        SetDown(true);
}

} // namespace tp
