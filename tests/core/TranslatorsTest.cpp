/*
 * Tests TQLTranslate. It walks a form's components, and for each class its table serves, it
 * replaces captions, hints, list items and grid titles from loaded KEY=text lines. Each row also
 * has a collecting function that writes those keys with the current texts. Keys are built from
 * component names, matched without regard to case, plus suffixes: _HINT, _n for zero-based items,
 * and GRO_ with the grid name and field for grid titles. Helpers place named controls on a form,
 * load lines, ask which row serves a class, run a row's collecting function, and read back what
 * was collected.
 */
#include "SettingsDatabase.h"

#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Query.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/app/Form.h"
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
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace tptest {

// Stand-in for the maker's label of the controls library: a TLabel with the
// function text that decides whether it is translated.
class TMVLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Funct MEMBER Funct)
public:
    using TLabel::TLabel;
    // Compared without case to "title". An empty text also lets the caption be translated, while
    // "DATE" keeps the label untouched.
    QString Funct;
};

// A class the table does not name, below one it does.
class TOwnBitBtn : public TBitBtn {
    Q_OBJECT
public:
    using TBitBtn::TBitBtn;
};

// Stand-in for the maker's click grid: titles from a list, copied into its
// title row again when it is sent WM_USER.
class TMVClickGrid : public TControl<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QStringList Title MEMBER Title)
public:
    using TControl<QWidget>::TControl;
    // Titles are read from and written back to this list.
    QStringList Title;
    // Filled from Title only on WM_USER, so after translation it shows whether the message was
    // sent once the new titles were set.
    QStringList Shown;

protected:
    // Only the framework's message event carrying WM_USER is handled; every other event goes on to
    // the base class.
    bool event(QEvent *e) override
    {
        if (e->type() == TMessageEvent::EventType() && static_cast<TMessageEvent *>(e)->Msg() == WM_USER) {
            Shown = Title;
            return true;
        }
        return TControl<QWidget>::event(e);
    }
};

} // namespace tptest

using tptest::TMVClickGrid;
using tptest::TMVLabel;

namespace {

// Creates the control as a child of the form, makes the form its owner and sets the name the keys
// are built from.
template <class C>
C *Place(TForm &form, const QString &name)
{
    auto *control = new C(&form);
    control->SetOwner(&form);
    control->SetName(name);
    return control;
}

// SetText splits the CRLF-separated lines, and SetList hands them to the translator.
void Load(TQLTranslate &transl, const QString &lines)
{
    TStringList list;
    list.SetText(lines);
    transl.SetList(list);
}

// The table row that serves the class.
QString RowOf(TQLTranslate &transl, const QMetaObject *meta)
{
    TTranslAct *act = nullptr;
    return transl.Translators().Find(meta, act) ? act->TranslClass() : QStringLiteral("<none>");
}

// Runs the collecting half of the component's row.
void Collect(TQLTranslate &transl, QObject *component)
{
    TTranslAct *act = nullptr;
    ASSERT_TRUE(transl.Translators().Find(component->metaObject(), act));
    act->NewKey()(component);
}

// The loaded lines in the order they were added, as one text.
std::string Collected(TQLTranslate &transl)
{
    // Each CRLF becomes a bar, so every collected line, the last included, ends in "|".
    return transl.List().Text().replace(QLatin1String("\r\n"), QLatin1String("|")).toStdString();
}

} // namespace

