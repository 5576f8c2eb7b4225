#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QImage>
#include <QToolButton>
#include <functional>

namespace tp {

// A flat tool button, usually with a picture only. Its glyph is a strip of
// NumGlyphs pictures side by side: the first shows normally, the second while
// the button is disabled. The colour of the glyph's bottom-left pixel is
// transparent. With a GroupIndex above 0 the button stays down when clicked
// and releases the other buttons of its parent with the same GroupIndex; a
// button of group 0 never stays down.
class TSpeedButton : public TControl<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    void Click() { click(); }
    // The click handler, run after the click with the button as sender (its
    // errors go to the default error display). A window may save it and put
    // its own handler in its place.
    std::function<void(QObject *sender)> OnClick;

    bool Flat() const { return autoRaise(); }
    void SetFlat(bool value) { setAutoRaise(value); }
    // A transparent button shows its parent through its face.
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool value) { setAutoFillBackground(!value); }
    QImage Glyph() const { return FGlyph; }
    void SetGlyph(const QImage &glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    // A grouped button that is down goes up again when clicked, so that
    // every button of its group can be up.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Down() const { return isChecked(); }
    void SetDown(bool value);
    int Width() const { return width(); }
    int Height() const { return height(); }

protected:
    void nextCheckState() override;

private:
    void UpdateIcon();

    QImage FGlyph;
    int FNumGlyphs = 1;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};

} // namespace tp
