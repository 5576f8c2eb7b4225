/*
 * Enables or disables one control and colours it by the first group of kinds it matches, checked
 * in a fixed order. EnableControl and DisableControl pass the enabled or the disabled pair from a
 * TControlColors.
 */
#include "tallyport/framework/forms/ControlColors.h"

#include "tallyport/core/Session.h"
#include "tallyport/platform/ui/app/MenuItem.h"

#include <QWidget>

namespace tp {

// The disabled background is the one colour with no default in the declaration, so it is set from
// DisabledBkgColor here.
TControlColors::TControlColors() : DisBkgColor(DisabledBkgColor) {}

void ColorizeControl(QObject *xcom, bool enable, TColor fcol, TColor col)
{
    if (!xcom)
        return;
    if (IsOneOfClasses(xcom, {"TMenuItem"})) {
        auto *item = static_cast<TMenuItem *>(xcom);
        // An item with sub-items (Count() > 0) stays enabled even when enable is false.
        item->SetEnabled(enable || item->Count() > 0);
        return;
    }
    auto *control = qobject_cast<QWidget *>(xcom);
    if (!control)
        return;
    // A control that matches a group returns there, so later groups see only what earlier ones
    // passed over. Controls in this first group get only their enabled state.
    if (IsControlKind(control, TControlKind::Grid) || IsControlKind(control, TControlKind::SpeedButton)
        || IsControlKind(control, TControlKind::GroupBox) || IsControlKind(control, TControlKind::ButtonControl)
        || IsControlKind(control, TControlKind::Frame)
        || IsOneOfClasses(control, {"THotKey", "TPanel", "TPageControl", "TTabSheet", "TMVNTButton"})) {
        control->setEnabled(enable);
        return;
    }
    if (IsControlKind(control, TControlKind::ComboBox) || IsOneOfClasses(control, {"TCheckListBox", "TListView"})
        || IsControlKind(control, TControlKind::LookupControlEx)) {
        control->setEnabled(enable);
        SetWidgetColor(control, col);
        return;
    }
    const bool dataLookup = IsControlKind(control, TControlKind::DataLookup);
    // TDBGridInplaceEdit is an edit by kind but is kept out of this group, so it falls through to
    // the bit-button check.
    if ((IsControlKind(control, TControlKind::Edit) && !IsOneOfClasses(control, {"TDBGridInplaceEdit"})) || dataLookup
        || IsControlKind(control, TControlKind::ListBox) || IsOneOfClasses(control, {"TMVDBComboSelect", "TDateTimePicker"})) {
        control->setEnabled(enable);
        // A data lookup control's direct child widgets are enabled or disabled along with it.
        if (dataLookup)
            for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                child->setEnabled(enable);
        SetWidgetColor(control, col);
        SetWidgetFontColor(control, fcol);
        return;
    }
    if (InheritsOneOfClasses(control, {"TMVBitButton"})) {
        control->setEnabled(enable);
        SetWidgetFontColor(control, fcol);
    }
}

void EnableControl(QObject *control, const TControlColors &colors)
{
    ColorizeControl(control, true, colors.EnaFontColor, colors.EnaBkgColor);
}

void DisableControl(QObject *control, const TControlColors &colors)
{
    ColorizeControl(control, false, colors.DisFontColor, colors.DisBkgColor);
}

} // namespace tp
