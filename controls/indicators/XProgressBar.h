#pragma once

#include "tallyport/platform/ui/panels/Panel.h"

#include <QImage>

namespace tp {

class TImage;

// Progress shown as one of eleven pictures, "K0" (nothing done) to "K10"
// (all done), chosen from Value between Min and Max.
class TXProgressBar : public TPanel {
    Q_OBJECT
public:
    explicit TXProgressBar(QWidget *parent = nullptr);

    // The writes update the picture; a missing picture raises EResNotFound.
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Value() const { return FValue; }
    // A value of 0 always reloads its picture.
    void SetValue(int value);

    // The number of the picture shown (0..10).
    int Level() const { return FAkt; }
    // The picture number of a value: tenths of the range, a half going to
    // the even neighbour, kept within 0..10; 0 for an empty range.
    static int LevelOf(int value, int min, int max);

protected:
    // The picture fills the bar.
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdatePicture();

    int FAkt = 0;
    int FMin = 0;
    int FMax = 0;
    int FValue = 0;
    TImage *FImage = nullptr;
    QImage FBitmap;
};

} // namespace tp
