/*
 * Shared helpers for button pictures: the zoom is read from the main form on each call, JPEG
 * resources are decoded and stretched by it, and colours are shifted channel by channel.
 */
#include "tallyport/controls/buttons/ButtonPictures.h"

#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Application.h"

#include <algorithm>

namespace tp {

int GetButtonZoom()
{
    return MainFormZoom();
}

QImage LoadZoomedJpgGlyph(const QString &name)
{
    const QImage picture = QImage::fromData(ResourceData(name), "JPG");
    if (picture.isNull())
        return picture;
    // At zoom 120, a 32 x 32 picture becomes MulDiv(32, 120, 96) = 40 pixels square.
    const int zoom = GetButtonZoom();
    // Nearest-pixel stretching keeps the background colour of the picture exact.
    return picture.scaled(MulDiv(picture.width(), zoom, 96), MulDiv(picture.height(), zoom, 96),
                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TColor ColorDelta(TColor color, int dR, int dG, int dB)
{
    const TColor rgb = ColorToRGB(color);
    // Each channel is clamped before repacking, so a delta of -192 on a channel of 100 gives 0 and
    // never borrows from its neighbour.
    const int r = std::clamp((rgb & 0xFF) + dR, 0, 255);
    const int g = std::clamp(((rgb >> 8) & 0xFF) + dG, 0, 255);
    const int b = std::clamp(((rgb >> 16) & 0xFF) + dB, 0, 255);
    return r | (g << 8) | (b << 16);
}

} // namespace tp