TEST(Translators, CaptionsOfThePlatformControls)
{
    TForm form;
    std::vector<std::pair<QString, std::function<QString()>>> controls;
    const auto add = [&]<class C>(const QString &name) {
        C *control = Place<C>(form, name);
        control->SetCaption(QStringLiteral("Eredeti"));
        // The reader captures the control pointer, so the check reads the caption after
        // translation.
        controls.emplace_back(name, [control] { return control->Caption(); });
    };
    add.operator()<TLabel>(QStringLiteral("lbl"));
    add.operator()<TStaticText>(QStringLiteral("st"));
    add.operator()<TPanel>(QStringLiteral("pnl"));
    add.operator()<TBitBtn>(QStringLiteral("bb"));
    add.operator()<TButton>(QStringLiteral("btn"));
    add.operator()<TGroupBox>(QStringLiteral("gb"));
    add.operator()<TCheckBox>(QStringLiteral("cb"));
    add.operator()<TRadioButton>(QStringLiteral("rb"));
    add.operator()<TDBCheckBox>(QStringLiteral("dbcb"));
    add.operator()<tptest::TOwnBitBtn>(QStringLiteral("own"));
    add.operator()<TLabel>(QStringLiteral("untranslated"));
    auto *edit = Place<TControl<QLineEdit>>(form, QStringLiteral("edt"));
    edit->setText(QStringLiteral("Eredeti"));

    TQLTranslate transl;
    QString lines;
    // These keys are the lower-case names as written, unlike the upper-case keys in other tests.
    for (const auto &[name, read] : controls)
        if (name != QLatin1String("untranslated"))
            lines += name + QStringLiteral("=Translated ") + name + QStringLiteral("\r\n");
    Load(transl, lines + QStringLiteral("edt=Translated edt"));
    // The "untranslated" label gets no line, so it keeps "Eredeti". The line edit has a line but
    // belongs to no row.
    transl.GetLabel(&form);

    for (const auto &[name, read] : controls) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read(), name == QLatin1String("untranslated") ? QStringLiteral("Eredeti")
                                                                 : QStringLiteral("Translated ") + name);
    }
    // A class in no row is left alone.
    EXPECT_EQ(edit->text(), "Eredeti");
}

TEST(Translators, RegistrationOrderDecidesBetweenAClassAndItsParent)
{
    TQLTranslate transl;
    // The table starts with 31 rows; the same count is checked again after the duplicate Add.
    EXPECT_EQ(transl.Translators().Count(), 31);
    // TMVLabel gets its own row even though it derives from TLabel.
    EXPECT_EQ(RowOf(transl, &TMVLabel::staticMetaObject), "TMVLabel");
    EXPECT_EQ(RowOf(transl, &TLabel::staticMetaObject), "TLabel");
    // Asked again after another class: the remembered row is only for its own class.
    EXPECT_EQ(RowOf(transl, &TMVLabel::staticMetaObject), "TMVLabel");
    // TOwnBitBtn has no row of its own, so the row of its parent class, TBitBtn, serves it.
    EXPECT_EQ(RowOf(transl, &tptest::TOwnBitBtn::staticMetaObject), "TBitBtn");
    EXPECT_EQ(RowOf(transl, &TBitBtn::staticMetaObject), "TBitBtn");
    EXPECT_EQ(RowOf(transl, &TButton::staticMetaObject), "TButton");
    EXPECT_EQ(RowOf(transl, &TCustomRadioGroup::staticMetaObject), "TCustomRadioGroup");
    EXPECT_EQ(RowOf(transl, &TDBCheckBox::staticMetaObject), "TDBCheckBox");
    EXPECT_EQ(RowOf(transl, &TStaticText::staticMetaObject), "TStaticText");
    EXPECT_EQ(RowOf(transl, &QLineEdit::staticMetaObject), "<none>");

    // A second row for a class already there is not added.
    transl.Translators().Add(QStringLiteral("TLabel"), {}, {});
    EXPECT_EQ(transl.Translators().Count(), 31);
}

TEST(Translators, MakersLabelOnlyWithTitleFunction)
{
    struct Case {
        const char *funct;
        bool translated;
    };
    for (const Case &c : {Case{"", true}, Case{"title", true}, Case{"TiTlE", true}, Case{"DATE", false}}) {
        SCOPED_TRACE(c.funct);
        TForm form;
        auto *label = Place<TMVLabel>(form, QStringLiteral("lblCim"));
        label->SetCaption(QStringLiteral("Cím"));
        label->Funct = QLatin1String(c.funct);
        TQLTranslate transl;
        // The key is the upper-case form of "lblCim".
        Load(transl, QStringLiteral("LBLCIM=Title"));
        transl.GetLabel(&form);
        EXPECT_EQ(label->Caption(), c.translated ? "Title" : "Cím");
    }
}

