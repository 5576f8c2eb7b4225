#include "tallyport/controls/grids/MVDBCheckListBox.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Form.h"
#include "support/EmbeddedDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A shown check list over a memory table of guests (ID, NAME, CITY), keyed
// by ID, listing NAME and CITY after the check column.
class CheckListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Mem.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Mem.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 20);
        Source.SetDataSet(&Mem);
        List = new TMVDBCheckListBox(&Form);
        List->AddColumn(QStringLiteral("NAME")).SetWidth(120);
        List->AddColumn(QStringLiteral("CITY")).SetWidth(100);
        List->SetKeyField(QStringLiteral("ID"));
        List->SetDataSource(&Source);
        List->OnChange = [this](QObject *, bool old) { Olds << old; };
        List->setGeometry(0, 0, 300, 200);
        Other = new QWidget(&Form);
        Other->setFocusPolicy(Qt::StrongFocus);
        Other->setGeometry(0, 210, 50, 20);
        Form.resize(320, 240);
        Form.show();
        QApplication::setActiveWindow(&Form);
    }

    void TearDown() override
    {
        // The handlers of a test may use its locals; the form goes later.
        List->OnClick = nullptr;
        List->OnDblClick = nullptr;
    }

    void Add(int id, const QString &name, const QString &city)
    {
        Mem.Append();
        Mem.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(name);
        Mem.FieldByName(QStringLiteral("CITY"))->SetAsString(city);
        Mem.Post();
    }
    // Guests 1..count, each named after its number.
    void Fill(int count)
    {
        Mem.Open();
        for (int id = 1; id <= count; ++id)
            Add(id, QStringLiteral("Vendég %1").arg(id), QStringLiteral("Eger"));
        Mem.First();
        QCoreApplication::processEvents();
    }

    QPoint RowPoint(int row) const
    {
        return List->visualRect(List->Model().index(row, 1)).center();
    }
    void Click(int row, Qt::KeyboardModifiers shift = {})
    {
        QTest::mouseClick(List->viewport(), Qt::LeftButton, shift, RowPoint(row));
    }
    QStringList AllKeys(int count) const
    {
        QStringList keys;
        for (int id = 1; id <= count; ++id)
            keys << QString::number(id);
        return keys;
    }
    bool AllRowsTicked() const
    {
        for (int row = 0; row < List->RowCount(); ++row)
            if (!List->RowTicked(row))
                return false;
        return true;
    }

    TMemDataSet Mem;
    TDataSource Source;
    QWidget Form;
    TMVDBCheckListBox *List = nullptr;
    QWidget *Other = nullptr;
    QList<bool> Olds;
};

} // namespace

TEST(CheckList, NewListIsARowSelectGridWithOnlyTheCheckColumn)
{
    TMVDBCheckListBox list;
    ASSERT_EQ(list.ColumnCount(), 1);
    EXPECT_EQ(list.Columns(0)->TitleCaption(), "_CHK");
    EXPECT_EQ(list.Columns(0)->Width(), 20);
    EXPECT_TRUE(list.RowSelect());
    EXPECT_FALSE(list.Indicator());
    EXPECT_FALSE(list.Titles());
    EXPECT_FALSE(list.showGrid());
    EXPECT_FALSE(list.AlwaysShowSelection());
    EXPECT_FALSE(list.AllSelected());
    EXPECT_FALSE(list.PrimaryKeySelect());
    EXPECT_FALSE(list.CtrlClickSelect());
    EXPECT_TRUE(list.inherits("tp::TDBGrid"));
    // The parameter handler and the translator reach it through its properties.
    list.setProperty("AllSelected", true);
    EXPECT_TRUE(list.AllSelected());
    list.SetSelectList(QStringLiteral("7\n8"));
    EXPECT_EQ(list.property("SelectionList").toStringList(), (QStringList{"7", "8"}));
    EXPECT_TRUE(list.property("Select2List").toStringList().isEmpty());
}

TEST_F(CheckListTest, AClickOrEnterTicksAndUnticksTheRecordByItsKey)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    int clicks = 0;
    List->OnClick = [&](QObject *) { ++clicks; };
    Click(1);
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"2"}));
    EXPECT_TRUE(List->Select2Lines().isEmpty());
    EXPECT_TRUE(List->RowTicked(1));
    EXPECT_FALSE(List->RowTicked(0));
    Click(1);
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    EXPECT_EQ(clicks, 2);

    List->setFocus();
    QTest::keyClick(List, Qt::Key_Down);
    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"3"}));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(Olds, (QList<bool>{false, false, false}));
    // A click below the last row ticks nothing.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(50, List->viewport()->height() - 3));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"3"}));
}

