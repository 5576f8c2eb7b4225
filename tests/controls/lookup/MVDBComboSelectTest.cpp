/*
 * Checks a combo select that shows one record of a list dataset in a read-only edit and takes that
 * record's DataField value as its choice. It can drop down a grid of the listed fields and offers
 * an optional all-records button. SetUp places an unbound combo listing NAME and ZIP at widths 100
 * and 40. Bind attaches the city source later and resets Changes, so each test counts only its own
 * changes. Type sends each character straight to the inner edit as a press and release pair.
 * Type-ahead timing follows the fixture's Clock, which the tests advance to end one search and
 * start the next.
 */
#include "controls/support/LookupFixture.h"

#include "tallyport/controls/lookup/DBLookupControlEx.h"
#include "tallyport/controls/lookup/MVDBComboSelect.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "support/EmbeddedDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A combo select on the fixture's form choosing a city (ID) by its NAME,
// with the ZIP beside it in the drop-down list.
class ComboSelectTest : public tptest::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        FillCities(tptest::DefaultCities());
        Combo = new TMVDBComboSelect(&Form);
        Combo->setObjectName(QStringLiteral("varos"));
        Combo->move(20, 60);
        Combo->resize(160, Combo->height());
        // Widths are set before the field list; the list field pairs its names with them in order.
        Combo->SetListFieldWidth(QStringLiteral("100;40"));
        Combo->SetListField(QStringLiteral("NAME;ZIP"));
        Combo->SetDataField(QStringLiteral("ID"));
        Combo->OnChange = [this](QObject *) { ++Changes; };
        Combo->show();
        Other = new QLineEdit(&Form);
        Other->setGeometry(250, 10, 100, 20);
        Other->show();
    }
    void TearDown() override
    {
        // The handlers of a test may use its locals; the form goes later.
        if (Combo) {
            Combo->OnKeyDown = nullptr;
            Combo->OnKeyPress = nullptr;
            Combo->OnBeforeListDown = nullptr;
        }
        LookupFixture::TearDown();
    }
    void Bind()
    {
        // Binding already fires changes, because the combo takes the current record at once.
        Combo->SetDataSource(&CitySource);
        Changes = 0;
    }
    // Each character as a key of its own (the key code of its capital).
    void Type(const QString &text)
    {
        for (const QChar c : text) {
            const int key = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Combo->Edit(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Combo->Edit(), &release);
        }
    }
    QString City() const { return Cities.FieldByName(QStringLiteral("NAME"))->AsString(); }
    // Grids the combo opens are children of the form, so counting them shows whether closed grids
    // were destroyed.
    QList<TNewGrid *> GridsOnForm() const { return Form.findChildren<TNewGrid *>(); }
    // A click on a data row of the open grid.
    void ClickGridRow(int row)
    {
        TNewGrid *grid = Combo->Grid();
        // Mouse events on an item view go to its viewport; the click lands in the middle of the
        // row's first cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->Model().index(row, 0)).center());
    }

    TMVDBComboSelect *Combo = nullptr;
    QLineEdit *Other = nullptr;
    int Changes = 0;
};

// The pixel size whose line is as high as the design font's, when the font has one.
int DesignPixelSize(QFont &font)
{
    // Tries pixel sizes 8 to 16 and returns the first one whose line height equals the design line
    // height, or 0 when none does.
    for (int size = 8; size <= 16; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() == static_cast<int>(TDesignScale::DesignLineHeight))
            return size;
    }
    return 0;
}

} // namespace

