/*
 * Keeps the picture beside the label's pixmap, so that AutoSize can size the control to it later.
 */
#include "tallyport/platform/ui/panels/Image.h"

#include <QPixmap>

namespace tp {

TImage::TImage(QWidget *parent) : TControl<QLabel>(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QImage &picture)
{
    FPicture = picture;
    setPixmap(QPixmap::fromImage(picture));
    if (FAutoSize)
        resize(picture.size());
}

void TImage::SetAutoSize(bool value)
{
    FAutoSize = value;
    // With no picture held, switching AutoSize on leaves the size as it is.
    if (FAutoSize && !FPicture.isNull())
        resize(FPicture.size());
}

} // namespace tp
