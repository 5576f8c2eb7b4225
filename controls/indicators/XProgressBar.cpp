/*
 * Shows progress as one of eleven resource pictures, K0 to K10, drawn into a fixed 108 by 72
 * bitmap that a stretched child image spreads over the whole panel. Each of SetMin, SetMax and
 * SetValue stores its value and calls UpdatePicture. UpdatePicture maps the value to a level with
 * LevelOf, and it loads and redraws only when that level differs from the cached FAkt. A missing
 * or undecodable picture throws EResNotFound.
 */
#include "tallyport/controls/indicators/XProgressBar.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/panels/Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tp {

namespace {

constexpr int PictureWidth = 108;
constexpr int PictureHeight = 72;

QImage LevelPicture(int level)
{
    const QString name = QStringLiteral("K%1").arg(level);
    bool found = false;
    const QImage picture = QImage::fromData(ResourceData(name, &found));
    if (!found || picture.isNull())
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
    return picture;
}

} // namespace

TXProgressBar::TXProgressBar(QWidget *parent) : TPanel(parent), FBitmap(PictureWidth, PictureHeight, QImage::Format_RGB32)
{
    SetColor(clWindow);
    setFrameShape(QFrame::NoFrame);
    resize(PictureWidth, PictureHeight);
    FImage = new TImage(this);
    FImage->SetOwner(this);
    FImage->SetStretch(true);
    FImage->setGeometry(rect());
    FBitmap.fill(Qt::white);
    {
        QPainter painter(&FBitmap);
        painter.drawImage(0, 0, LevelPicture(0));
    }
    FImage->SetPicture(FBitmap);
}

void TXProgressBar::resizeEvent(QResizeEvent *event)
{
    TPanel::resizeEvent(event);
    FImage->setGeometry(rect());
}

void TXProgressBar::SetMin(int value)
{
    FMin = value;
    UpdatePicture();
}

void TXProgressBar::SetMax(int value)
{
    FMax = value;
    UpdatePicture();
}

void TXProgressBar::SetValue(int value)
{
    FValue = value;
    if (value == 0)
        FAkt = -1;
    UpdatePicture();
}

int TXProgressBar::LevelOf(int value, int min, int max)
{
    if (max == min)
        return 0;
    // The value is measured in tenths of the range. With min 0 and max 100, a value of 25 gives
    // 2.5, which rounds to 2, and 35 gives 4. A value of 150 gives 15, clamped to 10, and a value
    // below min clamps to 0.
    const double level = (double(value) - min) / ((double(max) - min) / 10.0);
    // nearbyint rounds in the default mode: halves to the even neighbour.
    return static_cast<int>(std::clamp(std::nearbyint(level), 0.0, 10.0));
}

void TXProgressBar::UpdatePicture()
{
    const int level = LevelOf(FValue, FMin, FMax);
    if (level == FAkt)
        return;
    // The picture is loaded before FAkt changes. If loading throws, the old level stays cached,
    // and the next update tries the same level again.
    const QImage picture = LevelPicture(level);
    FAkt = level;
    {
        QPainter painter(&FBitmap);
        painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, PictureWidth - 1, PictureHeight - 1));
    }
    FImage->SetPicture(FBitmap);
}

} // namespace tp
