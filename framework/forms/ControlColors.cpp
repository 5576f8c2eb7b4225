#include "framework/forms/ControlColors.h"

#include "core/Session.h"
#include "core/Translatro0.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <initializer_list>

namespace tp {

namespace {

// The classes of the platform's kinds of control, and of the program's
// controls that belong to a kind.
const std::initializer_list<const char *> Grids{"TCustomGrid", "TCustomDBGrid", "TDBGrid"};
const std::initializer_list<const char *> ButtonControls{"TButtonControl", "TButton", "TCustomCheckBox",
                                                          "TCheckBox", "TDBCheckBox", "TRadioButton"};
const std::initializer_list<const char *> GroupBoxes{"TCustomGroupBox", "TGroupBox", "TCustomRadioGroup"};
const std::initializer_list<const char *> Frames{"TCustomFrame", "TFrame"};
const std::initializer_list<const char *> ComboBoxes{"TCustomComboBox", "TComboBox", "TDBComboBox"};
const std::initializer_list<const char *> Edits{"TCustomEdit", "TEdit", "TCustomMaskEdit", "TMaskEdit", "TDBEdit"};
const std::initializer_list<const char *> Memos{"TCustomMemo", "TMemo", "TDBMemo"};
const std::initializer_list<const char *> DataLookups{"TDBLookupControl", "TDBLookupComboBox", "TDBLookupListBox"};
const std::initializer_list<const char *> ListBoxes{"TCustomListBox", "TListBox", "TDBListBox"};

} // namespace

TControlColors::TControlColors() : DisBkgColor(DisabledBkgColor) {}

bool IsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames)
{
    const QString name = UnqualifiedClassName(object->metaObject());
    for (const char *className : classNames)
        if (name == QLatin1String(className))
            return true;
    return false;
}

bool InheritsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames)
{
    for (const char *className : classNames)
        if (InheritsClass(object, QLatin1String(className)))
            return true;
    return false;
}

bool IsEditControl(const QObject *object)
{
    return InheritsOneOfClasses(object, Edits) || IsMemoControl(object);
}

bool IsMemoControl(const QObject *object)
{
    return InheritsOneOfClasses(object, Memos);
}

void ColorizeControl(QObject *xcom, bool enable, TColor fcol, TColor col)
{
    if (!xcom)
        return;
    if (IsOneOfClasses(xcom, {"TMenuItem"})) {
        auto *item = static_cast<QAction *>(xcom);
        const QMenu *subItems = item->menu();
        item->setEnabled(enable || (subItems && !subItems->actions().isEmpty()));
        return;
    }
    auto *control = qobject_cast<QWidget *>(xcom);
    if (!control)
        return;
    if (InheritsOneOfClasses(control, Grids) || InheritsOneOfClasses(control, {"TSpeedButton"}) ||
        InheritsOneOfClasses(control, GroupBoxes) || InheritsOneOfClasses(control, ButtonControls) ||
        InheritsOneOfClasses(control, Frames) ||
        IsOneOfClasses(control, {"THotKey", "TPanel", "TPageControl", "TTabSheet", "TMVNTButton"})) {
        control->setEnabled(enable);
        return;
    }
    if (InheritsOneOfClasses(control, ComboBoxes) || IsOneOfClasses(control, {"TCheckListBox", "TListView"}) ||
        InheritsOneOfClasses(control, {"TDBLookupControlEx"})) {
        control->setEnabled(enable);
        SetWidgetColor(control, col);
        return;
    }
    const bool dataLookup = InheritsOneOfClasses(control, DataLookups);
    if ((IsEditControl(control) && !IsOneOfClasses(control, {"TDBGridInplaceEdit"})) || dataLookup ||
        InheritsOneOfClasses(control, ListBoxes) ||
        IsOneOfClasses(control, {"TMVDBComboSelect", "TDateTimePicker"})) {
        control->setEnabled(enable);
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