TEST(Translators, ClickGridTitlesAreTranslatedAndReRead)
{
    TForm form;
    auto *grid = Place<TMVClickGrid>(form, QStringLiteral("cg"));
    grid->Title = QStringList{QStringLiteral("Név"), QStringLiteral("Kód")};
    TQLTranslate transl;
    // CG_1 is the second title, because title indexes start at 0.
    Load(transl, QStringLiteral("CG_1=Code"));
    transl.GetLabel(&form);
    EXPECT_EQ(grid->Title, (QStringList{QStringLiteral("Név"), QStringLiteral("Code")}));
    // Equal lists show that the grid was sent WM_USER after its titles changed.
    EXPECT_EQ(grid->Shown, grid->Title);
}

TEST(Translators, ExcludedClassesAreLeftAlone)
{
    TForm form;
    auto *label = Place<TLabel>(form, QStringLiteral("lbl"));
    label->SetCaption(QStringLiteral("Név"));
    auto *makers = Place<TMVLabel>(form, QStringLiteral("mv"));
    makers->SetCaption(QStringLiteral("Cím"));
    TQLTranslate transl;
    Load(transl, QStringLiteral("LBL=Name\r\nMV=Title"));
    // Membership is by exact class: a descendant is still translated.
    transl.TransExclude() << QStringLiteral("TLabel");
    transl.GetLabel(&form);
    EXPECT_EQ(label->Caption(), "Név");
    EXPECT_EQ(makers->Caption(), "Title");
}

TEST(Translators, MenuItemsButSeparators)
{
    TForm form;
    auto *file = new TMenuItem(&form);
    file->SetName(QStringLiteral("mnuFajl"));
    file->SetCaption(QStringLiteral("Fájl"));
    auto *separator = new TMenuItem(&form);
    separator->SetName(QStringLiteral("N1"));
    separator->SetCaption(QStringLiteral("-"));
    TQLTranslate transl;
    // The separator keeps "-" even though N1 has a line.
    Load(transl, QStringLiteral("MNUFAJL=File\r\nN1=Line"));
    transl.GetLabel(&form);
    EXPECT_EQ(file->Caption(), "File");
    EXPECT_EQ(separator->Caption(), "-");
    EXPECT_TRUE(separator->isSeparator());
}

TEST(Translators, SpeedButtonCaptionAndHintApartAndPages)
{
    TForm form;
    auto *button = Place<TSpeedButton>(form, QStringLiteral("sbKeres"));
    button->SetCaption(QStringLiteral("Keres"));
    button->SetHint(QStringLiteral("Keresés"));
    auto *pages = Place<TPageControl>(form, QStringLiteral("pc"));
    for (const char *name : {"tsExport", "tsBeallit"}) {
        auto *page = new TTabSheet(pages);
        page->SetOwner(&form);
        page->SetName(QLatin1String(name));
        page->SetCaption(QStringLiteral("Lap ") + QLatin1String(name));
        page->SetPageControl(pages);
    }
    TQLTranslate transl;
    // No caption translation: the caption stays, the hint is still translated.
    Load(transl, QStringLiteral("SBKERES_HINT=Search\r\nPC_TSBEALLIT=Settings"));
    transl.GetLabel(&form);
    EXPECT_EQ(button->Caption(), "Keres");
    EXPECT_EQ(button->Hint(), "Search");
    EXPECT_EQ(pages->Pages(0)->Caption(), "Lap tsExport");
    EXPECT_EQ(pages->Pages(1)->Caption(), "Settings");
    // The tab label in the page control changes along with the sheet's caption.
    EXPECT_EQ(pages->tabText(1), "Settings");
}