TEST_F(CheckListTest, SpaceOrADoubleClickTicksOrUnticksAll)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    int doubles = 0;
    List->OnDblClick = [&](QObject *) { ++doubles; };
    List->setFocus();
    QTest::keyClick(List, Qt::Key_Space);
    EXPECT_TRUE(List->AllSelected());
    EXPECT_EQ(List->SelectionLines(), AllKeys(3));
    EXPECT_EQ(Olds, (QList<bool>{false}));
    QTest::keyClick(List, Qt::Key_Space);
    EXPECT_FALSE(List->AllSelected());
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    EXPECT_EQ(Olds, (QList<bool>{false, true}));

    // A tick waits for the release.
    Olds.clear();
    QTest::mousePress(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    QTest::mouseRelease(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(List->SelectionLines(), QStringList{"3"});
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_TRUE(List->SelectionLines().isEmpty());

    // A double click as the window system delivers it: press, release, press,
    // double click, release. Its first click ticks the row once, then all are
    // ticked; its second press and the release that ends it tick nothing.
    Olds.clear();
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    QTest::mousePress(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    QTest::mouseRelease(List->viewport(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(doubles, 3);
    EXPECT_TRUE(List->AllSelected());
    EXPECT_EQ(List->SelectionLines(), AllKeys(3));
    EXPECT_EQ(Olds, (QList<bool>{false, false}));
}

TEST_F(CheckListTest, WithCtrlClickSelectOnlyCtrlTicks)
{
    List->SetCtrlClickSelect(true);
    Fill(3);
    int clicks = 0;
    List->OnClick = [&](QObject *) { ++clicks; };
    Click(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    EXPECT_TRUE(Olds.isEmpty());
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"3"}));
    // Ctrl+click keeps the current row selected.
    EXPECT_TRUE(List->selectionModel()->isRowSelected(2, QModelIndex()));

    List->setFocus();
    QTest::keyClick(List, Qt::Key_Space);
    EXPECT_FALSE(List->AllSelected());
    QTest::keyClick(List, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(List->AllSelected());
    // Ctrl let go: Enter alone ticks nothing.
    QTest::keyPress(List, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(List, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_TRUE(List->AllSelected());
}

TEST_F(CheckListTest, WithoutPrimaryKeySelectTheRowTextDecides)
{
    Mem.Open();
    Add(1, QStringLiteral("Kiss Anna"), QStringLiteral("Eger"));
    Add(2, QStringLiteral("Kiss Anna"), QStringLiteral("Eger"));
    Add(3, QStringLiteral("Nagy Ede"), QStringLiteral("Pécs"));
    Mem.First();
    Click(1);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"2"}));
    EXPECT_EQ(List->Select2Lines(), (QStringList{"Kiss AnnaEger"}));
    // The other record with the same texts counts as ticked.
    EXPECT_TRUE(List->RowTicked(0));
    EXPECT_FALSE(List->RowTicked(2));
    // Letter case does not matter to the search.
    List->SetList(QStringLiteral("NAGY EDEPÉCS"));
    EXPECT_TRUE(List->RowTicked(2));
    EXPECT_FALSE(List->RowTicked(0));
}

TEST_F(CheckListTest, TickingTheLastUntickedRecordTicksAllAndUntickingClearsIt)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    Click(0);
    Click(1);
    EXPECT_FALSE(List->AllSelected());
    Click(2);
    EXPECT_TRUE(List->AllSelected());
    EXPECT_EQ(Olds, (QList<bool>{false, false, false}));
    Click(0);
    EXPECT_FALSE(List->AllSelected());
    EXPECT_EQ(Olds.back(), true);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"2", "3"}));
}

