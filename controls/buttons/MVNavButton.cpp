/*
 * Sets up arrow navigation buttons from a type: LookOf maps each MVNavButtonTypes value to a
 * picture name, an optional hint and a design size in pixels, and SetButtonType applies all three,
 * scaling the size by the button zoom. The clicked signal reaches Clicked, which runs
 * OnBeforeClick, OnClick and OnAfterClick in that order, and the first can stop the other two.
 */
#include "tallyport/controls/buttons/MVNavButton.h"

#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

namespace tp {

namespace {

struct TNavButtonLook {
    const char *Picture;
    // Null: the hint stays as it is.
    const char *Hint;
    int Size;
};

TNavButtonLook LookOf(MVNavButtonTypes type)
{
    switch (type) {
    case MVNavButtonTypes::AranyFel: return {"ARROW_UP", "Előző oldal", 40};
    case MVNavButtonTypes::AranyLe: return {"ARROW_DOWN", "Következő oldal", 40};
    case MVNavButtonTypes::AranyElso: return {"ARROW_FIRST", "Első oldal", 40};
    case MVNavButtonTypes::AranyUtolso: return {"ARROW_LAST", "Utolsó oldal", 40};
    case MVNavButtonTypes::ZoldLe: return {"GREEN_ARROW_DOWN", nullptr, 40};
    case MVNavButtonTypes::ZoldFel: return {"GREEN_ARROW_UP", nullptr, 40};
    case MVNavButtonTypes::ZoldJobbra: return {"GREEN_ARROW_RIGHT", nullptr, 40};
    case MVNavButtonTypes::ZoldBalra: return {"GREEN_ARROW_LEFT", nullptr, 40};
    case MVNavButtonTypes::KicsiZoldLe: return {"LITTLE_GREEN_DOWN", nullptr, 29};
    case MVNavButtonTypes::KicsiZoldFel: return {"LITTLE_GREEN_UP", nullptr, 29};
    case MVNavButtonTypes::KicsiZoldJobbra: return {"LITTLE_GREEN_RIGHT", nullptr, 29};
    case MVNavButtonTypes::KicsiZoldBalra: return {"LITTLE_GREEN_LEFT", nullptr, 29};
    }
    // Reached only for a value that matches no enumerator; it falls back to the AranyFel look.
    return {"ARROW_UP", "Előző oldal", 40};
}

} // namespace

TMVNavButton::TMVNavButton(QWidget *parent) : TSpeedButton(parent)
{
    resize(40, 40);
    SetFlat(true);
    ConnectHandler(this, &QToolButton::clicked, this, [this] { Clicked(); });
}

void TMVNavButton::SetButtonType(MVNavButtonTypes value)
{
    FBType = value;
    const TNavButtonLook look = LookOf(value);
    SetGlyph(LoadZoomedJpgGlyph(QString::fromLatin1(look.Picture)));
    if (look.Hint)
        SetHint(QString::fromUtf8(look.Hint));
    // Design sizes are for a zoom of 96: at a zoom of 192 a 40 button becomes 80 square and a 29
    // one 58.
    const int size = MulDiv(look.Size, GetButtonZoom(), 96);
    resize(size, size);
    SetNumGlyphs(2);
}

void TMVNavButton::Clicked()
{
    // Starts false, so a before handler that leaves it alone lets the click go on.
    bool stop = false;
    if (OnBeforeClick)
        OnBeforeClick(this, stop);
    if (stop)
        return;
    if (OnClick)
        OnClick();
    if (OnAfterClick)
        OnAfterClick(this);
}

} // namespace tp
