/*
 * Drives TXDBLookupComboBox end to end with real key, mouse, wheel and clipboard events sent
 * through QTest, then checks the key, the shown text, the bound data field and the popup list.
 * ComboTest builds one combo named cbCity in SetUp; Bind attaches it to the fixture's city list,
 * and BindData attaches it to the People dataset's CITY field. Event handlers installed by
 * MakeCombo count OneSelect and AllSelected per combo, so tests with a partner combo can check
 * each side separately. Type-ahead timing comes from the fixture's Clock: advancing it 2001 starts
 * a fresh search, while 500 still appends to the current one.
 */
#include "controls/support/LookupFixture.h"

#include "tallyport/controls/lookup/PopupDataListEx.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "support/EmbeddedDatabase.h"
#include "support/ErrorOf.h"
#include "support/LookupField.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace tp;
using tptest::DefaultCities;

namespace {

// Holds the combo under test plus per-combo event counters; a test that needs a second combo calls
// MakeCombo again with another name and top.
class ComboTest : public tptest::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        // Top 10 keeps cbCity above the partner combos that later tests place at 60 and 110.
        Combo = MakeCombo(QStringLiteral("cbCity"), 10);
    }

    // Creates a combo owned by Form, so Qt deletes it with the form; tests that delete one early
    // rely on the child unregistering itself. Showing it is needed for grab, focus and mapToGlobal
    // to reflect a laid-out widget.
    TXDBLookupComboBox *MakeCombo(const QString &name, int top)
    {
        auto *combo = new TXDBLookupComboBox(&Form);
        combo->SetName(name);
        combo->move(10, top);
        combo->resize(200, combo->height());
        // The handlers ignore their sender argument and count under the captured combo, so each
        // map entry belongs to exactly one combo.
        combo->OnOneSelect = [this, combo](QObject *) { ++OneSelects[combo]; };
        combo->OnAllSelected = [this, combo](QObject *) { ++AllSelecteds[combo]; };
        combo->show();
        return combo;
    }

    // Cities is filled only when not already open, so a test that called FillCities with its own
    // names keeps them, and binding a second combo reuses the same list.
    void Bind(TXDBLookupComboBox *combo, const QStringList &names = DefaultCities())
    {
        if (!Cities.Active())
            FillCities(names);
        combo->SetListSource(&CitySource);
        combo->SetKeyField(QStringLiteral("ID"));
        combo->SetListField(QStringLiteral("NAME"));
    }

    void BindData(TXDBLookupComboBox *combo)
    {
        // Once bound, the combo takes its key from People's CITY field of the current record.
        combo->SetDataSource(&PeopleSource);
        combo->SetDataField(QStringLiteral("CITY"));
    }

    void Key(TXDBLookupComboBox *combo, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // keyClick sends both a press and a release.
        QTest::keyClick(combo, key, modifiers);
    }

    void Type(TXDBLookupComboBox *combo, const QString &text)
    {
        // toLatin1 turns characters outside Latin-1 into 0, so characters beyond that range go
        // through TypeChar instead.
        for (const QChar c : text)
            QTest::keyClick(combo, c.toLatin1());
    }

    // Sends one character, whatever its code.
    void TypeChar(TXDBLookupComboBox *combo, QChar c)
    {
        // Key code 0 with only the text set: the combo sees the character without any Qt::Key, and
        // no release follows.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo, &press);
    }

    TXDBLookupComboBox *Combo = nullptr;
    QMap<QObject *, int> OneSelects;
    QMap<QObject *, int> AllSelecteds;
};

// The three people hold CITY 4, null and the string "8"; the key follows the current People record
// and the text comes from the list's NAME field.
TEST_F(ComboTest, KeyFollowsTheDataRecordAndShowsTheListText)
{
    Bind(Combo);
    AddPerson(1, 4);
    AddPerson(2, Variant::Null());
    // Stored as a string, yet read back below as Variant(8), so the key is compared after the
    // field's own conversion.
    AddPerson(3, QStringLiteral("8"));
    People.First();
    BindData(Combo);
    EXPECT_EQ(Combo->KeyValue(), Variant(4));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Cegléd"));
    People.Next();
    // A null data field gives a null key and an empty text, not the previous record's name.
    EXPECT_TRUE(Combo->KeyValue().IsNull());
    EXPECT_EQ(Combo->Text(), QString());
    People.Next();
    EXPECT_EQ(Combo->Text(), QStringLiteral("Pécs"));
    // Moving the list itself does not change the key of a bound combo.
    Cities.First();
    EXPECT_EQ(Combo->KeyValue(), Variant(8));
}

TEST_F(ComboTest, NewCombosAndListsTakeTheirDesignSizesInTheRunningFont)
{
    QFont large = Form.font();
    large.setPointSize(large.pointSize() * 2);
    for (const QFont &font : {Form.font(), large}) {
        // holder is declared first so that combo and list, its stack-allocated children, are
        // destroyed before it and unregister themselves; the other order would delete them twice.
        QWidget holder;
        holder.setFont(font);
        TXDBLookupComboBox combo(&holder);
        TDBLookupListBoxEx list(&holder);
        const TDesignScale scale(font);
        // Width scales from the design value 145 with the font, while height is the font's line
        // height plus 8; doubling the point size must change both accordingly.
        EXPECT_EQ(combo.width(), scale.Width(145)) << font.pointSize();
        EXPECT_EQ(combo.height(), QFontMetrics(font).height() + 8) << font.pointSize();
        EXPECT_EQ(combo.DropDownRows(), 7);
        EXPECT_EQ(list.width(), scale.Width(121)) << font.pointSize();
        EXPECT_EQ(list.RowCount(), 7);
        // The list's height is seven whole rows plus the frame, with no partial row.
        EXPECT_EQ(list.height(), 7 * list.GetRowHeight() + list.GetFrameHeight()) << font.pointSize();
    }
}

