#pragma once

#include "tallyport/platform/ui/app/GraphicControl.h"

namespace tp {

// A rectangle filled with the brush colour, outlined by a one-pixel pen
// unless the pen is switched off.
class TShape : public TGraphicControl {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color);
    bool PenVisible() const { return FPenVisible; }
    void SetPenVisible(bool visible);
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor FBrushColor = clWhite;
    TColor FPenColor = clBlack;
    bool FPenVisible = true;
};

} // namespace tp
