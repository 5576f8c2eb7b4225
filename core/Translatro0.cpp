/*
 * Translates the texts of framework and platform components and collects their translation keys.
 * RegisterTranslators fills FTranslators at construction with one entry per class name; each entry
 * pairs a translate action, which passes a key and the current text to GetText and writes the
 * result back, with a collect action, which passes the same key and text to NewKey.
 * TranslateComponent looks up the entry for a component's class through its meta-object chain.
 * Keys derive from object names: the name alone, name_hint, name_<item index>, or GRO_ grid keys.
 */
#include "tallyport/core/Translatro0.h"

#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/Query.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/CustomRadioGroup.h"
#include "tallyport/platform/ui/controls/ListView.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/data/DBCheckBox.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StaticText.h"

#include <QHeaderView>
#include <QMetaProperty>
#include <QVariant>

namespace tp {

// Drops the namespace qualification, so "tp::TLabel" becomes "TLabel"; a name without "::" comes
// back whole. Registered class names are compared in this form.
QString UnqualifiedClassName(const QMetaObject *metaObject)
{
    const QString name = QString::fromLatin1(metaObject->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

// Walks the meta-object chain from the object's own class up to the root; the comparison is
// case-sensitive.
bool InheritsClass(const QObject *object, const QString &className)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
        if (UnqualifiedClassName(meta) == className)
            return true;
    return false;
}

void TransList::Add(const QString &AClass, TTranslatorProc ATRProc, TTranslatorProc ANKProc)
{
    // A second registration under an existing class name is ignored, so the first Add for a name
    // keeps its actions.
    for (const auto &item : FItems)
        if (item->TranslClass() == AClass)
            return;
    Add(std::make_unique<TTranslAct>(AClass, std::move(ATRProc), std::move(ANKProc)));
}

void TransList::Add(std::unique_ptr<TTranslAct> AItem)
{
    FItems.push_back(std::move(AItem));
}

bool TransList::Find(const QMetaObject *AClass, TTranslAct *&ATranslator)
{
    // The cache hit needs the component's own class name to equal the cached entry's class; a
    // component that matched through an ancestor misses here and goes through the full search
    // again.
    if (FCache && FCache->TranslClass() == UnqualifiedClassName(AClass)) {
        ATranslator = FCache;
        return true;
    }
    // Entries are tried in registration order, and for each one the whole superclass chain, so the
    // earliest registered entry matching any ancestor wins over a later entry for the exact class.
    for (const auto &item : FItems) {
        for (const QMetaObject *meta = AClass; meta; meta = meta->superClass()) {
            if (UnqualifiedClassName(meta) == item->TranslClass()) {
                FCache = item.get();
                ATranslator = FCache;
                return true;
            }
        }
    }
    // ATranslator is left as it was when no entry matches.
    return false;
}

namespace {

// The maker's controls are reached through their properties by name; a
// property the component lacks is passed over.
QVariant ReadProperty(const QObject *component, const char *property)
{
    // QObject::property returns an invalid QVariant for a property the object does not have; every
    // caller tests isValid or converts the invalid value to an empty result.
    return component->property(property);
}

// An enumeration property as the name of its value ("ltPageNumber").
QString EnumPropertyText(const QObject *component, const char *property)
{
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(property);
    // An absent property gives an empty text, so the comparisons in IsTranslatedSysLabel fail for
    // it.
    if (index < 0)
        return {};
    const QMetaProperty metaProperty = meta->property(index);
    const QVariant value = metaProperty.read(component);
    if (metaProperty.isEnumType())
        return QString::fromLatin1(metaProperty.enumerator().valueToKey(value.toInt()));
    // A property that is not an enumeration comes back as its value converted to text.
    return value.toString();
}

QString ItemKey(const QObject *component, int index)
{
    // Example: a combo named "cbType" at item 2 gives the key "cbType_2".
    return component->objectName() + QLatin1Char('_') + QString::number(index);
}

void TranslateProperty(TTranslatro0 &translator, QObject *component, const char *property, const QString &key)
{
    // The new value is written only when the property exists; GetText receives the key and the
    // current value as text.
    const QVariant current = ReadProperty(component, property);
    if (current.isValid())
        component->setProperty(property, translator.GetText(key, current.toString()));
}

void CollectProperty(TTranslatro0 &translator, QObject *component, const char *property, const QString &key)
{
    const QVariant current = ReadProperty(component, property);
    if (current.isValid())
        translator.NewKey(key, current.toString());
}

void TranslateItemsProperty(TTranslatro0 &translator, QObject *component, const char *property)
{
    const QVariant current = ReadProperty(component, property);
    if (!current.isValid())
        return;
    // Each item i is looked up under ItemKey(component, i), and the whole list is written back in
    // one setProperty call.
    QStringList items = current.toStringList();
    for (int i = 0; i < items.size(); ++i)
        items[i] = translator.GetText(ItemKey(component, i), items[i]);
    component->setProperty(property, items);
}

void CollectItemsProperty(TTranslatro0 &translator, QObject *component, const char *property)
{
    // A missing property converts to an empty list, so no keys are added.
    const QStringList items = ReadProperty(component, property).toStringList();
    for (int i = 0; i < items.size(); ++i)
        translator.NewKey(ItemKey(component, i), items[i]);
}

template <class C>
QString ClassOf()
{
    return UnqualifiedClassName(&C::staticMetaObject);
}

template <class C>
void TranslateCaption(TTranslatro0 &translator, QObject *component)
{
    // qobject_cast gives null for a component that is not a C, so the action then does nothing.
    if (auto *control = qobject_cast<C *>(component))
        control->SetCaption(translator.GetText(control->objectName(), control->Caption()));
}

template <class C>
void CollectCaption(TTranslatro0 &translator, QObject *component)
{
    if (auto *control = qobject_cast<C *>(component))
        translator.NewKey(control->objectName(), control->Caption());
}

bool IsTitleLabel(const QObject *component)
{
    const QString funct = ReadProperty(component, "Funct").toString();
    // The label is translated when Funct is empty or equals "TITLE" in any letter case; labels
    // with any other function are left as they are.
    return funct.isEmpty() || funct.compare(QLatin1String("TITLE"), Qt::CaseInsensitive) == 0;
}

bool IsTranslatedSysLabel(const QObject *component)
{
    // Only the ltPageNumber and ltReportTitle kinds are translated or collected.
    const QString type = EnumPropertyText(component, "SysLabelType");
    return type == QLatin1String("ltPageNumber") || type == QLatin1String("ltReportTitle");
}

bool IsSeparator(const TMenuItem *item)
{
    // A caption of exactly "-" marks a separator, which gets neither a key nor a translation.
    return item->Caption() == QLatin1String("-");
}

// The title caption of a grid's check column, which is never translated.
const QLatin1String CheckColumnTitle("_CHK");

bool ShowsTitles(const TDBGrid *grid)
{
    // With the header hidden, column titles are skipped, but the grid's hint is still handled.
    return !grid->horizontalHeader()->isHidden();
}

QString GridTitleKey(const TDBGrid *grid, const TColumn *column)
{
    // Example: grid "grdItems" with a column on field "NAME" gives "GRO_grdItems_NAME".
    return QStringLiteral("GRO_") + grid->objectName() + QLatin1Char('_') + column->FieldName();
}

void TranslateGrid(TTranslatro0 &translator, QObject *component)
{
    auto *grid = qobject_cast<TDBGrid *>(component);
    if (!grid)
        return;
    if (ShowsTitles(grid)) {
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            TColumn *column = grid->Columns(i);
            const QString title = column->TitleCaption();
            // The check column's title is never sent to GetText or NewKey.
            if (title == CheckColumnTitle)
                continue;
            // A title left as it was keeps following its field's label.
            const QString translated = translator.GetText(GridTitleKey(grid, column), title);
            if (translated != title)
                column->SetTitleCaption(translated);
        }
    }
    // The grid's hint key ends in upper-case "_HINT", unlike the "_hint" suffix the buttons use.
    grid->setToolTip(translator.GetText(grid->objectName() + QLatin1String("_HINT"), grid->toolTip()));
}

// A field's label is its own text only when it differs from the field name.
bool HasOwnLabel(const TField *field)
{
    // A field whose label equals its field name gets neither a key nor a translation.
    return field->DisplayLabel() != field->FieldName();
}

} // namespace

TTranslatro0::TTranslatro0(QObject *owner) : TComponent(owner)
{
    // Registering here lets Find work as soon as the object exists.
    RegisterTranslators();
}

TTranslatro0::~TTranslatro0() = default;

void TTranslatro0::TranslateComponent(QObject *component)
{
    // The exclusion list is checked against the component's own class name only, not its
    // ancestors.
    if (FTransExclude.contains(UnqualifiedClassName(component->metaObject())))
        return;
    TTranslAct *act = nullptr;
    // A component of a class with no entry, and no registered ancestor, is left untouched.
    if (FTranslators.Find(component->metaObject(), act))
        act->Translate()(component);
}

void TTranslatro0::RegisterTranslators()
{
    // Every action holds a reference to this translator; the actions live in its own FTranslators.
    TTranslatro0 &t = *this;
    const auto caption = [&t](QObject *c) { TranslateProperty(t, c, "Caption", c->objectName()); };
    const auto collectCaption = [&t](QObject *c) { CollectProperty(t, c, "Caption", c->objectName()); };
    const auto captionAndHint = [&t](QObject *c) {
        TranslateProperty(t, c, "Caption", c->objectName());
        TranslateProperty(t, c, "Hint", c->objectName() + QLatin1String("_hint"));
    };
    const auto collectCaptionAndHint = [&t](QObject *c) {
        CollectProperty(t, c, "Caption", c->objectName());
        CollectProperty(t, c, "Hint", c->objectName() + QLatin1String("_hint"));
    };
    TransList &list = FTranslators;

    // System labels get caption handling only for the page-number and report-title kinds.
    list.Add(
        QStringLiteral("TMVSysLabel"),
        [caption](QObject *c) {
            if (IsTranslatedSysLabel(c))
                caption(c);
        },
        [collectCaption](QObject *c) {
            if (IsTranslatedSysLabel(c))
                collectCaption(c);
        });
    list.Add(
        QStringLiteral("TMVLabel"),
        [caption](QObject *c) {
            if (IsTitleLabel(c))
                caption(c);
        },
        [collectCaption](QObject *c) {
            if (IsTitleLabel(c))
                collectCaption(c);
        });
    // Registers class C under its unqualified meta-object name, with actions that use C's own
    // Caption and SetCaption through a qobject_cast.
    const auto platformCaption = [&t, &list]<class C>() {
        list.Add(
            ClassOf<C>(), [&t](QObject *c) { TranslateCaption<C>(t, c); }, [&t](QObject *c) { CollectCaption<C>(t, c); });
    };
    platformCaption.operator()<TLabel>();
    platformCaption.operator()<TStaticText>();
    platformCaption.operator()<TPanel>();
    platformCaption.operator()<TBitBtn>();
    platformCaption.operator()<TButton>();
    platformCaption.operator()<TGroupBox>();
    platformCaption.operator()<TCheckBox>();
    platformCaption.operator()<TRadioButton>();
    platformCaption.operator()<TDBCheckBox>();
    list.Add(
        ClassOf<TMenuItem>(),
        [&t](QObject *c) {
            auto *item = qobject_cast<TMenuItem *>(c);
            if (item && !IsSeparator(item))
                item->SetCaption(t.GetText(item->objectName(), item->Caption()));
        },
        [&t](QObject *c) {
            auto *item = qobject_cast<TMenuItem *>(c);
            if (item && !IsSeparator(item))
                t.NewKey(item->objectName(), item->Caption());
        });
    // These button classes have both Caption and Hint translated, the hint under name_hint.
    list.Add(QStringLiteral("TMVBitButton"), captionAndHint, collectCaptionAndHint);
    list.Add(QStringLiteral("TMVNTButton"), caption, collectCaption);
    list.Add(QStringLiteral("TMVNiceButton"), caption, collectCaption);
    list.Add(
        QStringLiteral("TXDBLookupComboBox"),
        [&t](QObject *c) { TranslateProperty(t, c, "AllText", c->objectName()); },
        [&t](QObject *c) { CollectProperty(t, c, "AllText", c->objectName()); });
    // Four properties are handled, each under the object name plus its own suffix: _KC, _ML, _SS
    // and _hint.
    list.Add(
        QStringLiteral("TMVKerButton"),
        [&t](QObject *c) {
            const QString name = c->objectName();
            TranslateProperty(t, c, "ceKeresoCaption", name + QLatin1String("_KC"));
            TranslateProperty(t, c, "ceListMezokStr", name + QLatin1String("_ML"));
            TranslateProperty(t, c, "ceSzuroMezoSzov", name + QLatin1String("_SS"));
            TranslateProperty(t, c, "Hint", name + QLatin1String("_hint"));
        },
        [&t](QObject *c) {
            const QString name = c->objectName();
            CollectProperty(t, c, "ceKeresoCaption", name + QLatin1String("_KC"));
            CollectProperty(t, c, "ceListMezokStr", name + QLatin1String("_ML"));
            CollectProperty(t, c, "ceSzuroMezoSzov", name + QLatin1String("_SS"));
            CollectProperty(t, c, "Hint", name + QLatin1String("_hint"));
        });
    list.Add(
        ClassOf<TSpeedButton>(),
        [&t](QObject *c) {
            if (auto *button = qobject_cast<TSpeedButton *>(c)) {
                button->SetCaption(t.GetText(button->objectName(), button->Caption()));
                button->SetHint(t.GetText(button->objectName() + QLatin1String("_hint"), button->Hint()));
            }
        },
        [&t](QObject *c) {
            if (auto *button = qobject_cast<TSpeedButton *>(c)) {
                t.NewKey(button->objectName(), button->Caption());
                t.NewKey(button->objectName() + QLatin1String("_hint"), button->Hint());
            }
        });
    // Example: page control "pcMain" with page "tsGeneral" gives "pcMain_tsGeneral"; keys follow
    // page names, not positions.
    const auto pageKey = [](const TPageControl *pages, int index) {
        return pages->objectName() + QLatin1Char('_') + pages->Pages(index)->objectName();
    };
    list.Add(
        ClassOf<TPageControl>(),
        [&t, pageKey](QObject *c) {
            // Null pages are skipped while the page index keeps counting.
            if (auto *pages = qobject_cast<TPageControl *>(c))
                for (int i = 0; i < pages->PageCount(); ++i)
                    if (TTabSheet *page = pages->Pages(i))
                        page->SetCaption(t.GetText(pageKey(pages, i), page->Caption()));
        },
        [&t, pageKey](QObject *c) {
            if (auto *pages = qobject_cast<TPageControl *>(c))
                for (int i = 0; i < pages->PageCount(); ++i)
                    if (TTabSheet *page = pages->Pages(i))
                        t.NewKey(pageKey(pages, i), page->Caption());
        });
    list.Add(
        QStringLiteral("TXComboBox"), [&t](QObject *c) { TranslateItemsProperty(t, c, "Strings"); },
        [&t](QObject *c) { CollectItemsProperty(t, c, "Strings"); });
    list.Add(
        ClassOf<TComboBox>(),
        [&t](QObject *c) {
            auto *combo = qobject_cast<TComboBox *>(c);
            if (!combo)
                return;
            // The selected index is read before SetItems and restored afterwards when it was 0 or
            // more.
            const int selected = combo->ItemIndex();
            QStringList items = combo->Items();
            for (int i = 0; i < items.size(); ++i)
                items[i] = t.GetText(ItemKey(combo, i), items[i]);
            combo->SetItems(items);
            if (selected >= 0)
                combo->SetItemIndex(selected);
        },
        [&t](QObject *c) {
            if (auto *combo = qobject_cast<TComboBox *>(c)) {
                const QStringList items = combo->Items();
                for (int i = 0; i < items.size(); ++i)
                    t.NewKey(ItemKey(combo, i), items[i]);
            }
        });
    list.Add(
        ClassOf<TCustomRadioGroup>(),
        [&t](QObject *c) {
            if (auto *group = qobject_cast<TCustomRadioGroup *>(c)) {
                // Items are replaced one at a time with SetItem, and the group caption is
                // translated after them.
                const QStringList items = group->Items();
                for (int i = 0; i < items.size(); ++i)
                    group->SetItem(i, t.GetText(ItemKey(group, i), items[i]));
                group->SetCaption(t.GetText(group->objectName(), group->Caption()));
            }
        },
        [&t](QObject *c) {
            if (auto *group = qobject_cast<TCustomRadioGroup *>(c)) {
                t.NewKey(group->objectName(), group->Caption());
                const QStringList items = group->Items();
                for (int i = 0; i < items.size(); ++i)
                    t.NewKey(ItemKey(group, i), items[i]);
            }
        });
    list.Add(
        ClassOf<TCheckListBox>(),
        [&t](QObject *c) {
            if (auto *box = qobject_cast<TCheckListBox *>(c)) {
                const QStringList items = box->Items();
                for (int i = 0; i < items.size(); ++i)
                    box->SetItem(i, t.GetText(ItemKey(box, i), items[i]));
            }
        },
        [&t](QObject *c) {
            if (auto *box = qobject_cast<TCheckListBox *>(c)) {
                const QStringList items = box->Items();
                for (int i = 0; i < items.size(); ++i)
                    t.NewKey(ItemKey(box, i), items[i]);
            }
        });
    list.Add(
        QStringLiteral("TMVDBComboList"), [&t](QObject *c) { TranslateItemsProperty(t, c, "Szoveg"); },
        [&t](QObject *c) { CollectItemsProperty(t, c, "Szoveg"); });
    list.Add(
        QStringLiteral("TMVClickGrid"),
        [&t](QObject *c) {
            TranslateItemsProperty(t, c, "Title");
            // The grid copies its titles into its title row again.
            Perform(c, WM_USER);
        },
        [&t](QObject *c) { CollectItemsProperty(t, c, "Title"); });
    list.Add(
        QStringLiteral("TMVDBComboSelect"),
        [&t](QObject *c) { TranslateProperty(t, c, "AllSelectText", c->objectName()); },
        [&t](QObject *c) { CollectProperty(t, c, "AllSelectText", c->objectName()); });
    // TMVDBCheckListBox shares the grid actions; both act only when the component casts to
    // TDBGrid.
    const auto grid = [&t](QObject *c) { TranslateGrid(t, c); };
    const auto collectGrid = [this](QObject *c) { NewKeyDBGrid(c); };
    list.Add(QStringLiteral("TMVDBCheckListBox"), grid, collectGrid);
    list.Add(QStringLiteral("TTouchButton"), captionAndHint, collectCaptionAndHint);
    list.Add(
        ClassOf<TListView>(),
        [&t](QObject *c) {
            // Column captions are keyed by column index, for example "lvData_0".
            if (auto *view = qobject_cast<TListView *>(c))
                for (int i = 0; i < view->ColumnCount(); ++i)
                    view->SetColumnCaption(i, t.GetText(ItemKey(view, i), view->ColumnCaption(i)));
        },
        [&t](QObject *c) {
            if (auto *view = qobject_cast<TListView *>(c))
                for (int i = 0; i < view->ColumnCount(); ++i)
                    t.NewKey(ItemKey(view, i), view->ColumnCaption(i));
        });
    list.Add(ClassOf<TDBGrid>(), grid, collectGrid);
    list.Add(
        ClassOf<TField>(),
        [&t](QObject *c) {
            // Fields are translated through their display label, and only when that label differs
            // from the field name.
            auto *field = qobject_cast<TField *>(c);
            if (field && HasOwnLabel(field))
                field->SetDisplayLabel(t.GetText(field->objectName(), field->DisplayLabel()));
        },
        [&t](QObject *c) {
            auto *field = qobject_cast<TField *>(c);
            if (field && HasOwnLabel(field))
                t.NewKey(field->objectName(), field->DisplayLabel());
        });
}

void TTranslatro0::NewKeyDBGrid(QObject *Sender)
{
    auto *grid = qobject_cast<TDBGrid *>(Sender);
    if (!grid)
        return;
    const QString name = grid->objectName();
    // Title keys are collected only while the header is shown; the hint key below is added either
    // way.
    if (ShowsTitles(grid)) {
        bool probed = false;
        bool numberKeys = false;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            TColumn *column = grid->Columns(i);
            const QString title = column->TitleCaption();
            if (title == CheckColumnTitle)
                continue;
            // The probe runs once, at the first column that is not the check column, and its
            // result holds for every later column.
            if (!probed) {
                // Translations stored under column numbers (name_<index>) get
                // keys of that form as well; a find on any probe counts.
                probed = true;
                const QObject *owner = ComponentModel::OwnerOf(grid);
                // The window name is the owner's object name in upper case, or empty when the grid
                // has no owner.
                const QString window = owner ? owner->objectName().toUpper() : QString();
                THot *hot = Hot();
                // Example: with 6 columns, probes is 3, so up to four keys are tried (i through
                // i+3); with 1 column, only i is tried.
                const int probes = std::min(grid->ColumnCount() - 1, 3);
                for (int j = 0; j <= probes && !numberKeys; ++j) {
                    // Example: grid "grdItems" with i 1 and j 0 gives the key "GRDITEMS_1".
                    const QString key = (name + QLatin1Char('_') + QString::number(i + j)).toUpper();
                    // Counts the HOTTRL rows stored for this window and key; "0" is passed as the
                    // last argument.
                    const QString count = TQuery::GetValue(
                        hot ? hot->NativeDB : nullptr,
                        {"select count(*) from HOTTRL", "where FRMNAM = :FRMNAM and COMNAM = :COMNAM"},
                        [&](const TParamLookup &params) {
                            params(QStringLiteral("FRMNAM")).SetValue(window);
                            params(QStringLiteral("COMNAM")).SetValue(key);
                        },
                        QStringLiteral("0"));
                    // The first probe with a count other than "0" sets numberKeys and ends the
                    // loop.
                    numberKeys = count != QLatin1String("0");
                }
            }
            if (numberKeys)
                NewKey(QStringLiteral("GRO_") + name + QStringLiteral("_|") + QString::number(i) + QLatin1Char('|') +
                           column->FieldName(),
                       title);
            NewKey(GridTitleKey(grid, column), title);
        }
    }
    // The hint key is added even when the header is hidden or no title keys were made.
    NewKey(name + QLatin1String("_HINT"), grid->toolTip());
}

} // namespace tp