TEST_F(ComboTest, SettingTheSameKeyChangesNothing)
{
    Bind(Combo);
    Combo->SetKeyValue(3);
    // The first SetKeyValue changes the key, so exactly one OneSelect fires.
    EXPECT_EQ(OneSelects[Combo], 1);
    // The string "3" counts as the same key as the integer 3, so no second OneSelect fires and the
    // text stays on the same record.
    Combo->SetKeyValue(QStringLiteral("3"));
    EXPECT_EQ(OneSelects[Combo], 1);
    EXPECT_EQ(Combo->Text(), QStringLiteral("Bük"));
}

TEST_F(ComboTest, UnboundComboForgetsItsKeyWhenTheListGoesBackToItsStart)
{
    Bind(Combo);
    Combo->SetKeyValue(5);
    // Unlike the bound combo in the first test, an unbound combo loses its key when the list
    // returns to its first record.
    Cities.First();
    EXPECT_TRUE(Combo->KeyValue().IsNull());
}

TEST_F(ComboTest, LocatingOnAClosedListGivesFalse)
{
    Bind(Combo);
    Combo->SetKeyValue(3);
    // With the list closed, the current key cannot be found, even though it was valid before.
    Cities.Close();
    EXPECT_FALSE(Combo->LocateCurrentKey());
}

TEST_F(ComboTest, TwoFieldKeysFollowTheDataFields)
{
    Combo->SetListSource(&PairSource);
    // Key and data field names are separated by semicolons; two names give GetKeyCount 2 and a
    // two-element TKeyValues.
    Combo->SetKeyField(QStringLiteral("K1;K2"));
    Combo->SetListField(QStringLiteral("LABEL"));
    People.Append();
    People.FieldByName(QStringLiteral("K1"))->SetValue(QStringLiteral("B"));
    People.FieldByName(QStringLiteral("K2"))->SetValue(2);
    People.Post();
    People.Append();
    // This record leaves K1 null, so its key pair is {null, 1}.
    People.FieldByName(QStringLiteral("K2"))->SetValue(1);
    People.Post();
    People.First();
    Combo->SetDataSource(&PeopleSource);
    Combo->SetDataField(QStringLiteral("K1;K2"));
    EXPECT_EQ(Combo->GetKeyCount(), 2);
    EXPECT_EQ(Combo->KeyValues(), (TKeyValues{Variant(QStringLiteral("B")), Variant(2)}));
    EXPECT_EQ(Combo->Text(), QStringLiteral("B kettő"));
    People.Next();
    EXPECT_EQ(Combo->KeyValues(), (TKeyValues{Variant::Null(), Variant(1)}));
    // The null K1 must not leave the previous record's label showing while a key is still held.
    EXPECT_FALSE(Combo->HasKeyValue() && Combo->Text() == QStringLiteral("B kettő"));
    // Choosing writes each key field into its data field.
    Pairs.First();
    Combo->CommitKeys({Variant(QStringLiteral("A")), Variant(2)});
    EXPECT_EQ(People.FieldByName(QStringLiteral("K1"))->AsString(), QStringLiteral("A"));
    EXPECT_EQ(People.FieldByName(QStringLiteral("K2"))->AsInteger(), 2);
    EXPECT_EQ(Combo->Text(), QStringLiteral("A kettő"));
}

// Three data fields against a two-field key: CommitKeys writes only K1 and K2, and the third field
// EXTRA keeps "marad".
TEST_F(ComboTest, CommitWithMoreDataFieldsThanKeysStaysInRange)
{
    Combo->SetListSource(&PairSource);
    Combo->SetKeyField(QStringLiteral("K1;K2"));
    Combo->SetListField(QStringLiteral("LABEL"));
    AddPerson(1, 7);
    People.Edit();
    People.FieldByName(QStringLiteral("EXTRA"))->SetValue(QStringLiteral("marad"));
    People.Post();
    Combo->SetDataSource(&PeopleSource);
    Combo->SetDataField(QStringLiteral("K1;K2;EXTRA"));
    EXPECT_EQ(Combo->MasterFields().size(), 3);
    Combo->CommitKeys({Variant(QStringLiteral("B")), Variant(1)});
    EXPECT_EQ(People.FieldByName(QStringLiteral("K1"))->AsString(), QStringLiteral("B"));
    EXPECT_EQ(People.FieldByName(QStringLiteral("K2"))->AsInteger(), 1);
    EXPECT_EQ(People.FieldByName(QStringLiteral("EXTRA"))->AsString(), QStringLiteral("marad"));
}

TEST_F(ComboTest, LookupFieldBindsTheListAndItsKey)
{
    Bind(Combo);
    // The list source is cleared again so that the list can only come from the lookup field named
    // below; ListSource then reads back null in lookup mode.
    Combo->SetListSource(nullptr);
    People.Close();
    for (int i = 0; i < People.FieldDefs().Count(); ++i)
        People.FieldDefs().Items(i).CreateField(&People)->SetDataSet(&People);
    TStringField *cityName = tptest::AddLookupField(People, QStringLiteral("CITYNAME"), Cities, QStringLiteral("CITY"),
                                                    QStringLiteral("ID"), QStringLiteral("NAME"));
    People.Open();
    AddPerson(1, 6);
    Combo->SetDataSource(&PeopleSource);
    // Naming a lookup field switches the combo to lookup mode: the key comes from CITY (6, Eger),
    // while ListSource and KeyField stay empty.
    Combo->SetDataField(QStringLiteral("CITYNAME"));
    EXPECT_TRUE(Combo->LookupMode());
    EXPECT_EQ(Combo->ListSource(), nullptr);
    EXPECT_EQ(Combo->KeyField(), QString());
    EXPECT_EQ(Combo->KeyValue(), Variant(6));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Eger"));
    // In lookup mode the key field belongs to the lookup field, so setting it directly raises.
    EXPECT_EQ(tptest::ErrorOf([&] { Combo->SetKeyField(QStringLiteral("ID")); }),
              "Property already defined by lookup field");
    // Down steps from 6 to 7 and writes 7 into CITY, which the lookup field then shows as Győr.
    Key(Combo, Qt::Key_Down);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 7);
    EXPECT_EQ(cityName->AsString(), QStringLiteral("Győr"));
    Type(Combo, QStringLiteral("so"));
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 9);
    EXPECT_EQ(Combo->Text(), QStringLiteral("Sopron"));
    // Clearing the data field leaves lookup mode.
    Combo->SetDataField(QString());
    EXPECT_FALSE(Combo->LookupMode());
}

