#pragma once

#include "tallyport/controls/buttons/ButtonGlyph.h"
#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QImage>
#include <memory>

namespace tp {

// What a touch button runs in place of its click event.
class TActionClass {
public:
    virtual ~TActionClass() = default;
    virtual void Execute(QObject *sender) = 0;
};

// A large push button for touch screens: glyph and caption over a vertical
// colour gradient with a rounded bevel of its own. A press that slides off
// the button is cancelled at once; a click runs ActionClass when one is set.
class TTouchButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    // The colour step of the bevel.
    static constexpr int ShadeStep = 21;

    explicit TTouchButton(QWidget *parent = nullptr);
    ~TTouchButton() override;

    // The face colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    QImage Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(const QImage &value);
    int NumGlyphs() const { return FGlyph->NumGlyphs(); }
    // Above 4 is taken as 4.
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    // Below -1 is refused.
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    TActionClass *ActionClass() const { return FActionClass; }
    void SetActionClass(TActionClass *value) { FActionClass = value; }
    TButtonState State() const { return FState; }
    // The face gradient: 1 x 256, light at the top, dark at the bottom.
    const QImage &Pattern() const { return FPattern; }
    TButtonGlyph &ButtonGlyph() { return *FGlyph; }

    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // After the layout is read: the image of the state and the gradient.
    void Loaded();
    void Click() override;

    // The colour with the delta added to each channel, kept within 0..255.
    static TColor ShiftColor(TColor color, int delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void BuildPattern();
    void UpdatePattern();
    void DrawBevel(QPainter &painter);

    std::unique_ptr<TButtonGlyph> FGlyph;
    bool FDragging = false;
    TButtonLayout FLayout = TButtonLayout::GlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FLoaded = false;
    QImage FPattern;
    TActionClass *FActionClass = nullptr;
    TButtonState FState = TButtonState::Up;
    TColor FColor = clBtnFace;
};

} // namespace tp
