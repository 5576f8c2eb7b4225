/*
 * Checks TFormParams, which turns a control's state into text with SaveComp and sets the state
 * back from text with LoadComp, picking a handler by the control's class. The fixture hands the
 * handler a pointer to a business date it owns, so preset date names count from that date, and it
 * restores the format and date settings around each test. Saved starts from a marker, so a test
 * would see if SaveComp left the text unwritten. Controls are children of the fixture's window,
 * and the data-aware ones read an in-memory table filled by FillKeys.
 */
#include "tallyport/framework/params/FormParams.h"

#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/controls/dates/MVTimeEdit.h"
#include "tallyport/controls/grids/MVDBCheckListBox.h"
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/controls/labels/XComboBox.h"
#include "tallyport/controls/lookup/MVDBComboSelect.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/core/DateTexts.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/CustomRadioGroup.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/FilterEdit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "support/ErrorOf.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TDateTime Day(int year, int month, int day)
{
    return TDateTime::FromDate(QDate(year, month, day));
}

// A handler counting from a fixed business date, on a window of controls.
class FormParamsTest : public ::testing::Test {
protected:
    // The handler keeps only the address of Business, so a test that changes Business changes
    // RendszerDatum without telling the handler.
    void SetUp() override
    {
        Business = Day(2021, 2, 10);
        Params.SetRendszerdatumPtr(&Business);
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
    }
    // Undoes any format or date-setting change a test made, so it does not carry into the next
    // test.
    void TearDown() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    QString Saved(QObject *control)
    {
        QString text = QStringLiteral("<untouched>");
        Params.SaveComp(control, text);
        return text;
    }

    // Must outlive every call on Params, which reads it through the pointer set in SetUp.
    TDateTime Business;
    TFormParams Params;
    // Parent of the controls each test creates.
    QWidget Window;
};

// Three rows keyed by ID, open.
void FillKeys(TMemDataSet &table)
{
    table.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    table.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
    // Fields are defined before Open, and rows are appended only after it.
    table.Open();
    for (int id = 1; id <= 3; ++id) {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        table.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Név %1").arg(id));
        table.Post();
    }
    // Leaves the cursor on ID 1, so controls attached after filling start from the first row.
    table.First();
}

} // namespace

// With a pointer, each call reads the pointed date. Without one, the current time comes from the
// clock, which SetClock fixes here and SetClock({}) resets so later tests get the default clock.
TEST_F(FormParamsTest, RendszerDatumIsThePointedDateOrNow)
{
    EXPECT_EQ(Params.RendszerDatum(), Business);
    Business = Day(2022, 5, 6);
    EXPECT_EQ(Params.RendszerDatum(), Day(2022, 5, 6));
    Params.SetRendszerdatumPtr(nullptr);
    SetClock([] { return QDateTime(QDate(2023, 1, 2), QTime(10, 30)); });
    EXPECT_EQ(Params.RendszerDatum(), TDateTime::FromDateTime(QDateTime(QDate(2023, 1, 2), QTime(10, 30))));
    SetClock({});
}