TEST_F(ComboTest, LookupFieldWithATwoFieldKeyNamesEachField)
{
    People.Close();
    for (int i = 0; i < People.FieldDefs().Count(); ++i)
        People.FieldDefs().Items(i).CreateField(&People)->SetDataSet(&People);
    // Key fields K1;K2 of People match K1;K2 of Pairs, so the combo takes two master fields and
    // the record's pair {"B", 1} as its key.
    tptest::AddLookupField(People, QStringLiteral("PAIRLABEL"), Pairs, QStringLiteral("K1;K2"),
                           QStringLiteral("K1;K2"), QStringLiteral("LABEL"));
    People.Open();
    People.Append();
    People.FieldByName(QStringLiteral("K1"))->SetValue(QStringLiteral("B"));
    People.FieldByName(QStringLiteral("K2"))->SetValue(1);
    People.Post();
    Combo->SetDataSource(&PeopleSource);
    Combo->SetDataField(QStringLiteral("PAIRLABEL"));
    ASSERT_TRUE(Combo->LookupMode());
    EXPECT_EQ(Combo->MasterFields().size(), 2);
    EXPECT_EQ(Combo->KeyValues(), (TKeyValues{Variant(QStringLiteral("B")), Variant(1)}));
    EXPECT_EQ(Combo->Text(), QStringLiteral("B egy"));
}

TEST_F(ComboTest, CircularLinksAreRefused)
{
    Bind(Combo);
    // The data source is the same as the list source, so binding the data field is refused.
    Combo->SetDataSource(&CitySource);
    EXPECT_EQ(tptest::ErrorOf([&] { Combo->SetDataField(QStringLiteral("ID")); }),
              "Circular datalinks are not allowed");
}

TEST_F(ComboTest, DropDownShowsUpToTheRowsAndChoosesWithEnter)
{
    // Only three cities, so the popup shrinks to three rows instead of the default seven.
    FillCities({QStringLiteral("Aba"), QStringLiteral("Baja"), QStringLiteral("Bük")});
    Bind(Combo);
    QWidget *active = QApplication::activeWindow();
    int drops = 0;
    int closes = 0;
    Combo->OnDropDown = [&](QObject *) { ++drops; };
    Combo->OnCloseUp = [&](QObject *) { ++closes; };
    // Alt+Down opens the list, where plain Down would step the key as in a later test.
    Key(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Combo->ListVisible());
    TPopupDataListEx *popup = Combo->DataList();
    EXPECT_EQ(popup->RowCount(), 3);
    EXPECT_EQ(popup->width(), Combo->width());
    EXPECT_TRUE(popup->isWindow());
    // The popup is a separate window shown without activation and refusing focus, so the form
    // stays active and keys reach the combo, which forwards them to the popup.
    EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::activeWindow(), active) << "the popup never takes the activation";
    const QPoint origin = Combo->mapToGlobal(QPoint(0, 0));
    // By default the popup opens directly under the combo, left edges aligned.
    EXPECT_EQ(popup->pos(), QPoint(origin.x(), origin.y() + Combo->height()));
    // Keys go to the popup while it is shown; Enter takes its record.
    Key(Combo, Qt::Key_Down);
    Key(Combo, Qt::Key_Down);
    EXPECT_TRUE(Combo->KeyValue().IsNull()) << "nothing is chosen before the popup closes";
    Key(Combo, Qt::Key_Return);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Baja"));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(closes, 1);
    // Escape closes without choosing.
    Key(Combo, Qt::Key_Down, Qt::AltModifier);
    Key(Combo, Qt::Key_Down);
    // Escape closes the popup a second time, leaving key 2 from the earlier Return.
    Key(Combo, Qt::Key_Escape);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
    EXPECT_EQ(closes, 2);
}

TEST_F(ComboTest, DropDownRowsWithNoRecordsAndManyRecords)
{
    // The list is open but empty; with no records the popup keeps the full DropDownRows count of 7
    // rather than shrinking to zero.
    Cities.Open();
    Bind(Combo);
    Combo->DropDown();
    EXPECT_EQ(Combo->DataList()->RowCount(), 7);
    Combo->CloseUp(false);
    Cities.Close();
    FillCities(DefaultCities());
    Combo->SetDropDownRows(4);
    Combo->SetDropDownWidth(300);
    // Right alignment lines up the right edges: with the combo at global x 100 and width 200, a
    // 300-wide popup starts at x 0.
    Combo->SetDropDownAlign(TDropDownAlign::daRight);
    Combo->DropDown();
    EXPECT_EQ(Combo->DataList()->RowCount(), 4);
    EXPECT_EQ(Combo->DataList()->width(), 300);
    EXPECT_EQ(Combo->DataList()->x(), Combo->mapToGlobal(QPoint(0, 0)).x() + Combo->width() - 300);
}

