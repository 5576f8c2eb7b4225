#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QImage>
#include <QLabel>

namespace tp {

// A picture on a window. With AutoSize the control takes the picture's size
// whenever a picture is put in; with Stretch the picture fills the control.
class TImage : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    QImage Picture() const { return FPicture; }
    void SetPicture(const QImage &picture);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool value) { setScaledContents(value); }
    int Width() const { return width(); }
    void SetWidth(int value) { resize(value, height()); }
    int Height() const { return height(); }
    void SetHeight(int value) { resize(width(), value); }

private:
    QImage FPicture;
    bool FAutoSize = false;
};

} // namespace tp