TEST_F(CheckListTest, ReplacingAListClearsAllAndReportsTheOldFlag)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    List->SetAllSelected(true);
    Olds.clear();
    List->SetSelectList(QStringLiteral("1\n3"));
    EXPECT_FALSE(List->AllSelected());
    EXPECT_EQ(Olds, (QList<bool>{true}));
    EXPECT_EQ(List->SelectionLines(), (QStringList{"1", "3"}));
    EXPECT_TRUE(List->RowTicked(0));
    EXPECT_FALSE(List->RowTicked(1));
    List->SetList(QStringLiteral("x"));
    EXPECT_EQ(Olds, (QList<bool>{true, false}));
    EXPECT_EQ(List->Select2Lines(), (QStringList{"x"}));
}

TEST_F(CheckListTest, AllOnBothSidesOfTheWalkLimitAndOneRecordUnticked)
{
    List->SetPrimaryKeySelect(true);
    struct Case {
        int records;
        bool listed;
    };
    for (const Case c : {Case{10, true}, Case{999, true}, Case{1000, true}, Case{1001, false}, Case{1500, false}}) {
        SCOPED_TRACE(c.records);
        Mem.Close();
        Fill(c.records);
        Mem.SetRecNo(5);
        List->SetAllSelected(true);
        EXPECT_TRUE(List->AllSelected());
        EXPECT_EQ(List->SelectionList().Count(), c.listed ? c.records : 0);
        EXPECT_EQ(Mem.RecNo(), 5);
        EXPECT_FALSE(Mem.ControlsDisabled());
        EXPECT_TRUE(AllRowsTicked());

        // Unticking one record leaves every other one ticked.
        Click(List->CurrentRow());
        EXPECT_FALSE(List->AllSelected());
        EXPECT_EQ(List->SelectionList().Count(), c.records - 1);
        EXPECT_LT(List->SelectionLines().indexOf(QStringLiteral("5")), 0);
        EXPECT_FALSE(List->RowTicked(4));
        EXPECT_TRUE(List->RowTicked(0));
        EXPECT_TRUE(List->RowTicked(c.records - 1));
        EXPECT_EQ(Mem.RecNo(), 5);
        List->SetAllSelected(false);
        EXPECT_TRUE(List->SelectionLines().isEmpty());
    }
}

TEST_F(CheckListTest, AllBelowTheLimitStartsFromAnEmptyList)
{
    List->SetPrimaryKeySelect(true);
    Fill(4);
    List->SetSelectList(QStringLiteral("98\n2\n99"));
    List->SetAllSelected(true);
    EXPECT_EQ(List->SelectionLines(), AllKeys(4));
    Click(0);
    EXPECT_EQ(List->SelectionLines(), (QStringList{"2", "3", "4"}));
    // An empty list ticks nothing, all or one.
    Mem.Close();
    Mem.Open();
    List->SetAllSelected(true);
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    List->SetAllSelected(false);
    List->setFocus();
    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_TRUE(List->SelectionLines().isEmpty());
}

TEST_F(CheckListTest, UntickingWithAShorterKeyListLeavesTheOtherListsEntry)
{
    Fill(3);
    // The row texts came back from a saved choice; the key list is empty.
    List->SetList(QStringLiteral("Vendég 1Eger\nVendég 3Eger"));
    Click(2);
    EXPECT_EQ(List->Select2Lines(), (QStringList{"Vendég 1Eger"}));
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    Click(0);
    EXPECT_TRUE(List->Select2Lines().isEmpty());
}

TEST_F(CheckListTest, TickingAllWithAKeyFieldTheListLacksLeavesTheChoiceAsItWas)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    Click(1);
    ASSERT_EQ(List->SelectionLines(), QStringList{"2"});
    List->SetKeyField(QStringLiteral("NOPE"));
    tptest::MessageBoxRecorder boxes;
    Olds.clear();
    List->setFocus();
    QTest::keyClick(List, Qt::Key_Space);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("NOPE")));
    EXPECT_FALSE(List->AllSelected());
    EXPECT_EQ(List->SelectionLines(), QStringList{"2"});
    EXPECT_FALSE(AllRowsTicked());
    EXPECT_TRUE(Olds.isEmpty()) << "nothing changed";
}

TEST_F(CheckListTest, AKeyFieldTheListLacksIsReportedAndTicksNothing)
{
    Fill(2);
    List->SetKeyField(QStringLiteral("NOPE"));
    tptest::MessageBoxRecorder boxes;
    Click(1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("NOPE")));
    EXPECT_TRUE(List->SelectionLines().isEmpty());
    EXPECT_TRUE(List->Select2Lines().isEmpty());
    EXPECT_FALSE(List->RowTicked(1));
}

