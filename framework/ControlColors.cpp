#include "framework/ControlColors.h"

#include "core/Session.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <initializer_list>

namespace tp {

namespace {

QString PlainClassName(const char *className)
{
    const QString name = QString::fromLatin1(className);
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? name : name.mid(separator + 2);
}

bool IsNamed(const QObject *object, const char *className)
{
    return PlainClassName(object->metaObject()->className()) == QLatin1String(className);
}

bool IsAny(const QObject *object, std::initializer_list<const char *> classNames)
{
    for (const char *className : classNames)
        if (InheritsClassNamed(object, QString::fromLatin1(className)))
            return true;
    return false;
}

bool IsNamedAny(const QObject *object, std::initializer_list<const char *> classNames)
{
    for (const char *className : classNames)
        if (IsNamed(object, className))
            return true;
    return false;
}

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

bool InheritsClassNamed(const QObject *object, const QString &className)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
        if (PlainClassName(meta->className()) == className)
            return true;
    return false;
}

bool IsEditControl(const QObject *object)
{
    return IsAny(object, Edits) || IsMemoControl(object);
}

bool IsMemoControl(const QObject *object)
{
    return IsAny(object, Memos);
}

void ColorizeControl(QObject *xcom, bool enable, TColor fcol, TColor col)
{
    if (!xcom)
        return;
    if (IsNamed(xcom, "TMenuItem")) {
        auto *item = static_cast<QAction *>(xcom);
        const QMenu *subItems = item->menu();
        item->setEnabled(enable || (subItems && !subItems->actions().isEmpty()));
        return;
    }
    auto *control = qobject_cast<QWidget *>(xcom);
    if (!control)
        return;
    if (IsAny(control, Grids) || IsAny(control, {"TSpeedButton"}) || IsAny(control, GroupBoxes) ||
        IsAny(control, ButtonControls) || IsAny(control, Frames) ||
        IsNamedAny(control, {"THotKey", "TPanel", "TPageControl", "TTabSheet", "TMVNTButton"})) {
        control->setEnabled(enable);
        return;
    }
    if (IsAny(control, ComboBoxes) || IsNamedAny(control, {"TCheckListBox", "TListView"}) ||
        IsAny(control, {"TDBLookupControlEx"})) {
        control->setEnabled(enable);
        SetWidgetColor(control, col);
        return;
    }
    const bool dataLookup = IsAny(control, DataLookups);
    if ((IsEditControl(control) && !IsNamed(control, "TDBGridInplaceEdit")) || dataLookup ||
        IsAny(control, ListBoxes) || IsNamedAny(control, {"TMVDBComboSelect", "TDateTimePicker"})) {
        control->setEnabled(enable);
        if (dataLookup)
            for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                child->setEnabled(enable);
        SetWidgetColor(control, col);
        SetWidgetFontColor(control, fcol);
        return;
    }
    if (IsAny(control, {"TMVBitButton"})) {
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
