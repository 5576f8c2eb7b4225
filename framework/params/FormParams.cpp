#include "tallyport/framework/params/FormParams.h"

#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/controls/dates/MVTimeEdit.h"
#include "tallyport/controls/grids/MVDBCheckListBox.h"
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/controls/lookup/MVDBComboSelect.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/CustomRadioGroup.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"
#include "tallyport/platform/ui/panels/PageControl.h"

#include <QWidget>
#include <array>

namespace tp {

namespace {

struct TPresetName {
    const char *Name;
    TDateParamType Type;
};

// The presets stored by name; the others are stored as the date they show.
constexpr std::array<TPresetName, 9> PresetNames{{
    {"ptMa", TDateParamType::ptMa},
    {"ptHolnap", TDateParamType::ptHolnap},
    {"ptTegnap", TDateParamType::ptTegnap},
    {"ptPluszHet", TDateParamType::ptPluszHet},
    {"ptMinuszHet", TDateParamType::ptMinuszHet},
    {"ptPluszHo", TDateParamType::ptPluszHo},
    {"ptMinuszHo", TDateParamType::ptMinuszHo},
    {"ptHoEleje", TDateParamType::ptHoEleje},
    {"ptHoVege", TDateParamType::ptHoVege},
}};

// The formats a stored date is read with, in this order.
constexpr std::array<const char *, 4> StoredDateFormats{"yyyy.M.d", "yyyy.M.d.", "d.M.yyyy", "d.M.yyyy."};

QString PresetName(TDateParamType type)
{
    for (const TPresetName &preset : PresetNames)
        if (preset.Type == type)
            return QLatin1String(preset.Name);
    return QString();
}

bool IsAllSelect(const QString &text)
{
    return text == QLatin1String(AllSelectValue);
}

QString TickText(bool ticked)
{
    return ticked ? QStringLiteral("T") : QStringLiteral("F");
}

bool TickedBy(const QString &text)
{
    return text.toUpper() == QLatin1String("T");
}

// The integer of the text, or the current value when the text is none.
int IntOr(const QString &text, int current)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : current;
}

template <class C, class Load, class Save>
std::unique_ptr<TFormParamHandler> Row(bool inheritCompare, Load load, Save save)
{
    return std::make_unique<TFormParamHandler>(
        C::staticMetaObject, [load](QObject *control, const QString &text) { load(static_cast<C *>(control), text); },
        [save](QObject *control, QString &text) { save(static_cast<C *>(control), text); }, inheritCompare);
}

// An index-like integer property: set from the text when it is an integer
// and differs.
template <class C>
std::unique_ptr<TFormParamHandler> IntegerRow(int (*get)(const C *), void (*set)(C *, int))
{
    return Row<C>(
        true,
        [get, set](C *control, const QString &text) {
            const int current = get(control);
            const int value = IntOr(text, current);
            if (value != current)
                set(control, value);
        },
        [get](C *control, QString &text) { text = QString::number(get(control)); });
}

template <class C>
std::unique_ptr<TFormParamHandler> TickRow()
{
    return Row<C>(
        true,
        [](C *control, const QString &text) {
            const bool ticked = TickedBy(text);
            if (control->Checked() != ticked)
                control->SetChecked(ticked);
        },
        [](C *control, QString &text) { text = TickText(control->Checked()); });
}

template <class C>
std::unique_ptr<TFormParamHandler> TextRow()
{
    return Row<C>(
        false,
        [](C *control, const QString &text) {
            if (control->Text() != text)
                control->SetText(text);
        },
        [](C *control, QString &text) { text = control->Text(); });
}

void RepaintGrid(QWidget *grid)
{
    grid->update();
    if (auto *area = grid->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport")))
        area->update();
}

// A control whose selection is either "all" or a text of its own:
// AllSelectValue while all is selected, else what `give` reads; loading
// AllSelectValue switches "all" on, any other text goes to `take`.
template <class C>
std::unique_ptr<TFormParamHandler> SelectionRow(void (*take)(C *, const QString &), QString (*give)(C *), bool grid)
{
    return Row<C>(
        true,
        [take, grid](C *control, const QString &text) {
            if (!IsAllSelect(text))
                take(control, text);
            else if (!control->AllSelected())
                control->SetAllSelected(true);
            if (grid)
                RepaintGrid(control);
        },
        [give](C *control, QString &text) {
            text = control->AllSelected() ? QString::fromLatin1(AllSelectValue) : give(control);
        });
}

} // namespace

TFormParamHandler::TFormParamHandler(const QMetaObject &compClass, TLoadProc load, TSaveProc save,
                                     bool inheritCompare)
    : FCompClass(&compClass), FLoad(std::move(load)), FSave(std::move(save)), FInheritCompare(inheritCompare)
{
}

bool TFormParamHandler::IsEqu(const QMetaObject &aClass) const
{
    return FInheritCompare ? aClass.inherits(FCompClass) : &aClass == FCompClass;
}

TFormParams::TFormParams()
{
    Register(TextRow<TEdit>());
    Register(Row<TMVDateEdit>(
        false, [this](TMVDateEdit *edit, const QString &text) { LoadDateEdit(edit, text); },
        [](TMVDateEdit *edit, QString &text) {
            text = PresetName(edit->ParamType());
            if (text.isEmpty() && edit->Valid())
                text = FormatDateTime(QStringLiteral("yyyy.mm.dd"), edit->Value());
        }));
    Register(TextRow<TMVTimeEdit>());
    Register(IntegerRow<TCustomRadioGroup>([](const TCustomRadioGroup *group) { return group->ItemIndex(); },
                                           [](TCustomRadioGroup *group, int value) { group->SetItemIndex(value); }));
    Register(IntegerRow<TComboBox>([](const TComboBox *combo) { return combo->ItemIndex(); },
                                   [](TComboBox *combo, int value) { combo->SetItemIndex(value); }));
    Register(IntegerRow<TPageControl>([](const TPageControl *pages) { return pages->currentIndex(); },
                                      [](TPageControl *pages, int value) { pages->setCurrentIndex(value); }));
    Register(TickRow<TCheckBox>());
    Register(Row<TCheckListBox>(
        true,
        [](TCheckListBox *list, const QString &text) {
            // Every index is read before an item changes, so a text that
            // cannot be read leaves the ticks as they were. Empty pieces (a
            // trailing "," leaves one) are no index; an index the list does not
            // reach (a set saved when it had more items) is passed over.
            QList<int> indexes;
            for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
                indexes << StrToInt(piece);
            const int count = list->count();
            for (int i = 0; i < count; ++i)
                list->SetChecked(i, false);
            for (const int index : indexes)
                if (index >= 0 && index < count)
                    list->SetChecked(index, true);
        },
        [](TCheckListBox *list, QString &text) {
            for (int i = 0; i < list->count(); ++i)
                if (list->Checked(i))
                    text += QString::number(i) + QLatin1Char(',');
        }));
    Register(TickRow<TRadioButton>());
    Register(SelectionRow<TMVDBCheckListBox>(
        [](TMVDBCheckListBox *list, const QString &text) {
            if (list->PrimaryKeySelect())
                list->SetSelectList(text);
            else
                list->SetList(text);
        },
        [](TMVDBCheckListBox *list) {
            return list->PrimaryKeySelect() ? list->SelectionList().Text() : list->Select2List().Text();
        },
        true));
    Register(SelectionRow<TMVDBComboSelect>(
        [](TMVDBComboSelect *combo, const QString &text) {
            combo->SetAllSelected(false);
            combo->SetDataValue(text);
        },
        [](TMVDBComboSelect *combo) { return combo->DataValue(); }, false));
    Register(SelectionRow<TQLDBCheckGrid>([](TQLDBCheckGrid *grid, const QString &text) { grid->SetSelectList(text); },
                                          [](TQLDBCheckGrid *grid) { return grid->SelectionList().Text(); }, true));
    Register(SelectionRow<TQLSelDBGrid>(
        [](TQLSelDBGrid *grid, const QString &text) {
            // The keys are the selection only once "all" is off.
            if (grid->AllSelected())
                grid->SetAllSelected(false);
            grid->SelectedList().SetText(text);
        },
        [](TQLSelDBGrid *grid) { return grid->SelectedList().Text(); }, true));
    Register(SelectionRow<TXDBLookupComboBox>(
        [](TXDBLookupComboBox *combo, const QString &text) {
            combo->SetAllSelected(false);
            combo->SetKeyValue(Variant(text));
        },
        [](TXDBLookupComboBox *combo) {
            // No key chosen counts as all.
            const Variant key = combo->KeyValue();
            return key.IsNull() ? QString::fromLatin1(AllSelectValue) : key.AsString();
        },
        false));
    Register(IntegerRow<TSpinEdit>([](const TSpinEdit *spin) { return spin->Value(); },
                                   [](TSpinEdit *spin, int value) { spin->SetValue(value); }));
}

TFormParams::~TFormParams() = default;

void TFormParams::Register(std::unique_ptr<TFormParamHandler> handler)
{
    FItems.push_back(std::move(handler));
}

TDateTime TFormParams::RendszerDatum() const
{
    return PRDatum ? *PRDatum : Now();
}

TFormParamHandler *TFormParams::Find(const QMetaObject &aClass)
{
    if (FCache && &FCache->CompClass() == &aClass)
        return FCache;
    for (const auto &item : FItems)
        if (item->IsEqu(aClass)) {
            FCache = item.get();
            return FCache;
        }
    return nullptr;
}

void TFormParams::LoadComp(QObject *Com, const QString &Str)
{
    if (!Com)
        return;
    if (const auto *control = qobject_cast<const QWidget *>(Com))
        if (control->toolTip().toUpper() == QLatin1String(NoLoadParamsHint))
            return;
    if (TFormParamHandler *handler = Find(*Com->metaObject()))
        handler->Load()(Com, Str);
}

void TFormParams::SaveComp(QObject *Com, QString &Str)
{
    Str.clear();
    if (!Com)
        return;
    if (TFormParamHandler *handler = Find(*Com->metaObject()))
        handler->Save()(Com, Str);
}

std::optional<TDateTime> TFormParams::PresetDate(const QString &name, TDateTime base)
{
    for (const TPresetName &preset : PresetNames) {
        if (name != QLatin1String(preset.Name))
            continue;
        // Stored sets count a month ahead as 30 days, whatever the edit's own
        // preset does, so a set gives the same date it always gave.
        if (preset.Type == TDateParamType::ptPluszHo)
            return TDateTime(base.Value() + 30);
        return DateParamTypeDate(preset.Type, base);
    }
    return std::nullopt;
}

void TFormParams::LoadDateEdit(QObject *control, const QString &text) const
{
    auto *edit = static_cast<TMVDateEdit *>(control);
    if (const std::optional<TDateTime> preset = PresetDate(text, RendszerDatum())) {
        edit->SetValue(*preset);
        return;
    }
    for (const char *format : StoredDateFormats) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (!date.isValid())
            continue;
        const TDateTime value = TDateTime::FromDate(date);
        if (value.Value() != 0)
            edit->SetValue(value);
        else
            edit->clear();
        return;
    }
    if (edit->Text() != text)
        edit->SetText(text);
}

} // namespace tp