TEST_F(CheckListTest, TheCheckColumnShowsTheMarksAndLoadedHidesItsCaption)
{
    List->SetPrimaryKeySelect(true);
    Fill(3);
    Click(1);
    Other->setFocus();
    QCoreApplication::processEvents();
    const QImage yes = QImage::fromData(ResourceData(QStringLiteral("ChkYes"))).convertToFormat(QImage::Format_RGB32);
    const QImage no = QImage::fromData(ResourceData(QStringLiteral("ChkNo"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(yes.isNull());
    const QImage shot = List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < 3; ++row) {
        const QRect cell = List->visualRect(List->Model().index(row, 0));
        const QImage mark = shot.copy(cell.left() + 2, cell.top() + 2, yes.width(), yes.height());
        EXPECT_EQ(mark, row == 1 ? yes : no) << row;
    }
    // Without the focus the current row looks like the others.
    const QRect nameCell = List->visualRect(List->Model().index(1, 1));
    EXPECT_NE(shot.pixelColor(nameCell.right() - 2, nameCell.center().y()), ColorToQColor(clHighlight));
    tptest::SaveScreenshot(List, QStringLiteral("MVDBCheckListBox.png"));

    List->SetDefaultDrawing(false);
    List->Loaded();
    EXPECT_TRUE(List->DefaultDrawing());
    List->SetTitles(true);
    QCoreApplication::processEvents();
    const QImage titles = List->horizontalHeader()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect check = List->CellRect(0, 0).translated(-List->horizontalHeader()->geometry().topLeft());
    const QColor fixed = ColorToQColor(List->FixedColor());
    for (int x = check.left(); x < check.right(); ++x)
        for (int y = check.top(); y < check.bottom(); ++y)
            ASSERT_EQ(titles.pixelColor(x, y), fixed) << x << "," << y;
}

TEST_F(CheckListTest, TheTranslatorTreatsItAsADataGrid)
{
    TForm form;
    auto *list = new TMVDBCheckListBox(&form);
    list->SetOwner(&form);
    list->setObjectName(QStringLiteral("vendegek"));
    list->setToolTip(QStringLiteral("Vendégek"));
    TQLTranslate transl;
    TStringList texts;
    texts.SetText(QStringLiteral("VENDEGEK_HINT=Guests"));
    transl.SetList(texts);
    transl.GetLabel(&form);
    EXPECT_EQ(list->toolTip(), "Guests");
    EXPECT_EQ(list->Columns(0)->TitleCaption(), "_CHK");
}

TEST_F(CheckListTest, ListsTheRowsOfAnEmbeddedDatabase)
{
    tptest::EmbeddedDatabase db;
    db.Exec(QStringLiteral("create table VENDEG (VENNUM integer not null primary key, NEV varchar(30), VAROS varchar(30))"));
    db.Exec(QStringLiteral("insert into VENDEG values (10, 'Kovács Éva', 'Győr')"));
    db.Exec(QStringLiteral("insert into VENDEG values (20, 'Szabó Ödön', 'Sopron')"));
    db.Exec(QStringLiteral("insert into VENDEG values (30, 'Tóth Ilona', 'Győr')"));
    TIBQuery query;
    query.SetDatabase(&db.Db());
    query.SetTransaction(&db.Tr());
    query.SetSQL(QStringLiteral("select VENNUM, NEV, VAROS from VENDEG order by NEV"));
    TDataSource source;
    source.SetDataSet(&query);
    auto *list = new TMVDBCheckListBox(&Form);
    list->AddColumn(QStringLiteral("NEV")).SetWidth(120);
    list->AddColumn(QStringLiteral("VAROS")).SetWidth(80);
    list->SetKeyField(QStringLiteral("VENNUM"));
    list->SetDataSource(&source);
    list->setGeometry(0, 0, 300, 200);
    list->show();
    query.Open();
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->Model().index(1, 1)).center());
    EXPECT_EQ(list->SelectionLines(), (QStringList{"20"}));
    EXPECT_EQ(list->Select2Lines(), (QStringList{"Szabó ÖdönSopron"}));
    list->SetAllSelected(true);
    EXPECT_EQ(list->SelectionLines(), (QStringList{"10", "20", "30"}));
}
