#pragma once

#include "platform/ui/graphics/Color.h"

#include <QString>
#include <initializer_list>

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

// Whether the object's own class, named without its namespace, is one of
// the names; and whether it is or descends from one of them. So controls of
// later libraries are known without a link to them.
bool IsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames);
bool InheritsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames);
// An edit of one line or more (memos included), and a memo.
bool IsEditControl(const QObject *object);
bool IsMemoControl(const QObject *object);

// Enables or disables one control (a widget or a menu item) and colours it
// by its class: grids, buttons, frames and panels only change their enabled
// state; combo boxes and list views take the background colour `col`; edits,
// list boxes and data lookup controls take `col` and the text colour
// `fcol`; bit buttons the text colour. A menu item with sub-items stays
// enabled. Anything else is left alone.
void ColorizeControl(QObject *xcom, bool enable, TColor fcol, TColor col);
void EnableControl(QObject *control, const TControlColors &colors);
void DisableControl(QObject *control, const TControlColors &colors);

} // namespace tp