// Edit and time-edit texts round-trip unchanged, quotes included, and an empty text clears the
// time edit. Check boxes and radio buttons tick only on "T" or "t"; "I", "True" and empty untick
// them. They save as "T" or "F".
TEST_F(FormParamsTest, EditTimeEditAndCheckBoxGoThroughTextAndBack)
{
    TEdit edit(&Window);
    edit.SetText(QStringLiteral("Kovács 'Pál'"));
    TEdit other(&Window);
    Params.LoadComp(&other, Saved(&edit));
    EXPECT_EQ(other.Text(), QStringLiteral("Kovács 'Pál'"));

    TMVTimeEdit time(&Window);
    time.SetText(QStringLiteral("12:30"));
    EXPECT_EQ(Saved(&time), QStringLiteral("12:30"));
    Params.LoadComp(&time, QString());
    EXPECT_EQ(time.Text(), QString());

    TCheckBox box(&Window);
    TRadioButton radio(&Window);
    const struct {
        const char *text;
        bool ticked;
    } cases[] = {{"T", true}, {"t", true}, {"F", false}, {"I", false}, {"", false}, {"True", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from the opposite state, so the load has to set it.
        box.SetChecked(!c.ticked);
        Params.LoadComp(&box, QString::fromLatin1(c.text));
        EXPECT_EQ(box.Checked(), c.ticked);
        EXPECT_EQ(Saved(&box), c.ticked ? QStringLiteral("T") : QStringLiteral("F"));
        radio.SetChecked(!c.ticked);
        Params.LoadComp(&radio, QString::fromLatin1(c.text));
        EXPECT_EQ(radio.Checked(), c.ticked);
        EXPECT_EQ(Saved(&radio), c.ticked ? QStringLiteral("T") : QStringLiteral("F"));
    }
}

// The two buttons share a parent. After the first is ticked, loading the saved texts in order has
// to leave the second ticked as it was when saved.
TEST_F(FormParamsTest, RadioButtonsOfOneGroupComeBackAsSaved)
{
    TRadioButton first(&Window);
    TRadioButton second(&Window);
    second.SetChecked(true);
    const QString a = Saved(&first);
    const QString b = Saved(&second);
    first.SetChecked(true);
    Params.LoadComp(&first, a);
    Params.LoadComp(&second, b);
    EXPECT_FALSE(first.Checked());
    EXPECT_TRUE(second.Checked());
}

// For combo box, radio group, page control and spin edit, the text is an integer index or value
// and saves back as the same digits. A non-integer or empty text leaves the current value. The
// spin edit also takes a negative number.
TEST_F(FormParamsTest, IndexControlsTakeIntegersAndKeepTheirValueOtherwise)
{
    TComboBox combo(&Window);
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    TCustomRadioGroup group(&Window);
    group.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    TPageControl pages(&Window);
    for (int i = 0; i < 3; ++i) {
        // Each sheet is owned by the page control and joins it through SetPageControl, which gives
        // three pages so index 2 exists.
        auto *page = new TTabSheet(&pages);
        page->SetCaption(QString::number(i));
        page->SetPageControl(&pages);
    }
    TSpinEdit spin(&Window);
    const QList<std::pair<QObject *, std::function<int()>>> controls = {
        {&combo, [&] { return combo.ItemIndex(); }},
        {&group, [&] { return group.ItemIndex(); }},
        {&pages, [&] { return pages.currentIndex(); }},
        {&spin, [&] { return spin.Value(); }},
    };
    for (const auto &[control, value] : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        Params.LoadComp(control, QStringLiteral("2"));
        EXPECT_EQ(value(), 2);
        EXPECT_EQ(Saved(control), QStringLiteral("2"));
        Params.LoadComp(control, QStringLiteral("kettő"));
        EXPECT_EQ(value(), 2);
        Params.LoadComp(control, QString());
        EXPECT_EQ(value(), 2);
        Params.LoadComp(control, QStringLiteral("1"));
        EXPECT_EQ(value(), 1);
    }
    Params.LoadComp(&spin, QStringLiteral("-40"));
    EXPECT_EQ(spin.Value(), -40);
}

// The saved text lists the ticked indexes, each followed by a comma: items 1 and 3 give "1,3,".
TEST_F(FormParamsTest, CheckListBoxStoresTickedIndexesAndRefusesOnesThatAreNoInteger)
{
    TCheckListBox list(&Window);
    list.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    list.SetChecked(1, true);
    list.SetChecked(3, true);
    EXPECT_EQ(Saved(&list), QStringLiteral("1,3,"));
    list.SetChecked(0, true);
    // Item 0 is ticked and then disabled, so the first case shows that a load unticks a disabled
    // item and the fourth that it ticks one.
    list.item(0)->setFlags(list.item(0)->flags() & ~Qt::ItemIsEnabled);

    // Each case loads into the ticks the case before left.
    const struct {
        const char *text;
        QList<bool> ticked;
        const char *error;
    } cases[] = {
        {"1,3,", {false, true, false, true}, ""},
        {"2", {false, false, true, false}, ""},
        {"", {false, false, false, false}, ""},
        {"0,2,", {true, false, true, false}, ""},
        // Out of range, negative, empty: passed over.
        {"1,9,-1,,3,", {false, true, false, true}, ""},
        // Not an integer: the conversion error, and the ticks stay.
        {"1,x,", {false, true, false, true}, "'x' is not a valid integer value"},
        {"2,0,1.5,", {false, true, false, true}, "'1.5' is not a valid integer value"},
    };
    // Parsing covers the whole text before any tick changes. In "2,0,1.5," neither 2 nor 0 was
    // applied when 1.5 threw.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tptest::ErrorOf([&] { Params.LoadComp(&list, QString::fromLatin1(c.text)); }),
                  QString::fromLatin1(c.error));
        QList<bool> ticked;
        for (int i = 0; i < 4; ++i)
            ticked << list.Checked(i);
        EXPECT_EQ(ticked, c.ticked);
    }
}