TEST_F(ComboSelectTest, NewComboHasTheDesignsShapeScaledToItsFont)
{
    TMVDBComboSelect combo(&Form);
    combo.show();
    const TDesignScale scale(combo.font());
    // A new combo is 21 by 75 design pixels scaled to its font, with a 17-pixel drop button as
    // high as the control.
    EXPECT_EQ(combo.height(), scale.Height(21));
    EXPECT_EQ(combo.width(), scale.Width(75));
    EXPECT_EQ(combo.ListaIrany(), TListaIrany::liLe);
    EXPECT_EQ(combo.DropDownHeight(), 128);
    EXPECT_EQ(combo.DropDownWidth(), 0);
    EXPECT_FALSE(combo.AllSelect());
    EXPECT_TRUE(combo.AllSelectButton()->isHidden());
    EXPECT_TRUE(combo.Edit()->isReadOnly());
    EXPECT_EQ(combo.DataValue(), "");
    EXPECT_EQ(combo.Grid(), nullptr);
    EXPECT_TRUE(combo.TabStop());
    // Switching off the tab stop removes tab focus from the inner edit.
    combo.SetTabStop(false);
    EXPECT_FALSE(combo.Edit()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(combo.PushButton()->width(), scale.Width(17));
    EXPECT_EQ(combo.PushButton()->height(), combo.height());

    // The height stays; the width keeps room for both buttons and some text.
    combo.resize(300, 60);
    EXPECT_EQ(combo.height(), scale.Height(21));
    EXPECT_EQ(combo.PushButton()->x(), 300 - combo.PushButton()->width());
    EXPECT_EQ(combo.Edit()->geometry(), QRect(0, 0, 300 - combo.PushButton()->width() + 1, combo.height()));
    // A 5-pixel width grows to two buttons plus 20 design pixels of text room.
    combo.resize(5, 21);
    EXPECT_EQ(combo.width(), 2 * scale.Width(17) + scale.Width(20));

    QFont font = combo.font();
    // With a font that matches the design line height the scale is 1, so the height is exactly 21;
    // without such a font the check is skipped.
    if (DesignPixelSize(font) > 0) {
        combo.SetFont(font);
        EXPECT_EQ(combo.height(), 21);
        EXPECT_EQ(combo.PushButton()->height(), 21);
    }
}

TEST_F(ComboSelectTest, DropDownHeightIsWholeRowsAndAFrame)
{
    // Both 10 and 50 come back as 52, the least height kept. Larger values move up or down to a
    // nearby row-and-frame size, as the table shows.
    for (const auto &[given, kept] : {std::pair{10, 52}, std::pair{50, 52}, std::pair{67, 68}, std::pair{100, 100},
                                      std::pair{128, 132}, std::pair{300, 292}}) {
        Combo->SetDropDownHeight(given);
        EXPECT_EQ(Combo->DropDownHeight(), kept) << given;
    }
}

TEST_F(ComboSelectTest, ListFieldPairsTheNamesWithTheWidths)
{
    // Each listed field becomes a NAME=width line.
    EXPECT_EQ(Combo->ShowFields().Text(), "NAME=100\r\nZIP=40\r\n");
    // A trailing semicolon adds no empty entry, and a field with no width gets an empty value.
    Combo->SetListField(QStringLiteral("NAME;ZIP;ID;"));
    EXPECT_EQ(Combo->ShowFields().Text(), "NAME=100\r\nZIP=40\r\nID=\r\n");
    // Widths set later count once the layout is loaded.
    Combo->SetListFieldWidth(QStringLiteral("80;30;20"));
    EXPECT_EQ(Combo->ShowFields().Text(), "NAME=100\r\nZIP=40\r\nID=\r\n");
    Combo->Loaded();
    EXPECT_EQ(Combo->ShowFields().Text(), "NAME=80\r\nZIP=30\r\nID=20\r\n");
}

TEST_F(ComboSelectTest, TheListsCurrentRecordIsTheChoice)
{
    // Binding takes the dataset's current record, which is the first: Aba with ID 1.
    Combo->SetDataSource(&CitySource);
    EXPECT_EQ(Combo->Text(), "Aba");
    EXPECT_EQ(Combo->DataValue(), "1");
    EXPECT_GE(Changes, 1);
    Changes = 0;
    // Moving the dataset moves the choice with it and fires OnChange once.
    Cities.SetRecNo(4);
    EXPECT_EQ(Combo->Text(), "Cegléd");
    EXPECT_EQ(Combo->DataValue(), "4");
    EXPECT_EQ(Combo->Value(), 4);
    EXPECT_FALSE(Combo->NoValue());
    EXPECT_EQ(Changes, 1);
    // Without a value field nothing is taken.
    Combo->SetDataField(QStringLiteral("NOPE"));
    Changes = 0;
    Cities.Next();
    EXPECT_EQ(Combo->Text(), "Cegléd");
    EXPECT_EQ(Changes, 0);
}

TEST_F(ComboSelectTest, DataValueMovesTheListOrIsKeptAsItCame)
{
    Bind();
    // A value found in the list moves the dataset to its record, 8, and shows that record.
    Combo->SetDataValue(QStringLiteral("8"));
    EXPECT_EQ(Cities.RecNo(), 8);
    EXPECT_EQ(Combo->Text(), "Pécs");
    EXPECT_EQ(Combo->DataValue(), "8");
    EXPECT_EQ(Changes, 1);

    struct Case {
        const char *value;
        int number;
        bool noValue;
    };
    // A value that is not found is kept as given, while the shown record stays Pécs. "99" still
    // reads as the number 99, but "abc" reads as 0 and sets NoValue; the Value property agrees.
    for (const Case c : {Case{"99", 99, false}, Case{"abc", 0, true}}) {
        Combo->SetDataValue(QString::fromLatin1(c.value));
        EXPECT_EQ(Combo->DataValue(), c.value);
        EXPECT_EQ(Combo->Text(), "Pécs");
        EXPECT_EQ(Cities.RecNo(), 8);
        EXPECT_EQ(Combo->Value(), c.number);
        EXPECT_EQ(Combo->NoValue(), c.noValue);
        EXPECT_EQ(Combo->property("Value").toInt(), c.number);
    }
    // An empty value changes nothing.
    Combo->SetDataValue(QString());
    EXPECT_EQ(Combo->DataValue(), "abc");
    // A closed list keeps the value.
    Cities.Close();
    // With the dataset closed, the value is still stored.
    Combo->SetDataValue(QStringLiteral("3"));
    EXPECT_EQ(Combo->DataValue(), "3");
}

TEST_F(ComboSelectTest, AllRecordsAreChosenOnlyWithTheAllSelectButton)
{
    Bind();
    Combo->SetAllSelectText(QStringLiteral("Mind"));
    // Without AllSelect, asking for all records is ignored: no flag, no text change and no
    // OnChange.
    Combo->SetAllSelected(true);
    EXPECT_FALSE(Combo->AllSelected());
    EXPECT_EQ(Combo->Text(), "Aba");
    EXPECT_EQ(Changes, 0);

    Combo->SetAllSelect(true);
    const int button = Combo->AllSelectButton()->width();
    EXPECT_FALSE(Combo->AllSelectButton()->isHidden());
    // The all button sits on the left. The edit starts 2 pixels into it and ends one pixel into
    // the drop button, hence the +3 in its width.
    EXPECT_EQ(Combo->Edit()->geometry(),
              QRect(button - 2, 0, Combo->width() - button - Combo->PushButton()->width() + 3, Combo->height()));
    // A click on the button selects all, shows AllSelectText and fires OnChange once; later
    // changes of the text show at once.
    QTest::mouseClick(Combo->AllSelectButton(), Qt::LeftButton);
    EXPECT_TRUE(Combo->AllSelected());
    EXPECT_EQ(Combo->Text(), "Mind");
    EXPECT_EQ(Changes, 1);
    Combo->SetAllSelectText(QStringLiteral("Összes"));
    EXPECT_EQ(Combo->Text(), "Összes");
    // The list moving does not end the choice of all.
    Cities.SetRecNo(3);
    EXPECT_EQ(Combo->Text(), "Összes");
    EXPECT_EQ(Changes, 1);

    // Clearing the flag through the property shows the dataset's current record, Bük with ID 3.
    Combo->setProperty("AllSelected", false);
    EXPECT_EQ(Combo->Text(), "Bük");
    EXPECT_EQ(Combo->DataValue(), "3");
    Combo->SetAllSelected(true);
    // Switching AllSelect off also clears AllSelected, hides the button and gives the edit its
    // full width again.
    Combo->SetAllSelect(false);
    EXPECT_FALSE(Combo->AllSelected());
    EXPECT_TRUE(Combo->AllSelectButton()->isHidden());
    EXPECT_EQ(Combo->Text(), "Bük");
    EXPECT_EQ(Combo->Edit()->geometry(), QRect(0, 0, Combo->width() - Combo->PushButton()->width() + 1, Combo->height()));
}

TEST_F(ComboSelectTest, KeysStepThroughTheList)
{
    Bind();
    Combo->SetAllSelect(true);
    Combo->SetAllSelected(true);
    Combo->SetFocus();
    EXPECT_TRUE(Combo->Focused());
    // From all records Down goes on to the next record.
    QTest::keyClick(Combo->Edit(), Qt::Key_Down);
    EXPECT_FALSE(Combo->AllSelected());
    EXPECT_EQ(Combo->Text(), "Baja");
    EXPECT_EQ(Combo->DataValue(), "2");
    QTest::keyClick(Combo->Edit(), Qt::Key_End);
    EXPECT_EQ(Combo->Text(), "Szeged");
    QTest::keyClick(Combo->Edit(), Qt::Key_Up);
    EXPECT_EQ(Combo->Text(), "Sopron");
    QTest::keyClick(Combo->Edit(), Qt::Key_Home);
    EXPECT_EQ(Combo->Text(), "Aba");
    QTest::keyClick(Combo->Edit(), Qt::Key_Up);
    EXPECT_EQ(Combo->Text(), "Aba");
    // With a shift key the keys do not step.
    QTest::keyClick(Combo->Edit(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Combo->Text(), "Aba");

    QList<int> downs;
    // The handler gets the key by reference. Down, which the combo steps on, arrives as 0, while
    // Delete arrives unchanged.
    Combo->OnKeyDown = [&](QObject *, int &key, Qt::KeyboardModifiers) { downs << key; };
    QTest::keyClick(Combo->Edit(), Qt::Key_Down);
    QTest::keyClick(Combo->Edit(), Qt::Key_Delete);
    EXPECT_EQ(downs, (QList<int>{0, Qt::Key_Delete}));
}

TEST_F(ComboSelectTest, TypeAheadSearchesTheFirstListedTextField)
{
    Bind();
    QList<QChar> pressed;
    Combo->OnKeyPress = [&](QObject *, QChar &key) { pressed << key; };
    Combo->SetFocus();
    // The search text grows and ignores case: s finds Sopron, and sz then finds Szeged.
    Type(QStringLiteral("s"));
    EXPECT_EQ(Combo->Text(), "Sopron");
    Type(QStringLiteral("Z"));
    EXPECT_EQ(Combo->Text(), "Szeged");
    // A text nothing starts with leaves the record.
    Type(QStringLiteral("x"));
    EXPECT_EQ(Combo->Text(), "Szeged");
    // After 2001 ms a new search starts with b. After exactly 2000 ms the ü still extends it to
    // bü, which finds Bük.
    Clock.Advance(2001);
    Type(QStringLiteral("b"));
    EXPECT_EQ(Combo->Text(), "Baja");
    Clock.Advance(2000);
    Type(QStringLiteral("ü"));
    EXPECT_EQ(Combo->Text(), "Bük");
    // Backspace starts the search over, so d alone finds Debrecen; Delete below does the same for
    // e.
    QTest::keyClick(Combo->Edit(), Qt::Key_Backspace);
    Type(QStringLiteral("d"));
    EXPECT_EQ(Combo->Text(), "Debrecen");
    QTest::keyClick(Combo->Edit(), Qt::Key_Delete);
    Type(QStringLiteral("e"));
    EXPECT_EQ(Combo->Text(), "Eger");
    // The key press handler was called eight times during this test.
    EXPECT_EQ(pressed.size(), 8);
}

TEST_F(ComboSelectTest, TheSearchTextHoldsAtMost32Characters)
{
    TMemDataSet names;
    names.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    names.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 40);
    names.Open();
    const QString a32(32, QLatin1Char('a'));
    int id = 0;
    // Records: 32 a's plus x, 32 a's plus a, and b. The dataset starts on the last one.
    for (const QString &name : {a32 + QLatin1Char('x'), a32 + QLatin1Char('a'), QStringLiteral("b")}) {
        names.Append();
        names.FieldByName(QStringLiteral("ID"))->SetAsInteger(++id);
        names.FieldByName(QStringLiteral("NAME"))->SetAsString(name);
        names.Post();
    }
    names.Last();
    TDataSource source;
    source.SetDataSet(&names);
    Combo->SetListField(QStringLiteral("NAME"));
    Combo->SetDataSource(&source);
    Combo->SetFocus();
    // Thirty-two a's first match record 1.
    Type(a32);
    EXPECT_EQ(names.RecNo(), 1);
    // The 33rd character is not taken: the text would have found the second record.
    Type(QStringLiteral("a"));
    EXPECT_EQ(names.RecNo(), 1);
    Clock.Advance(2001);
    Type(QStringLiteral("b"));
    EXPECT_EQ(names.RecNo(), 3);
    // Detaches the combo before the local source and dataset go, because the combo lives on with
    // the form.
    Combo->SetDataSource(nullptr);
}

TEST_F(ComboSelectTest, TypeAheadTakesOnlyDigitsOnAnIntegerList)
{
    QStringList names;
    for (int i = 1; i <= 15; ++i)
        names << QStringLiteral("Város %1").arg(i);
    Cities.Close();
    FillCities(names);
    // The first listed field is the integer ID, so typing searches IDs and the edit shows the ID.
    Combo->SetListField(QStringLiteral("ID;NAME"));
    Bind();
    Combo->SetFocus();
    // "12" finds ID 12, and after 2500 ms "3" starts over and finds ID 3.
    Type(QStringLiteral("12"));
    EXPECT_EQ(Combo->DataValue(), "12");
    EXPECT_EQ(Combo->Text(), "12");
    Clock.Advance(2500);
    Type(QStringLiteral("3"));
    EXPECT_EQ(Combo->DataValue(), "3");
    // A letter is no part of the search: 1 then 4 finds 14.
    Clock.Advance(2500);
    // The a is dropped, so the search text is 14.
    Type(QStringLiteral("1a4"));
    EXPECT_EQ(Combo->DataValue(), "14");

    // A first listed field that the dataset fills itself is not searched.
    Combo->SetListField(QStringLiteral("NAME"));
    // With NAME marked as internally calculated, the v is ignored and the choice stays 14.
    Cities.FieldByName(QStringLiteral("NAME"))->SetFieldKind(TFieldKind::fkInternalCalc);
    Clock.Advance(2500);
    Type(QStringLiteral("v"));
    EXPECT_EQ(Combo->DataValue(), "14");
    Cities.FieldByName(QStringLiteral("NAME"))->SetFieldKind(TFieldKind::fkData);
    // The ignored v was never added, so this v alone finds the first "Város" record, ID 1.
    Type(QStringLiteral("v"));
    EXPECT_EQ(Combo->DataValue(), "1");
}

TEST_F(ComboSelectTest, TheGridDropsBelowOrAboveWithTheListedColumns)
{
    Bind();
    Cities.SetRecNo(2);
    int before = 0;
    Combo->OnBeforeListDown = [&](QObject *) { ++before; };
    // The button click fires OnBeforeListDown once, and the grid opens on the form itself, focused
    // and one pixel below the combo.
    QTest::mouseClick(Combo->PushButton(), Qt::LeftButton);
    TNewGrid *grid = Combo->Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(grid->parentWidget(), &Form);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->y(), Combo->y() + Combo->height() + 1);
    EXPECT_EQ(grid->x(), Combo->x());
    EXPECT_FALSE(grid->Titles());
    EXPECT_FALSE(grid->Indicator());
    EXPECT_TRUE(grid->ReadOnly());
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Columns(0)->FieldName(), "NAME");
    const TDesignScale scale(Combo->font());
    // Column widths are the listed design widths scaled to the combo's font; the grid is at least
    // as wide as their sum and as the combo.
    EXPECT_EQ(grid->Columns(0)->Width(), scale.Width(100));
    EXPECT_EQ(grid->Columns(1)->Width(), scale.Width(40));
    EXPECT_GE(grid->width(), scale.Width(140));
    EXPECT_GE(grid->width(), Combo->width());
    // 128 design pixels hold seven whole rows.
    EXPECT_EQ(grid->height(), 7 * grid->DefaultRowHeight() + 2 * grid->frameWidth());
    // Rows count from 0, so record 2 is row 1.
    EXPECT_EQ(grid->CurrentRow(), 1);
    tptest::SaveScreenshot(&Form, QStringLiteral("MVDBComboSelect_open.png"));
    // The button's second click chooses the grid's record.
    QTest::mouseClick(Combo->PushButton(), Qt::LeftButton);
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_EQ(before, 2);

    // Up: above the control; a set width wins; a listed field without a width fills the control.
    Combo->SetListaIrany(TListaIrany::liFel);
    Combo->SetListField(QStringLiteral("NAME"));
    Combo->SetDropDownHeight(60);
    Combo->OpenDropDown();
    grid = Combo->Grid();
    ASSERT_NE(grid, nullptr);
    // Makes sure there is room above the combo on the screen before the upward placement is
    // checked.
    ASSERT_GT(Combo->mapToGlobal(QPoint()).y(), grid->height());
    // Opening upwards puts the grid's bottom on the combo's top edge.
    EXPECT_EQ(grid->y() + grid->height(), Combo->y());
    // A single field without a width fills the combo's width, and its column stays a little
    // narrower than the grid.
    EXPECT_EQ(grid->width(), Combo->width());
    EXPECT_LT(grid->Columns(0)->Width(), Combo->width());
    Combo->CloseDropDown();
    // A set drop-down width is in design pixels and overrides the combo's width.
    Combo->SetDropDownWidth(300);
    Combo->OpenDropDown();
    EXPECT_EQ(Combo->Grid()->width(), scale.Width(300));
}