TEST_F(ComboTest, DropDownOpensAboveWhenThereIsNoRoomBelow)
{
    Bind(Combo);
    const QRect work = Form.screen()->availableGeometry();
    // Places the form 40 pixels above the bottom of the available screen area, too little room for
    // the popup below the combo.
    Form.move(Form.x(), work.bottom() - 40);
    // Lets the window system apply the move before the combo measures its position.
    Settle();
    Combo->DropDown();
    const QPoint origin = Combo->mapToGlobal(QPoint(0, 0));
    // The popup then sits directly above the combo, its bottom edge on the combo's top.
    EXPECT_EQ(Combo->DataList()->y(), origin.y() - Combo->DataList()->height());
}

TEST_F(ComboTest, ClickingTheComboDropsDownAndAClickElsewhereClosesIt)
{
    Bind(Combo);
    // A click 5 pixels from the right edge falls on the drop-down button area and opens the list.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(Combo->width() - 5, 5));
    EXPECT_TRUE(Combo->ListVisible());
    // A click elsewhere on the form closes the list without choosing, so the key stays null.
    QTest::mouseClick(&Form, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_TRUE(Combo->KeyValue().IsNull());
    // A release over a row of the popup chooses it.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(Combo->width() - 5, 5));
    TPopupDataListEx *popup = Combo->DataList();
    const int h = popup->GetRowHeight();
    // Aims at the middle of the third row below a one-pixel border: with row height 20, y = 1 + 40
    // + 10 = 51, i.e. row index 2, key 3.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 1 + 2 * h + h / 2));
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(Combo->KeyValue(), Variant(3));
}

TEST_F(ComboTest, UpAndDownStepThroughTheListWithoutDroppingDown)
{
    Bind(Combo);
    // With no key, the first Down takes the first record rather than the second.
    Key(Combo, Qt::Key_Down);
    EXPECT_EQ(Combo->KeyValue(), Variant(1)) << "no key: the first record";
    Key(Combo, Qt::Key_Down);
    Key(Combo, Qt::Key_Down);
    // 1 then 2, 3 and back up to 2: each plain Up or Down moves exactly one record.
    Key(Combo, Qt::Key_Up);
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
}

TEST_F(ComboTest, AComboThatMayNotChangeItsKeyKeepsItOnUpAndDown)
{
    Bind(Combo);
    AddPerson(1, 3);
    struct Case {
        const char *Name;
        bool Bound;
        bool ReadOnly;
        bool DataReadOnly;
    };
    // Three ways the key may not change: a read-only combo, a bound dataset that cannot be
    // modified, and a read-only unbound combo.
    const Case cases[] = {
        {"read-only", true, true, false},
        {"dataset that cannot be modified", true, false, true},
        {"read-only without a data field", false, true, false},
    };
    for (const Case &c : cases) {
        // Unbinding first lets SetKeyValue(3) act on an unbound combo; bound cases then rebind to
        // the person whose CITY is already 3.
        Combo->SetDataField(QString());
        Combo->SetDataSource(nullptr);
        Combo->SetKeyValue(3);
        if (c.Bound)
            BindData(Combo);
        Combo->SetReadOnly(c.ReadOnly);
        // Set on every pass, so the flag from the second case is cleared again for the third.
        People.SetReadOnly(c.DataReadOnly);
        OneSelects.clear();
        Key(Combo, Qt::Key_Down);
        Key(Combo, Qt::Key_Up);
        Key(Combo, Qt::Key_Up);
        EXPECT_EQ(Combo->KeyValue(), Variant(3)) << c.Name;
        EXPECT_EQ(Combo->Text(), QStringLiteral("Bük")) << c.Name;
        // Blocked keys must not fire OneSelect or touch CITY, which stays 3.
        EXPECT_EQ(OneSelects[Combo], 0) << c.Name;
        EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 3) << c.Name;
        // Alt+Down still opens the list, to look at.
        Key(Combo, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(Combo->ListVisible()) << c.Name;
        Key(Combo, Qt::Key_Escape);
    }
}

TEST_F(ComboTest, AnEmptyListChoosesNothingAndKeepsTheDataField)
{
    Bind(Combo);
    AddPerson(1, 3);
    BindData(Combo);
    // The filter matches no city, so the list is empty while the data field still holds 3.
    Cities.SetFilter(QStringLiteral("ID > 100"));
    Cities.SetFiltered(true);
    ASSERT_TRUE(Cities.IsEmpty());
    int clicks = 0;
    Combo->OnClick = [&](QObject *) { ++clicks; };
    Key(Combo, Qt::Key_Down);
    Key(Combo, Qt::Key_Up);
    Key(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Combo->ListVisible());
    Key(Combo, Qt::Key_Down);
    Key(Combo, Qt::Key_End);
    // Return on an empty popup closes it without choosing, OnClick is not raised, and CITY keeps
    // 3.
    Key(Combo, Qt::Key_Return);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 3);
    EXPECT_EQ(Combo->KeyValue(), Variant(3));
    // With records again the keys choose as before.
    Cities.SetFiltered(false);
    // Unfiltered again, Down steps from 3 to 4 and writes 4 into CITY.
    Key(Combo, Qt::Key_Down);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 4);
}

