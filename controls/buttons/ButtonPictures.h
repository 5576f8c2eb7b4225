#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QImage>
#include <QString>

namespace tp {

// The zoom of the buttons' pictures in dots per inch (96 is 100 %): the main
// window's property "Nagyitas" when it has one, else the screen's resolution.
// Asked anew at every use.
int GetButtonZoom();

// The program's JPEG picture resource of that name, stretched to its size
// scaled by GetButtonZoom (a rounded multiply-divide); a null picture when
// the resource is missing.
QImage LoadZoomedJpgGlyph(const QString &name);

// The colour's RGB value (a system colour resolved) with each channel moved
// by its delta and kept within 0..255.
TColor ColorDelta(TColor color, int dR, int dG, int dB);

} // namespace tp