TEST_F(ComboSelectTest, ChoosingInTheGridTakesTheRecordAndCloses)
{
    Bind();
    Combo->SetFocus();
    // Alt+Down opens the grid and moves the focus into it.
    QTest::keyClick(Combo->Edit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(Combo->Grid(), nullptr);
    EXPECT_FALSE(Combo->Focused());
    // Browsing in the grid changes nothing yet.
    QTest::keyClick(Combo->Grid(), Qt::Key_Down);
    EXPECT_EQ(Cities.RecNo(), 2);
    EXPECT_EQ(Combo->Text(), "Aba");
    EXPECT_EQ(Changes, 0);
    // Return takes Baja, fires OnChange once, closes the grid and gives the focus back to the
    // combo.
    QTest::keyClick(Combo->Grid(), Qt::Key_Return);
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_EQ(Combo->Text(), "Baja");
    EXPECT_EQ(Combo->DataValue(), "2");
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Combo->Focused());

    // A click on a row chooses it; Space chooses; Shift+Space does not.
    Combo->OpenDropDown();
    // Row 4 is the fifth record, Debrecen.
    ClickGridRow(4);
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_EQ(Combo->Text(), "Debrecen");
    Combo->OpenDropDown();
    // Shift+Space leaves the grid open. Up from Debrecen reaches Cegléd, and Space takes it, for
    // the third change in this test.
    QTest::keyClick(Combo->Grid(), Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_NE(Combo->Grid(), nullptr);
    QTest::keyClick(Combo->Grid(), Qt::Key_Up);
    QTest::keyClick(Combo->Grid(), Qt::Key_Space);
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_EQ(Combo->Text(), "Cegléd");
    EXPECT_EQ(Changes, 3);
    // The closed grids are gone from the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GridsOnForm().isEmpty());
}

TEST_F(ComboSelectTest, LeavingTheGridWithoutAChoiceReturnsTheListToTheChosenRecord)
{
    Bind();
    Cities.SetRecNo(2);
    Changes = 0;
    Combo->OpenDropDown();
    // Two Downs move the dataset from record 2 to record 4.
    QTest::keyClick(Combo->Grid(), Qt::Key_Down);
    QTest::keyClick(Combo->Grid(), Qt::Key_Down);
    EXPECT_EQ(Cities.RecNo(), 4);
    // Moving the focus away closes the grid without a choice. The dataset returns to record 2 and
    // no change fires.
    Other->setFocus();
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_EQ(Cities.RecNo(), 2);
    EXPECT_EQ(Combo->Text(), "Baja");
    EXPECT_EQ(Combo->DataValue(), "2");
    EXPECT_EQ(Changes, 0);
    // The list follows the dataset again.
    Cities.Next();
    EXPECT_EQ(Combo->Text(), "Bük");
}

TEST_F(ComboSelectTest, AnOpenGridGoesWithTheCombo)
{
    Bind();
    Combo->OpenDropDown();
    QPointer<TNewGrid> grid = Combo->Grid();
    ASSERT_FALSE(grid.isNull());
    // Deleting the combo also deletes its open grid, so no grid is left on the form.
    delete Combo;
    Combo = nullptr;
    EXPECT_TRUE(grid.isNull());
    EXPECT_TRUE(GridsOnForm().isEmpty());
    // The list moves on without anybody answering.
    Cities.Next();
    EXPECT_EQ(City(), "Baja");
}

TEST_F(ComboSelectTest, AListedFieldTheListLacksLeavesNoGrid)
{
    Bind();
    tptest::MessageBoxRecorder boxes;
    Combo->SetListField(QStringLiteral("NAME;NOPE"));
    // Opening with an unknown listed field raises one message naming that field and leaves no grid
    // behind.
    QTest::mouseClick(Combo->PushButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("NOPE"))) << boxes.Texts().front().toStdString();
    EXPECT_EQ(Combo->Grid(), nullptr);
    EXPECT_TRUE(GridsOnForm().isEmpty());
    // With a valid field list the same click opens exactly one grid.
    Combo->SetListField(QStringLiteral("NAME"));
    QTest::mouseClick(Combo->PushButton(), Qt::LeftButton);
    EXPECT_NE(Combo->Grid(), nullptr);
    EXPECT_EQ(GridsOnForm().size(), 1);
}