TEST_F(ComboTest, OnlyTheUpAndDownWheelStepsThroughTheList)
{
    Bind(Combo);
    Combo->SetKeyValue(3);
    Combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    struct Case {
        QPoint Delta;
        int Key;
    };
    // Cases run in order on the same key: sideways deltas leave 3, y -120 steps forward to 4, y
    // +120 steps back to 3.
    for (const Case c : {Case{QPoint(120, 0), 3}, Case{QPoint(-120, 0), 3}, Case{QPoint(0, -120), 4},
                         Case{QPoint(0, 120), 3}}) {
        const QPointF at(Combo->width() / 2.0, Combo->height() / 2.0);
        QWheelEvent wheel(at, Combo->mapToGlobal(at), {}, c.Delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(Combo, &wheel);
        EXPECT_EQ(Combo->KeyValue(), Variant(c.Key)) << c.Delta.x() << "," << c.Delta.y();
        // The wheel is accepted only when it moved vertically.
        EXPECT_EQ(wheel.isAccepted(), c.Delta.y() != 0) << "a sideways wheel goes on to what holds the combo";
    }
}

TEST_F(ComboTest, TypeAheadKeepsALongerTextThatIsNotFound)
{
    Bind(Combo);
    Type(Combo, QStringLiteral("sz"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Szeged"));
    // "szx" matches no city, yet it stays as the search text and Szeged stays shown.
    Type(Combo, QStringLiteral("x"));
    EXPECT_EQ(Combo->SearchText(), QStringLiteral("szx"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Szeged"));
    // Past the reset time, "d" starts a new search instead of making "szxd".
    Clock.Advance(2001);
    Type(Combo, QStringLiteral("d"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Debrecen"));
    // Letters beyond the Latin ranges are not searched (nor do they start a new search).
    Clock.Advance(2001);
    // A character outside the Latin ranges neither extends nor restarts the search, even though
    // the clock had passed the reset time: the search text stays "d".
    TypeChar(Combo, QChar(0x0436));
    EXPECT_EQ(Combo->SearchText(), QStringLiteral("d"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Debrecen"));
    // ü is within the Latin ranges, so after the same pause it starts a new search on its own.
    TypeChar(Combo, QChar(u'ü'));
    EXPECT_EQ(Combo->SearchText(), QStringLiteral("ü"));
}

TEST_F(ComboTest, AnAltLetterIsNoTyping)
{
    Bind(Combo);
    Combo->SetKeyValue(5);
    for (const bool listShown : {false, true}) {
        if (listShown)
            Key(Combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_EQ(Combo->ListVisible(), listShown);
        // As a window system delivers it: the letter's text comes along.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
        QApplication::sendEvent(Combo, &press);
        EXPECT_TRUE(Combo->SearchText().isEmpty()) << listShown;
        EXPECT_TRUE(Combo->DataList()->SearchText().isEmpty()) << listShown;
        // Return then leaves key 5: with the list closed nothing happens, with it open the popup's
        // row is still key 5's row.
        Key(Combo, Qt::Key_Return);
        EXPECT_EQ(Combo->KeyValue(), Variant(5)) << listShown;
    }
}

TEST_F(ComboTest, PastingSearchesForTheWholeText)
{
    Bind(Combo);
    int locates = 0;
    Cities.AfterScroll = [&](TDataSet *) { ++locates; };
    // The whole clipboard text is searched at once, and the search text becomes "debr".
    Clipboard().SetAsText(QStringLiteral("debr"));
    Key(Combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Combo->Text(), QStringLiteral("Debrecen"));
    EXPECT_EQ(Combo->SearchText(), QStringLiteral("debr"));
    // One search for the whole text, then the chosen key's own locate (typing
    // the four letters one by one would move the list eight times).
    EXPECT_EQ(locates, 2);
    Clock.Advance(2001);
    // After the reset pause, a pasted "g" is a new search rather than an addition to "debr".
    Clipboard().SetAsText(QStringLiteral("g"));
    Key(Combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Combo->Text(), QStringLiteral("Győr"));
    // Copying puts the shown text on the clipboard.
    Clipboard().SetAsText(QString());
    // Ctrl+C copies the shown text, here the name of the record the key points to.
    Key(Combo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("Győr"));
}

TEST_F(ComboTest, PastingMoreThanThirtyTwoCharactersSearchesNothing)
{
    Bind(Combo);
    Combo->SetKeyValue(2);
    // 33 characters, one more than the search text may hold.
    Clipboard().SetAsText(QString(33, u's'));
    Key(Combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
    Clock.Advance(500);
    Type(Combo, QStringLiteral("s"));
    // The search text holds 32 characters; neither the overlong paste nor the extra "s" moves the
    // key off 2.
    EXPECT_EQ(Combo->SearchText().size(), 32);
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
}

TEST_F(ComboTest, AllButtonAsksAndSwitchesBothPartners)
{
    Bind(Combo);
    TXDBLookupComboBox *partner = MakeCombo(QStringLiteral("cbPartner"), 60);
    Bind(partner);
    // Linking is symmetric: setting cbCity's partner also makes cbCity the partner's partner.
    Combo->SetLinkedCombo(partner);
    EXPECT_EQ(partner->LinkedCombo(), Combo);
    Combo->SetAllEnabled(true);
    Combo->SetAllText(QStringLiteral("Mind"));
    Combo->SetKeyValue(4);
    EXPECT_EQ(partner->KeyValue(), Variant(4)) << "the partner mirrors the choice";
    bool allow = false;
    Combo->OnAllSelect = [&](QObject *, bool &allowSelect) { allowSelect = allow; };
    // (5, 5) lies on the All button at the left, which only exists with AllEnabled; the click asks
    // OnAllSelect first.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Combo->AllSelected()) << "vetoed";
    EXPECT_EQ(Combo->KeyValue(), Variant(4));
    allow = true;
    // Allowed this time: both combos enter the All state, drop their keys and fire AllSelected
    // once each, and the list stays closed.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Combo->AllSelected());
    EXPECT_TRUE(partner->AllSelected());
    EXPECT_TRUE(Combo->KeyValue().IsNull());
    EXPECT_TRUE(partner->KeyValue().IsNull());
    EXPECT_EQ(AllSelecteds[Combo], 1);
    EXPECT_EQ(AllSelecteds[partner], 1);
    EXPECT_FALSE(Combo->ListVisible());
    // Choosing a record ends the All state on both, one select event each.
    OneSelects.clear();
    Combo->DropDown();
    Key(Combo, Qt::Key_Down);
    // Choosing a record through the popup ends the All state on both combos, with one OneSelect
    // each.
    Key(Combo, Qt::Key_Return);
    EXPECT_FALSE(Combo->AllSelected());
    EXPECT_FALSE(partner->AllSelected());
    EXPECT_EQ(OneSelects[Combo], 1);
    EXPECT_EQ(OneSelects[partner], 1);
}

TEST_F(ComboTest, AllStateClearsTheBoundFieldAndShowsTheAllText)
{
    Bind(Combo);
    AddPerson(1, 3);
    BindData(Combo);
    Combo->SetAllEnabled(true);
    Combo->SetAllText(QStringLiteral("Az összes"));
    // Entering the All state on a bound combo puts People into edit and empties CITY.
    Combo->SetAllSelected(true);
    EXPECT_EQ(People.State(), TDataSetState::dsEdit);
    EXPECT_TRUE(People.FieldByName(QStringLiteral("CITY"))->IsNull());
    EXPECT_TRUE(Combo->KeyValue().IsNull());
    // The grab checks only that painting the All text produces an image.
    const QImage shot = Combo->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(ComboTest, TheAllStateAndTheStarReachABoundPartnerWhoseDatasetIsBrowsing)
{
    // The partner stands on a dataset of its own, browsing: clearing its
    // field puts it into edit, which reads its old key back.
    TMemDataSet visits;
    visits.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftInteger);
    visits.Open();
    visits.Append();
    visits.FieldByName(QStringLiteral("CITY"))->SetValue(7);
    visits.Post();
    TDataSource visitSource;
    visitSource.SetDataSet(&visits);
    struct Case {
        const char *Name;
        bool AllEnabled;
        bool OwnDataEditing;
        std::function<void(TXDBLookupComboBox *)> Act;
    };
    // The keypad modifier marks the keypad star; the main keyboard's star is an ordinary
    // character.
    const auto star = [this](TXDBLookupComboBox *c) { Key(c, Qt::Key_Asterisk, Qt::KeypadModifier); };
    const auto write = [](TXDBLookupComboBox *c) { c->SetAllSelected(true); };
    // Each case names its action, whether the All state is enabled, and whether People is already
    // in edit when it starts.
    const Case cases[] = {
        {"keypad star", true, false, star},
        {"write, both browsing", true, false, write},
        {"write, own data editing", true, true, write},
        {"keypad star without the All state", false, false, star},
    };
    Bind(Combo);
    AddPerson(1, 3);
    BindData(Combo);
    TXDBLookupComboBox *partner = MakeCombo(QStringLiteral("cbPartner"), 60);
    Bind(partner);
    partner->SetDataSource(&visitSource);
    partner->SetDataField(QStringLiteral("CITY"));
    Combo->SetLinkedCombo(partner);
    for (const Case &c : cases) {
        // Every case starts from the same posted values, CITY 3 and 7, outside the All state.
        Combo->SetAllSelected(false);
        Combo->SetAllEnabled(c.AllEnabled);
        partner->SetAllEnabled(c.AllEnabled);
        People.Edit();
        People.FieldByName(QStringLiteral("CITY"))->SetValue(3);
        People.Post();
        visits.Edit();
        visits.FieldByName(QStringLiteral("CITY"))->SetValue(7);
        visits.Post();
        ASSERT_TRUE(Combo->HasKeyValue()) << c.Name;
        ASSERT_EQ(partner->KeyValue(), Variant(7)) << c.Name;
        if (c.OwnDataEditing)
            People.Edit();
        AllSelecteds.clear();
        // Whatever the action, both combos lose their keys and both datasets' CITY fields end up
        // null; AllSelected fires once each only when the All state is enabled.
        c.Act(Combo);
        EXPECT_EQ(Combo->AllSelected(), c.AllEnabled) << c.Name;
        EXPECT_EQ(partner->AllSelected(), c.AllEnabled) << c.Name;
        EXPECT_TRUE(Combo->KeyValue().IsNull()) << c.Name;
        EXPECT_TRUE(partner->KeyValue().IsNull()) << c.Name;
        EXPECT_TRUE(People.FieldByName(QStringLiteral("CITY"))->IsNull()) << c.Name;
        EXPECT_TRUE(visits.FieldByName(QStringLiteral("CITY"))->IsNull()) << c.Name;
        EXPECT_EQ(AllSelecteds[Combo], c.AllEnabled ? 1 : 0) << c.Name;
        EXPECT_EQ(AllSelecteds[partner], c.AllEnabled ? 1 : 0) << c.Name;
        // Cancelling both datasets throws away the edits made by the action, so the next case
        // starts from posted values.
        People.Cancel();
        visits.Cancel();
    }
}

TEST_F(ComboTest, PartnerLinksStaySymmetric)
{
    TXDBLookupComboBox *b = MakeCombo(QStringLiteral("cbB"), 60);
    TXDBLookupComboBox *c = MakeCombo(QStringLiteral("cbC"), 110);
    // Linking a combo to itself raises with this message and leaves it unlinked.
    EXPECT_EQ(tptest::ErrorOf([&] { Combo->SetLinkedCombo(Combo); }), "Saját magát nem választhatod ki!!!!!!!");
    EXPECT_EQ(Combo->LinkedCombo(), nullptr);
    // Clearing a link that does not exist is accepted silently.
    Combo->SetLinkedCombo(nullptr);
    Combo->SetLinkedCombo(b);
    EXPECT_EQ(b->LinkedCombo(), Combo);
    // Re-linking lets the former partner go.
    Combo->SetLinkedCombo(c);
    EXPECT_EQ(c->LinkedCombo(), Combo);
    EXPECT_EQ(b->LinkedCombo(), nullptr);
    // Taking c away from cbCity releases cbCity, since a combo has one partner at a time.
    b->SetLinkedCombo(c);
    EXPECT_EQ(Combo->LinkedCombo(), nullptr);
    EXPECT_EQ(c->LinkedCombo(), b);
    c->SetLinkedCombo(nullptr);
    EXPECT_EQ(b->LinkedCombo(), nullptr);
    b->SetLinkedCombo(c);
    // Deleting a combo releases its partner's link.
    delete c;
    EXPECT_EQ(b->LinkedCombo(), nullptr);
}

TEST_F(ComboTest, KeypadStarClearsOrSelectsAllButNotOnAReadOnlyCombo)
{
    Bind(Combo);
    AddPerson(1, 3);
    BindData(Combo);
    // Read-only: the keypad star neither clears nor enters the All state, and People stays in
    // browse.
    Combo->SetReadOnly(true);
    for (const bool all : {false, true}) {
        Combo->SetAllEnabled(all);
        Key(Combo, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_EQ(People.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Combo->KeyValue(), Variant(3));
        EXPECT_FALSE(Combo->AllSelected());
    }
    Combo->SetAllEnabled(false);
    Combo->SetReadOnly(false);
    // Writable without the All state, the star empties CITY and the key; this puts People into
    // edit, cancelled before the next step.
    Key(Combo, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(People.FieldByName(QStringLiteral("CITY"))->IsNull());
    EXPECT_TRUE(Combo->KeyValue().IsNull());
    People.Cancel();
    Combo->SetAllEnabled(true);
    Key(Combo, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(Combo->AllSelected());
    // The star of the main keyboard is an ordinary character.
    People.Cancel();
    Combo->SetAllSelected(false);
    Combo->SetKeyValue(3);
    // The main keyboard's star does not enter the All state.
    Key(Combo, Qt::Key_Asterisk);
    EXPECT_FALSE(Combo->AllSelected());
}

TEST_F(ComboTest, NullValueKeyEmptiesTheDataField)
{
    Bind(Combo);
    AddPerson(1, 3);
    BindData(Combo);
    // The key combination is stored as one int: modifier bits OR-ed with the key code.
    Combo->SetNullValueKey(static_cast<int>(Qt::ControlModifier) | Qt::Key_Delete);
    // Delete alone is not the configured combination, so the key stays 3.
    Key(Combo, Qt::Key_Delete);
    EXPECT_EQ(Combo->KeyValue(), Variant(3));
    Key(Combo, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(People.FieldByName(QStringLiteral("CITY"))->IsNull());
    EXPECT_TRUE(Combo->KeyValue().IsNull());
}

TEST_F(ComboTest, PaintingErrorsAreShownOnce)
{
    Bind(Combo);
    // The index is set while ListField names one field; with NAME;ZIP, valid indices are 0 and 1,
    // so 2 is past the end and is only met at painting.
    Combo->SetListFieldIndex(2);
    Combo->SetListField(QStringLiteral("NAME;ZIP"));
    tptest::MessageBoxRecorder boxes;
    Combo->grab();
    Combo->grab();
    Settle();
    Combo->grab();
    Settle();
    // Three grabs, one message box: the painting error is reported once.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Érvénytelen \"ListFieldIndex\" property! (Komponens: cbCity)")});

    TDataSource empty;
    // A data source without a dataset gives a second, different message, again through painting.
    Combo->SetListSource(&empty);
    Combo->grab();
    Settle();
    EXPECT_EQ(boxes.Texts().value(1), QStringLiteral("A ListSource.DataSet tulajdonság nincsen beállítva! (cbCity)"));
}

TEST_F(ComboTest, ClosedDatasetsPaintWithoutAnErrorAndAFieldMissingFromAnOpenOneRaises)
{
    Bind(Combo);
    Combo->SetListField(QStringLiteral("NAME;ZIP"));
    Combo->SetListFieldIndex(1);
    TXDBLookupComboBox *bound = MakeCombo(QStringLiteral("cbBound"), 60);
    BindData(bound);
    tptest::MessageBoxRecorder boxes;
    // With both datasets closed, painting neither combo, even the one bound to a data field, shows
    // any message.
    Cities.Close();
    People.Close();
    Combo->grab();
    bound->grab();
    Settle();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Open, the list lacks the named field.
    Cities.Open();
    // With the list open, naming a field it lacks raises at once.
    EXPECT_EQ(tptest::ErrorOf([&] { Combo->SetListField(QStringLiteral("NAME;NOPE")); }), "Field 'cbCity' not found");
    Combo->grab();
    Settle();
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(ComboTest, DisabledComboDrawsNoButtons)
{
    Bind(Combo);
    Combo->SetKeyValue(5);
    Combo->SetAllEnabled(true);
    const QImage enabled = Combo->grab().toImage();
    Combo->setEnabled(false);
    const QImage disabled = Combo->grab().toImage();
    // The sample point is the centre of the rightmost button inside the 2-pixel frame: with width
    // 200 and button width 16, x = 200 - 2 - 8 = 190.
    const int right = Combo->width() - 2 - Combo->ButtonWidth() / 2;
    const int middle = Combo->height() / 2;
    EXPECT_NE(enabled.pixelColor(right, middle), disabled.pixelColor(right, middle));
    // Disabled, that point has the same colour as the text area near the top, so no button is
    // drawn there.
    EXPECT_EQ(disabled.pixelColor(right, middle), disabled.pixelColor(Combo->width() / 2, 3));
}

TEST_F(ComboTest, AFocusedComboFramesItsHighlightedTextDotted)
{
    Bind(Combo);
    Combo->SetKeyValue(5);
    Combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    const QColor highlight = ColorToQColor(clHighlight);
    // The text area stands inside the frame; with the All button it starts after that button.
    const int frame = 2;
    const int textRight = Combo->width() - frame - Combo->ButtonWidth() - 2;
    for (const bool all : {false, true}) {
        Combo->SetAllEnabled(all);
        // The All button shifts the text area one pixel down and one button width plus one to the
        // right.
        const int top = frame + (all ? 1 : 0);
        const int left = frame + (all ? Combo->ButtonWidth() + 1 : 0);
        const QImage shown = Combo->grab().toImage();
        int dots = 0;
        for (int x = left; x <= textRight; ++x)
            dots += shown.pixelColor(x, top) != highlight;
        // A dotted line changes colour every other pixel: over 151 pixels (textRight - left = 150)
        // that gives 75 or 76 non-highlight pixels, i.e. half of 150 or one more.
        EXPECT_GE(dots, (textRight - left) / 2) << "All button " << all;
        EXPECT_LE(dots, (textRight - left) / 2 + 1) << "every other pixel; All button " << all;
        // Just inside the dotted line, the text area is filled with the highlight colour.
        EXPECT_EQ(shown.pixelColor(left + 1, top + 1), highlight) << "the text area inside the dots; All button " << all;
    }
    // With its list shown the combo has no selected look; the popup, which
    // never has the focus, frames the chosen row.
    Combo->DropDown();
    const QImage dropped = Combo->grab().toImage();
    EXPECT_NE(dropped.pixelColor(frame + Combo->ButtonWidth() + 10, frame + 1), highlight);
    TPopupDataListEx *popup = Combo->DataList();
    const QImage list = popup->grab().toImage();
    const int border = popup->GetFrameHeight() / 2;
    // The chosen row's top is the half-frame border plus FindKeyRow whole rows.
    const int rowTop = border + popup->FindKeyRow() * popup->GetRowHeight();
    // The row ends before the scroll bar, so only the row's own pixels are counted.
    const int rowRight = popup->width() - border - popup->ScrollBar()->width() - 1;
    int dots = 0;
    for (int x = border; x <= rowRight; ++x)
        dots += list.pixelColor(x, rowTop) != highlight;
    EXPECT_GE(dots, (rowRight - border) / 2) << "the popup's chosen row";
}

TEST_F(ComboTest, AllTextIsTranslatedByItsClassRow)
{
    Combo->SetAllText(QStringLiteral("Az összes ablak"));
    TQLTranslate transl;
    TTranslAct *act = nullptr;
    // The translator is looked up by the combo's meta-object and carries the class row name
    // TXDBLookupComboBox.
    ASSERT_TRUE(transl.Translators().Find(Combo->metaObject(), act));
    EXPECT_EQ(act->TranslClass(), QStringLiteral("TXDBLookupComboBox"));
    TStringList lines;
    // A line keyed by the component name cbCity gives the All text its replacement.
    lines.SetText(QStringLiteral("cbCity=All windows"));
    transl.SetList(lines);
    act->Translate()(Combo);
    EXPECT_EQ(Combo->AllText(), QStringLiteral("All windows"));
    // No platform row takes the lookup list: the family stands apart from the
    // platform's lookup combo and list controls.
    TDBLookupListBoxEx list;
    // No translator is registered for the lookup list box.
    EXPECT_FALSE(transl.Translators().Find(list.metaObject(), act));
    EXPECT_TRUE(InheritsClass(Combo, QStringLiteral("TDBLookupControlEx")));
    EXPECT_TRUE(InheritsClass(Combo, QStringLiteral("TCustomControl")));
    EXPECT_FALSE(InheritsClass(Combo, QStringLiteral("TDBLookupComboBox")));
    EXPECT_FALSE(Combo->inherits("QComboBox"));
}

TEST_F(ComboTest, ListFromAnEmbeddedDatabase)
{
    tptest::EmbeddedDatabase db;
    db.Exec(QStringLiteral("create table VAROS (ID integer not null primary key, NEV varchar(30))"));
    db.Exec(QStringLiteral("insert into VAROS values (1, 'Miskolc')"));
    db.Exec(QStringLiteral("insert into VAROS values (2, 'Nyíregyháza')"));
    db.Exec(QStringLiteral("insert into VAROS values (3, 'Mosonmagyaróvár')"));
    TIBQuery query;
    query.SetDatabase(&db.Db());
    query.SetTransaction(&db.Tr());
    // Ordered by name, the rows are Miskolc, Mosonmagyaróvár and Nyíregyháza, so ID 3 is in the
    // middle.
    query.SetSQL(QStringLiteral("select ID, NEV from VAROS order by NEV"));
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    Combo->SetListSource(&source);
    Combo->SetKeyField(QStringLiteral("ID"));
    Combo->SetListField(QStringLiteral("NEV"));
    AddPerson(1, Variant::Null());
    BindData(Combo);
    // "m" finds Miskolc, "mo" moves on to Mosonmagyaróvár; choosing it writes ID 3 into the
    // person's CITY, which started null.
    Type(Combo, QStringLiteral("mo"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Mosonmagyaróvár"));
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 3);
    People.Post();
    Combo->DropDown();
    EXPECT_EQ(Combo->DataList()->RowCount(), 3);
    // Row 1, counting from 0, because the query's name order puts key 3 second.
    EXPECT_EQ(Combo->DataList()->FindKeyRow(), 1);
    Combo->CloseUp(false);
}

} // namespace