// An empty edit saves empty, a date saves as yyyy.mm.dd, and text that is no valid date saves
// empty. An edit showing one of the nine named presets saves the preset's name instead of the
// date.
TEST_F(FormParamsTest, DateEditStoresPresetsByNameAndDatesAsText)
{
    TMVDateEdit edit(&Window);
    EXPECT_EQ(Saved(&edit), QString());
    edit.SetValue(Day(2021, 3, 4));
    EXPECT_EQ(Saved(&edit), QStringLiteral("2021.03.04"));
    edit.SetText(QStringLiteral("2021.02.30."));
    EXPECT_EQ(Saved(&edit), QString());

    const struct {
        TDateParamType type;
        const char *saved;
    } presets[] = {
        {TDateParamType::ptMa, "ptMa"},           {TDateParamType::ptHolnap, "ptHolnap"},
        {TDateParamType::ptTegnap, "ptTegnap"},   {TDateParamType::ptPluszHet, "ptPluszHet"},
        {TDateParamType::ptMinuszHet, "ptMinuszHet"}, {TDateParamType::ptPluszHo, "ptPluszHo"},
        {TDateParamType::ptMinuszHo, "ptMinuszHo"}, {TDateParamType::ptHoEleje, "ptHoEleje"},
        {TDateParamType::ptHoVege, "ptHoVege"},
    };
    for (const auto &p : presets) {
        SCOPED_TRACE(p.saved);
        edit.SetParamType(p.type);
        edit.ApplyParamType();
        EXPECT_EQ(Saved(&edit), QString::fromLatin1(p.saved));
    }
    // These are stored as the date they show.
    for (TDateParamType type : {TDateParamType::ptPluszHo2, TDateParamType::ptPluszHo3}) {
        edit.SetParamType(type);
        edit.ApplyParamType();
        EXPECT_EQ(Saved(&edit), FormatDateTime(QStringLiteral("yyyy.mm.dd"), edit.Value()));
    }
}

// PresetDate maps each name to a date counted from the given business date. Loading a name sets
// that date and leaves ParamType at ptNone, so after a load the edit holds a fixed date. ptPluszHo
// from 2021.02.10 is 18 days to the end of February plus 12, which gives 2021.03.12.
TEST_F(FormParamsTest, PresetNamesCountFromTheBusinessDate)
{
    const TDateTime d = Business;
    // 23:59:59.999 on the last day of February 2021, which is what ptHoVege gives.
    const TDateTime lastMoment(Day(2021, 2, 28).Value() + EncodeTime(23, 59, 59, 999).Value());
    const struct {
        const char *name;
        TDateTime date;
    } cases[] = {
        {"ptMa", d},
        {"ptHolnap", Day(2021, 2, 11)},
        {"ptTegnap", Day(2021, 2, 9)},
        {"ptPluszHet", Day(2021, 2, 17)},
        {"ptMinuszHet", Day(2021, 2, 3)},
        // Thirty days, not a calendar month (that would be 2021.03.10).
        {"ptPluszHo", Day(2021, 3, 12)},
        {"ptMinuszHo", Day(2021, 1, 11)},
        {"ptHoEleje", Day(2021, 2, 1)},
        {"ptHoVege", lastMoment},
    };
    TMVDateEdit edit(&Window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFormParams::PresetDate(QString::fromLatin1(c.name), d), c.date);
        Params.LoadComp(&edit, QString::fromLatin1(c.name));
        EXPECT_EQ(edit.Value().Date(), c.date.Date());
        EXPECT_EQ(edit.ParamType(), TDateParamType::ptNone);
    }
    // Names match with case, and ptPluszHo2 has no name.
    EXPECT_FALSE(TFormParams::PresetDate(QStringLiteral("ptPluszHo2"), d));
    EXPECT_FALSE(TFormParams::PresetDate(QStringLiteral("PTMA"), d));
}

// yyyy.mm.dd and dd.mm.yyyy are read, each with or without a trailing dot, and the edit then shows
// the date in the ddddd format. Any other text, an impossible date included, is put into the edit
// as it came.
TEST_F(FormParamsTest, DateEditReadsFourDateFormatsAndShowsAnythingElseAsItCame)
{
    TMVDateEdit edit(&Window);
    const struct {
        const char *text;
        QDate date;
    } dates[] = {
        {"2021.03.04", QDate(2021, 3, 4)},
        {"2021.03.05.", QDate(2021, 3, 5)},
        {"06.03.2021", QDate(2021, 3, 6)},
        {"07.03.2021.", QDate(2021, 3, 7)},
    };
    for (const auto &c : dates) {
        SCOPED_TRACE(c.text);
        Params.LoadComp(&edit, QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Value().Date(), c.date);
        EXPECT_EQ(edit.Text(), FormatDateTime(QStringLiteral("ddddd"), TDateTime::FromDate(c.date)));
    }
    for (const char *text : {"2021.02.30", "holnap", ""}) {
        SCOPED_TRACE(text);
        Params.LoadComp(&edit, QString::fromLatin1(text));
        EXPECT_EQ(edit.Text(), QString::fromLatin1(text));
    }
    // Day zero of the calendar empties the edit.
    edit.SetValue(Day(2021, 3, 4));
    Params.LoadComp(&edit, QStringLiteral("1899.12.30"));
    EXPECT_EQ(edit.Text(), QString());
}

