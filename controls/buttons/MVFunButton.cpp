/*
 * Maps each function-button type to a picture resource and a hint, and applies both whenever the
 * type is set. The constructor sets the type once, so a new button already has the close picture
 * and hint.
 */
#include "tallyport/controls/buttons/MVFunButton.h"

#include "tallyport/controls/buttons/ButtonPictures.h"

namespace tp {

namespace {

struct TFunButtonLook {
    const char *Picture;
    const char *Hint;
};

TFunButtonLook LookOf(MVFunButtonTypes type)
{
    switch (type) {
    case MVFunButtonTypes::Kilep: return {"CLOSE", "Bezárás"};
    case MVFunButtonTypes::Nyomtat: return {"PRINT", "Nyomtatás"};
    case MVFunButtonTypes::Rogzit: return {"SAVE", "Rögzít"};
    case MVFunButtonTypes::Elvet: return {"CANCEL", "Elvet"};
    case MVFunButtonTypes::Torol: return {"DELETE", "Töröl"};
    case MVFunButtonTypes::Uj: return {"NEW", "Új"};
    case MVFunButtonTypes::Modosit: return {"EDIT", "Módosít"};
    case MVFunButtonTypes::Nez: return {"VIEW", "Néz"};
    case MVFunButtonTypes::Jovahagy: return {"OK", "Jóváhagy"};
    case MVFunButtonTypes::Visszavon: return {"NO", "Visszavon"};
    }
    // Reached only for a value outside the enumeration, which gets the close look.
    return {"CLOSE", "Bezárás"};
}

} // namespace

TMVFunButton::TMVFunButton(QWidget *parent) : TSpeedButton(parent)
{
    resize(40, 40);
    SetFlat(true);
    SetTransparent(true);
    // A stored window layout always sets the type, which loads the picture.
    SetButtonType(MVFunButtonTypes::Kilep);
}

void TMVFunButton::SetButtonType(MVFunButtonTypes value)
{
    FBType = value;
    const TFunButtonLook look = LookOf(value);
    SetGlyph(LoadZoomedJpgGlyph(QString::fromLatin1(look.Picture)));
    SetHint(QString::fromUtf8(look.Hint));
    // The loaded picture holds two images, normal and disabled, so the button splits it in two.
    SetNumGlyphs(2);
}

} // namespace tp