TEST(Translators, ListItemsKeepTheirSelectionAndChecks)
{
    TForm form;
    auto *combo = Place<TComboBox>(form, QStringLiteral("cbMod"));
    combo->SetItems({QStringLiteral("Első"), QStringLiteral("Második"), QStringLiteral("Harmadik")});
    combo->SetItemIndex(2);
    auto *group = Place<TCustomRadioGroup>(form, QStringLiteral("rgTipus"));
    group->SetCaption(QStringLiteral("Típus"));
    group->SetItems({QStringLiteral("Bejövő"), QStringLiteral("Kimenő")});
    group->SetItemIndex(1);
    auto *checks = Place<TCheckListBox>(form, QStringLiteral("clb"));
    checks->SetItems({QStringLiteral("A"), QStringLiteral("B")});
    checks->SetChecked(1, true);
    auto *view = Place<TListView>(form, QStringLiteral("lv"));
    view->SetColumns({QStringLiteral("Kód"), QStringLiteral("Név")});

    TQLTranslate transl;
    // The item keys are the name plus the zero-based index. Items without a line keep their text,
    // and the radio group's caption uses the bare name.
    Load(transl, QStringLiteral("CBMOD_0=First\r\nCBMOD_2=Third\r\nRGTIPUS=Kind\r\nRGTIPUS_1=Outgoing\r\n"
                                "CLB_1=Bee\r\nLV_1=Name"));
    transl.GetLabel(&form);

    EXPECT_EQ(combo->Items(), (QStringList{"First", "Második", "Third"}));
    // The selection and the check survive the item replacement.
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(group->Caption(), "Kind");
    EXPECT_EQ(group->Items(), (QStringList{"Bejövő", "Outgoing"}));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(checks->Items(), (QStringList{"A", "Bee"}));
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_EQ(view->ColumnCaption(0), "Kód");
    EXPECT_EQ(view->ColumnCaption(1), "Name");

    // A combo box without a selection stays without one.
    combo->SetItemIndex(-1);
    transl.GetLabel(&form);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

namespace {

// A form with a dataset of two fields and a grid over it: a check column
// titled "_CHK" first, then NEV and KOD.
struct GridForm {
    GridForm()
    {
        form.SetName(QStringLiteral("frmTeszt"));
        table = new TMemDataSet(&form);
        table->setObjectName(QStringLiteral("tbl"));
        table->FieldDefs().Add(QStringLiteral("JEL"), TFieldType::ftString, 1);
        table->FieldDefs().Add(QStringLiteral("NEV"), TFieldType::ftString, 30);
        table->FieldDefs().Add(QStringLiteral("KOD"), TFieldType::ftString, 5);
        table->Open();
        source = new TDataSource(&form);
        source->SetDataSet(table);
        grid = Place<TDBGrid>(form, QStringLiteral("grd"));
        grid->SetDataSource(source);
        // The "_CHK" title marks the check column, which is neither translated nor collected.
        grid->AddColumn(QStringLiteral("JEL")).SetTitleCaption(QStringLiteral("_CHK"));
        grid->AddColumn(QStringLiteral("NEV")).SetTitleCaption(QStringLiteral("Név"));
        grid->AddColumn(QStringLiteral("KOD")).SetTitleCaption(QStringLiteral("Kód"));
        grid->setToolTip(QStringLiteral("Vendégek"));
    }
    TForm form;
    TMemDataSet *table;
    TDataSource *source;
    TDBGrid *grid;
};

} // namespace

TEST(Translators, GridTitlesAndHint)
{
    // Titles change only while the header is visible; the hint is translated either way.
    for (const bool titles : {true, false}) {
        SCOPED_TRACE(titles);
        GridForm f;
        f.grid->horizontalHeader()->setVisible(titles);
        TQLTranslate transl;
        Load(transl, QStringLiteral("GRO_GRD_JEL=Mark\r\nGRO_GRD_NEV=Name\r\nGRD_HINT=Guests"));
        transl.GetLabel(&f.form);
        EXPECT_EQ(f.grid->Columns(0)->TitleCaption(), "_CHK");
        EXPECT_EQ(f.grid->Columns(1)->TitleCaption(), titles ? "Name" : "Név");
        EXPECT_EQ(f.grid->Columns(2)->TitleCaption(), "Kód");
        EXPECT_EQ(f.grid->toolTip(), "Guests");
    }
}

TEST(Translators, FieldLabelsOnlyWhenSet)
{
    TForm form;
    TMemDataSet table;
    auto *plain = new TStringField(&form);
    plain->setObjectName(QStringLiteral("tblNEV"));
    plain->SetFieldName(QStringLiteral("NEV"));
    auto *labelled = new TStringField(&form);
    labelled->setObjectName(QStringLiteral("tblKOD"));
    labelled->SetFieldName(QStringLiteral("KOD"));
    labelled->SetDisplayLabel(QStringLiteral("Kód"));
    auto *sameAsName = new TStringField(&form);
    sameAsName->setObjectName(QStringLiteral("tblCIM"));
    sameAsName->SetFieldName(QStringLiteral("CIM"));
    sameAsName->SetDisplayLabel(QStringLiteral("CIM"));

    TQLTranslate transl;
    Load(transl, QStringLiteral("TBLNEV=Name\r\nTBLKOD=Code\r\nTBLCIM=Address"));
    transl.GetLabel(&form);
    // A field with no display label of its own gets none from translation.
    EXPECT_EQ(plain->DisplayLabel(), "NEV");
    EXPECT_FALSE(plain->HasDisplayLabel());
    EXPECT_EQ(labelled->DisplayLabel(), "Code");
    // A label equal to the field name is not translated.
    EXPECT_EQ(sameAsName->DisplayLabel(), "CIM");

    TQLTranslate collector;
    for (QObject *field : {static_cast<QObject *>(plain), static_cast<QObject *>(labelled),
                           static_cast<QObject *>(sameAsName)})
        Collect(collector, field);
    // Collecting writes only the field with a real display label.
    EXPECT_EQ(Collected(collector), "TBLKOD=Code|");
}

TEST(Translators, CollectingUsesTheSameKeys)
{
    TForm form;
    auto *label = Place<TLabel>(form, QStringLiteral("lblNev"));
    label->SetCaption(QStringLiteral("Név"));
    auto *separator = new TMenuItem(&form);
    separator->SetName(QStringLiteral("N1"));
    separator->SetCaption(QStringLiteral("-"));
    auto *button = Place<TSpeedButton>(form, QStringLiteral("sb"));
    button->SetCaption(QStringLiteral("Keres"));
    button->SetHint(QStringLiteral("Keresés"));
    auto *group = Place<TCustomRadioGroup>(form, QStringLiteral("rg"));
    group->SetCaption(QStringLiteral("Típus"));
    group->SetItems({QStringLiteral("Be"), QStringLiteral("Ki")});
    auto *makers = Place<TMVLabel>(form, QStringLiteral("mvDatum"));
    makers->SetCaption(QStringLiteral("2024.03.01."));
    makers->Funct = QStringLiteral("DATE");

    TQLTranslate transl;
    for (QObject *component : ComponentModel::Components(&form))
        Collect(transl, component);
    // Not collected: the separator menu item, and the maker's label whose function is "DATE". The
    // speed button gives both its caption and its hint.
    EXPECT_EQ(Collected(transl), "LBLNEV=Név|SB=Keres|SB_HINT=Keresés|RG=Típus|RG_0=Be|RG_1=Ki|");
}

TEST(Translators, CollectingAGrid)
{
    tptest::SettingsDatabase db;
    // The connection is set after db exists and cleared at the end of the test, before db is
    // destroyed.
    TQuery::InitDatabase(&db.Db());
    {
        GridForm f;
        TQLTranslate transl;
        Collect(transl, f.grid);
        EXPECT_EQ(Collected(transl), "GRO_GRD_NEV=Név|GRO_GRD_KOD=Kód|GRD_HINT=Vendégek|");
    }
    {
        // Translations stored under a column number: the keys of that form are collected too.
        db.Exec(QStringLiteral("insert into HOTTRL values ('FRMTESZT', 2, 'GRD_2', 'Name')"));
        GridForm f;
        TQLTranslate transl;
        Collect(transl, f.grid);
        // With a stored row for this form, each titled column is collected twice: once under its
        // column number between bars (NEV as 1, KOD as 2) and once under the field name.
        EXPECT_EQ(Collected(transl),
                  "GRO_GRD_|1|NEV=Név|GRO_GRD_NEV=Név|GRO_GRD_|2|KOD=Kód|GRO_GRD_KOD=Kód|GRD_HINT=Vendégek|");
    }
    {
        // Without titles only the hint.
        GridForm f;
        f.grid->horizontalHeader()->hide();
        TQLTranslate transl;
        Collect(transl, f.grid);
        // A hidden header means no titles are collected, only the hint.
        EXPECT_EQ(Collected(transl), "GRD_HINT=Vendégek|");
    }
    // Cleared before db goes out of scope, so later tests do not reach a destroyed database.
    TQuery::InitDatabase(nullptr);
}

#include "TranslatorsTest.moc"