TEST_F(ComboSelectTest, ChoosingAllClosesTheGrid)
{
    Bind();
    Combo->SetAllSelect(true);
    Combo->OpenDropDown();
    // Choosing all while the grid is open also closes the grid.
    QTest::mouseClick(Combo->AllSelectButton(), Qt::LeftButton);
    EXPECT_TRUE(Combo->AllSelected());
    EXPECT_EQ(Combo->Grid(), nullptr);
    // Dropping down ends the choice of all.
    Combo->OpenDropDown();
    EXPECT_FALSE(Combo->AllSelected());
    EXPECT_EQ(Combo->Text(), "Aba");
}

TEST_F(ComboSelectTest, ButtonsLookPressedWhileHeldDown)
{
    const QImage up = QImage::fromData(ResourceData(QStringLiteral("DropUp")));
    const QImage down = QImage::fromData(ResourceData(QStringLiteral("DropDown")));
    const QImage allUp = QImage::fromData(ResourceData(QStringLiteral("CS_DROPUP")));
    const QImage allDown = QImage::fromData(ResourceData(QStringLiteral("CS_DROPDOWN")));
    for (const QImage &picture : {up, down, allUp, allDown}) {
        ASSERT_FALSE(picture.isNull());
        // Each of the four button images is 17 by 21 pixels.
        EXPECT_EQ(picture.size(), QSize(17, 21));
    }
    EXPECT_NE(up, down);
    EXPECT_EQ(Combo->PushButton()->Picture(), up);
    // While pressed, the drop button shows its down image; on release it goes back to the up
    // image.
    QTest::mousePress(Combo->PushButton(), Qt::LeftButton);
    EXPECT_EQ(Combo->PushButton()->Picture(), down);
    // Releasing at (-20, -20), outside the button, is no click, so no grid opens.
    QTest::mouseRelease(Combo->PushButton(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(Combo->PushButton()->Picture(), up);
    // Released away from the button, it was no click.
    EXPECT_EQ(Combo->Grid(), nullptr);
    Combo->SetAllSelect(true);
    EXPECT_EQ(Combo->AllSelectButton()->Picture(), allUp);
    QTest::mousePress(Combo->AllSelectButton(), Qt::LeftButton);
    EXPECT_EQ(Combo->AllSelectButton()->Picture(), allDown);
    QTest::mouseRelease(Combo->AllSelectButton(), Qt::LeftButton);
    EXPECT_EQ(Combo->AllSelectButton()->Picture(), allUp);
}

TEST_F(ComboSelectTest, ColouringTheControlColoursTheEdit)
{
    // 0x0000FF is red in the 0x00BBGGRR order; the colour reaches the inner edit's base palette.
    // 0x00FF00 below is green, its text colour.
    SetWidgetColor(Combo, 0x0000FF);
    EXPECT_EQ(Combo->Color(), 0x0000FF);
    EXPECT_EQ(WidgetColor(Combo), 0x0000FF);
    EXPECT_EQ(Combo->Edit()->palette().color(QPalette::Base), QColor(Qt::red));
    SetWidgetFontColor(Combo, 0x00FF00);
    EXPECT_EQ(Combo->Edit()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::green));
}

TEST_F(ComboSelectTest, TheTranslatorTranslatesTheAllText)
{
    TForm form;
    auto *combo = new TMVDBComboSelect(&form);
    combo->SetOwner(&form);
    combo->setObjectName(QStringLiteral("varos"));
    combo->SetAllSelect(true);
    combo->SetAllSelectText(QStringLiteral("Mind"));
    combo->SetAllSelected(true);
    TQLTranslate transl;
    TStringList texts;
    // The entry keyed by the upper-cased object name replaces AllSelectText, and the shown text
    // too, since all is selected.
    texts.SetText(QStringLiteral("VAROS=All"));
    transl.SetList(texts);
    transl.GetLabel(&form);
    EXPECT_EQ(combo->AllSelectText(), "All");
    EXPECT_EQ(combo->Text(), "All");
}

TEST_F(ComboSelectTest, ShownWithAndWithoutTheAllSelectButton)
{
    Bind();
    // Record 7 is Győr, shown by the first combo, while the second one shows its all text.
    Cities.SetRecNo(7);
    auto *all = new TMVDBComboSelect(&Form);
    all->setGeometry(20, 100, 160, all->height());
    all->SetAllSelect(true);
    all->SetAllSelectText(QStringLiteral("Összes város"));
    all->SetAllSelected(true);
    all->show();
    QCoreApplication::processEvents();
    tptest::SaveScreenshot(&Form, QStringLiteral("MVDBComboSelect.png"));
    EXPECT_EQ(Combo->Text(), "Győr");
    EXPECT_EQ(all->Text(), "Összes város");
}

TEST_F(ComboSelectTest, ChoosesFromAnEmbeddedDatabase)
{
    tptest::EmbeddedDatabase db;
    db.Exec(QStringLiteral("create table PENZNEM (PNMKOD integer not null primary key, PNMNEV varchar(30))"));
    db.Exec(QStringLiteral("insert into PENZNEM values (1, 'Forint')"));
    db.Exec(QStringLiteral("insert into PENZNEM values (2, 'Euró')"));
    db.Exec(QStringLiteral("insert into PENZNEM values (3, 'Font')"));
    TIBQuery query;
    query.SetDatabase(&db.Db());
    query.SetTransaction(&db.Tr());
    // Ordered by name the rows are Euró, Font, Forint, so the first row, Euró, is chosen on
    // binding.
    query.SetSQL(QStringLiteral("select PNMKOD, PNMNEV from PENZNEM order by PNMNEV"));
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    Combo->SetListField(QStringLiteral("PNMNEV"));
    Combo->SetDataField(QStringLiteral("PNMKOD"));
    Combo->SetDataSource(&source);
    EXPECT_EQ(Combo->Text(), "Euró");
    Combo->SetFocus();
    // "fo" finds Font, the first name in this order that starts with it, whose key is 3.
    Type(QStringLiteral("fo"));
    EXPECT_EQ(Combo->Text(), "Font");
    EXPECT_EQ(Combo->Value(), 3);
    Combo->SetDataValue(QStringLiteral("1"));
    EXPECT_EQ(Combo->Text(), "Forint");
    Combo->OpenDropDown();
    // Row 0 of the grid is Euró, whose key is 2.
    ClickGridRow(0);
    EXPECT_EQ(Combo->DataValue(), "2");
    // Detaches before the local source and query are destroyed.
    Combo->SetDataSource(nullptr);
}