// The NoLoadParams tool tip blocks LoadComp only; SaveComp still reads the control, and a
// different tool tip lets loading through again.
TEST_F(FormParamsTest, NoLoadParamsHintStopsLoadingButNotSaving)
{
    TEdit edit(&Window);
    edit.SetText(QStringLiteral("marad"));
    edit.setToolTip(QStringLiteral("NoLoadParams"));
    Params.LoadComp(&edit, QStringLiteral("új"));
    EXPECT_EQ(edit.Text(), QStringLiteral("marad"));
    EXPECT_EQ(Saved(&edit), QStringLiteral("marad"));
    edit.setToolTip(QStringLiteral("más"));
    Params.LoadComp(&edit, QStringLiteral("új"));
    EXPECT_EQ(edit.Text(), QStringLiteral("új"));
}

// A handler row serves either only its exact class or that class and its descendants. A
// TFilterEdit gets nothing from the edit row, while a TXComboBox is served by the combo box row.
TEST_F(FormParamsTest, HandlersServeTheirClassExactlyOrWithDescendants)
{
    // The edit row serves the exact class: a filter edit is a descendant.
    TFilterEdit filter(&Window);
    filter.SetText(QStringLiteral("szűrő"));
    EXPECT_EQ(Saved(&filter), QString());
    Params.LoadComp(&filter, QStringLiteral("más"));
    EXPECT_EQ(filter.Text(), QStringLiteral("szűrő"));
    // The combo box row serves its descendants too.
    TXComboBox combo(&Window);
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    Params.LoadComp(&combo, QStringLiteral("1"));
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(Saved(&combo), QStringLiteral("1"));
    // A class without a row: nothing saved, nothing loaded.
    TLabel label(&Window);
    label.SetCaption(QStringLiteral("felirat"));
    EXPECT_EQ(Saved(&label), QString());
    Params.LoadComp(&label, QStringLiteral("x"));
    EXPECT_EQ(label.Caption(), QStringLiteral("felirat"));
    // The cache serves the class found last; a new class is looked up again.
    TEdit edit(&Window);
    Params.LoadComp(&edit, QStringLiteral("e"));
    Params.LoadComp(&combo, QStringLiteral("0"));
    EXPECT_EQ(edit.Text(), QStringLiteral("e"));
    EXPECT_EQ(combo.ItemIndex(), 0);
}

// The all-selected state saves as AllSelectValue. Keys, one per line with CRLF after each, clear
// that state and become the selection list. Loading AllSelectValue again sets the state and
// empties the list.
TEST_F(FormParamsTest, CheckGridSelectionRoundTrip)
{
    TMemDataSet table;
    TDataSource source;
    source.SetDataSet(&table);
    TQLDBCheckGrid grid(&Window);
    grid.SetKeyField(QStringLiteral("ID"));
    grid.SetDataSource(&source);
    FillKeys(table);

    grid.SetAllSelected(true);
    EXPECT_EQ(Saved(&grid), QString::fromLatin1(AllSelectValue));
    Params.LoadComp(&grid, QStringLiteral("1\r\n3\r\n"));
    EXPECT_FALSE(grid.AllSelected());
    EXPECT_EQ(grid.SelectionList().Text(), QStringLiteral("1\r\n3\r\n"));
    EXPECT_EQ(Saved(&grid), QStringLiteral("1\r\n3\r\n"));
    Params.LoadComp(&grid, QString::fromLatin1(AllSelectValue));
    EXPECT_TRUE(grid.AllSelected());
    EXPECT_EQ(grid.SelectionList().Count(), 0);
}

// Keys mark the rows whose ID matches, and the saved text adds the CRLF missing after the last
// key.
TEST_F(FormParamsTest, SelectGridTurnsAllSelectedOffBeforeTakingKeys)
{
    TMemDataSet table;
    TDataSource source;
    source.SetDataSet(&table);
    TQLSelDBGrid grid(&Window);
    grid.SetSelectedKey(QStringLiteral("ID"));
    grid.SetDataSource(&source);
    FillKeys(table);

    Params.LoadComp(&grid, QString::fromLatin1(AllSelectValue));
    EXPECT_TRUE(grid.AllSelected());
    EXPECT_EQ(Saved(&grid), QString::fromLatin1(AllSelectValue));
    Params.LoadComp(&grid, QStringLiteral("2\r\n3"));
    EXPECT_FALSE(grid.AllSelected());
    EXPECT_EQ(Saved(&grid), QStringLiteral("2\r\n3\r\n"));
    EXPECT_FALSE(grid.RowMarked(0));
    EXPECT_TRUE(grid.RowMarked(1));
    EXPECT_TRUE(grid.RowMarked(2));
}

