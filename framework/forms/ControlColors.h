#pragma once

#include "tallyport/framework/forms/ControlKinds.h"
#include "tallyport/platform/ui/graphics/Color.h"

class QObject;

namespace tp {

// The background of the windows' tool bars and button bars.
inline constexpr TColor ToolBarColor = 0xA5C7DE;
// The background of the framework's small dialogs.
inline constexpr TColor DialogColor = 0xD8E9EC;

// The colours a framework window gives its enabled and disabled controls.
struct TControlColors {
    TColor EnaBkgColor = clWindow;
    TColor EnaFontColor = clBlack;
    TColor DisBkgColor;
    TColor DisFontColor = clGrayText;

    TControlColors();
};

// Enables or disables one control (a widget or a menu item) and colours it
// by its kind (TControlKind): grids, buttons, frames and panels only change
// their enabled state; combo boxes, list views and the lookup family take
// the background colour `col`; edits, list boxes and data lookup controls
// take `col` and the text colour `fcol`; bit buttons the text colour. A menu
// item with sub-items stays enabled. Anything else is left alone.
void ColorizeControl(QObject *xcom, bool enable, TColor fcol, TColor col);
void EnableControl(QObject *control, const TControlColors &colors);
void DisableControl(QObject *control, const TControlColors &colors);

} // namespace tp
