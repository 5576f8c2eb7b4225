#include "tallyport/framework/forms/ControlKinds.h"

#include "tallyport/core/Translatro0.h"

#include <QObject>
#include <QStringList>
#include <array>

namespace tp {

namespace {

// The classes of each kind, in the platform's names and in those of the
// program's controls that belong to the kind; a control descending from one
// of them is of the kind too.
const QStringList &ClassesOf(TControlKind kind)
{
    static const QStringList memos{"TCustomMemo", "TMemo", "TDBMemo"};
    // In the order of the kinds.
    static const std::array<QStringList, 11> table{
        QStringList{"TCustomGrid", "TDrawGrid", "TStringGrid", "TCustomDBGrid", "TDBGrid"},
        QStringList{"TSpeedButton"},
        QStringList{"TCustomGroupBox", "TGroupBox", "TCustomRadioGroup", "TRadioGroup"},
        QStringList{"TButtonControl", "TButton", "TBitBtn", "TCustomCheckBox", "TCheckBox", "TDBCheckBox",
                    "TRadioButton"},
        QStringList{"TCustomFrame", "TFrame"},
        QStringList{"TCustomComboBox", "TComboBox", "TDBComboBox"},
        QStringList{"TCustomEdit", "TEdit", "TCustomMaskEdit", "TMaskEdit", "TDBEdit", "TCustomLabeledEdit",
                    "TLabeledEdit", "TSpinEdit"} + memos,
        memos,
        QStringList{"TDBLookupControl", "TDBLookupComboBox", "TDBLookupListBox"},
        QStringList{"TCustomListBox", "TListBox", "TDBListBox", "TCheckListBox"},
        QStringList{"TDBLookupControlEx"},
    };
    return table.at(static_cast<std::size_t>(kind));
}

} // namespace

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

bool IsControlKind(const QObject *object, TControlKind kind)
{
    for (const QString &className : ClassesOf(kind))
        if (InheritsClass(object, className))
            return true;
    return false;
}

} // namespace tp