// With no key chosen, the lookup saves AllSelectValue. A key sets KeyValue and clears AllSelected,
// and after AllSelectValue is loaded in between, another key clears the state again.
TEST_F(FormParamsTest, LookupComboStoresItsKeyOrAllSelect)
{
    TMemDataSet table;
    TDataSource source;
    source.SetDataSet(&table);
    FillKeys(table);
    TXDBLookupComboBox combo(&Window);
    combo.SetListSource(&source);
    combo.SetKeyField(QStringLiteral("ID"));
    combo.SetListField(QStringLiteral("NAME"));

    // No key chosen counts as all.
    EXPECT_EQ(Saved(&combo), QString::fromLatin1(AllSelectValue));
    Params.LoadComp(&combo, QStringLiteral("2"));
    EXPECT_FALSE(combo.AllSelected());
    EXPECT_EQ(combo.KeyValue().AsString(), QStringLiteral("2"));
    EXPECT_EQ(Saved(&combo), QStringLiteral("2"));
    Params.LoadComp(&combo, QString::fromLatin1(AllSelectValue));
    EXPECT_TRUE(combo.AllSelected());
    EXPECT_EQ(Saved(&combo), QString::fromLatin1(AllSelectValue));
    Params.LoadComp(&combo, QStringLiteral("3"));
    EXPECT_FALSE(combo.AllSelected());
    EXPECT_EQ(Saved(&combo), QStringLiteral("3"));
}

// The lines hold keys when PrimaryKeySelect is on and NAME texts when it is off; either way they
// tick rows 1 and 3. Both lists are emptied at the end of each pass, so the second pass starts
// unticked.
TEST_F(FormParamsTest, DataCheckListStoresTheListItsSelectionUses)
{
    TMemDataSet table;
    TDataSource source;
    source.SetDataSet(&table);
    TMVDBCheckListBox list(&Window);
    list.AddColumn(QStringLiteral("NAME"));
    list.SetKeyField(QStringLiteral("ID"));
    list.SetDataSource(&source);
    FillKeys(table);

    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        list.SetPrimaryKeySelect(byKey);
        Params.LoadComp(&list, QString::fromLatin1(AllSelectValue));
        EXPECT_TRUE(list.AllSelected());
        EXPECT_EQ(Saved(&list), QString::fromLatin1(AllSelectValue));
        const QString lines = byKey ? QStringLiteral("1\r\n3\r\n") : QStringLiteral("Név 1\r\nNév 3\r\n");
        Params.LoadComp(&list, lines);
        EXPECT_FALSE(list.AllSelected());
        EXPECT_EQ(Saved(&list), lines);
        EXPECT_TRUE(list.RowTicked(0));
        EXPECT_FALSE(list.RowTicked(1));
        EXPECT_TRUE(list.RowTicked(2));
        list.SetList(QString());
        list.SetSelectList(QString());
    }
}

// With SetAllSelect on, AllSelectValue switches the all state on, and a data value switches it off
// and becomes DataValue.
TEST_F(FormParamsTest, ComboSelectStoresItsValueOrAllSelect)
{
    TMemDataSet table;
    TDataSource source;
    source.SetDataSet(&table);
    FillKeys(table);
    TMVDBComboSelect combo(&Window);
    combo.SetListField(QStringLiteral("NAME"));
    combo.SetDataField(QStringLiteral("ID"));
    combo.SetDataSource(&source);
    combo.SetAllSelect(true);

    Params.LoadComp(&combo, QString::fromLatin1(AllSelectValue));
    EXPECT_TRUE(combo.AllSelected());
    EXPECT_EQ(Saved(&combo), QString::fromLatin1(AllSelectValue));
    Params.LoadComp(&combo, QStringLiteral("2"));
    EXPECT_FALSE(combo.AllSelected());
    EXPECT_EQ(combo.DataValue(), QStringLiteral("2"));
    EXPECT_EQ(Saved(&combo), QStringLiteral("2"));
    Params.LoadComp(&combo, QString::fromLatin1(AllSelectValue));
    EXPECT_TRUE(combo.AllSelected());
}
