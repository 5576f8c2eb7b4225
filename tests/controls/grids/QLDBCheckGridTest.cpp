/*
 * Tests TQLDBCheckGrid, a grid with a leading check column whose ticks are held as a list of row
 * keys built from the key fields. An all-selected state stands for every row ticked while the list
 * stays empty. The fixture builds a memory table, attaches it through a data source, shows the
 * grid and counts OnChange calls. Each test fills rows, drives the grid through its methods, mouse
 * clicks or key presses, then checks the key list, the all flag, the dataset cursor and grabbed
 * pixels. The dataset is opened only in Fill, so tests call it before reading any row.
 */
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/graphics/Color.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A shown check grid over a memory table of ID, CODE and NAME, keyed by ID,
// with the columns ID and NAME after the check column.
class CheckGridTest : public ::testing::Test {
protected:
    // The field definitions must exist before the data source is attached. The two columns follow
    // the check column, so ID and NAME sit at indexes 1 and 2, and the check column takes x 0 to
    // 19.
    void SetUp() override
    {
        Mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Mem.FieldDefs().Add(QStringLiteral("CODE"), TFieldType::ftString, 10);
        Mem.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 30);
        Source.SetDataSet(&Mem);
        Grid.AddColumn(QStringLiteral("ID")).SetWidth(40);
        Grid.AddColumn(QStringLiteral("NAME")).SetWidth(120);
        Grid.SetKeyField(QStringLiteral("ID"));
        Grid.SetDataSource(&Source);
        // Changes counts OnChange calls; tests reset it to 0 just before the action they measure.
        Grid.OnChange = [this](TQLDBCheckGrid *) { ++Changes; };
        // The grid is sized and shown so that visualRect, clicks and grabs work on real geometry.
        Grid.resize(300, 200);
        Grid.show();
    }

    // Opens the table and appends one record per (ID, CODE) pair, deriving NAME from the id. It
    // then returns to the first record. An empty list still opens the dataset, which gives an open
    // but empty table.
    void Fill(const QList<std::pair<int, QString>> &rows)
    {
        Mem.Open();
        for (const auto &[id, code] : rows) {
            Mem.Append();
            Mem.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
            Mem.FieldByName(QStringLiteral("CODE"))->SetAsString(code);
            Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Vevő %1").arg(id));
            Mem.Post();
        }
        Mem.First();
        // Lets queued events run so the grid has taken in the new rows before a test reads
        // positions or pixels.
        QCoreApplication::processEvents();
    }
    // Rows get ids 1 to count with an empty CODE, so ID keys read "1" to "count".
    void FillIds(int count)
    {
        QList<std::pair<int, QString>> rows;
        for (int i = 1; i <= count; ++i)
            rows.append({i, QString()});
        Fill(rows);
    }

    // Copies the selection list in its stored order, so tests can compare it with an expected
    // list.
    QStringList Keys()
    {
        QStringList keys;
        for (int i = 0; i < Grid.SelectionList().Count(); ++i)
            keys << Grid.SelectionList().Strings(i);
        return keys;
    }
    // x is a viewport coordinate and y is the centre of the row's check cell. For example,
    // CellPoint(1, 5) lands in row 1, inside the 20-pixel check column.
    QPoint CellPoint(int row, int x)
    {
        const QRect rect = Grid.visualRect(Grid.Model().index(row, 0));
        return QPoint(x, rect.center().y());
    }
    void Click(int row, int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid.viewport(), button, {}, CellPoint(row, x));
    }
    // The point is 5 pixels into the section's left edge and 5 pixels down, in the header
    // viewport's coordinates.
    void ClickTitle(int column)
    {
        const int x = Grid.horizontalHeader()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(Grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    }

    TMemDataSet Mem;
    TDataSource Source;
    TQLDBCheckGrid Grid;
    int Changes = 0;
};

} // namespace

// A grid with no data source or columns added still carries the 20-pixel "_CHK" column, no sort
// order and no ticks.
TEST(CheckGrid, NewGridHasOnlyTheCheckColumn)
{
    TQLDBCheckGrid grid;
    ASSERT_EQ(grid.ColumnCount(), 1);
    EXPECT_EQ(grid.Columns(0)->TitleCaption(), "_CHK");
    EXPECT_EQ(grid.Columns(0)->Width(), 20);
    EXPECT_EQ(grid.OrderColumn(), -1);
    EXPECT_EQ(grid.LastOrderColumn(), -1);
    EXPECT_FALSE(grid.LastDescOrder());
    EXPECT_TRUE(grid.Checkable());
    EXPECT_FALSE(grid.AllSelected());
    EXPECT_TRUE(grid.RowSelect());
    EXPECT_FALSE(grid.Indicator());
}

// With all selected, the list is empty. Unticking record 2 has to turn that state into an explicit
// list of the other keys, which takes a walk over the dataset. The test checks that the walk puts
// the cursor back on record 2, re-enables the controls and reports one change. Ticking the row
// again gives 1, 2, 3 as a plain list; it does not return to the all state.
TEST_F(CheckGridTest, UntickingOneOfAllListsTheOthersAndKeepsThePosition)
{
    FillIds(3);
    Grid.SetAllSelected(true);
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Grid.RowTicked(row));
    Mem.SetRecNo(2);
    Changes = 0;
    Grid.ToggleCurrentRow();
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(Keys(), (QStringList{"1", "3"}));
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_FALSE(Mem.ControlsDisabled());
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Grid.RowTicked(0));
    EXPECT_FALSE(Grid.RowTicked(1));
    EXPECT_TRUE(Grid.RowTicked(2));
    Grid.ToggleCurrentRow();
    EXPECT_EQ(Keys(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(Grid.AllSelected());
}

TEST_F(CheckGridTest, OpeningAndClosingEmptyTheSelectionButReorderingKeepsIt)
{
    // Set before the table opens, so the opening inside FillIds clears it.
    Grid.SetAllSelected(true);
    FillIds(3);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_FALSE(Grid.RowTicked(0));

    Grid.SetSelectList(QStringLiteral("1\n3"));
    // Sorting and then unsorting reorders the records but leaves both the list and the all flag
    // untouched.
    Mem.SortOn(QStringLiteral("NAME"));
    Mem.SortOn(QString());
    EXPECT_EQ(Keys(), (QStringList{"1", "3"}));
    Grid.SetAllSelected(true);
    Mem.SortOn(QStringLiteral("NAME"));
    EXPECT_TRUE(Grid.AllSelected());

    // Closing clears the all flag. A list set while closed is emptied by the next Open.
    Mem.Close();
    EXPECT_FALSE(Grid.AllSelected());
    Grid.SetSelectList(QStringLiteral("2"));
    Mem.Open();
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
}

TEST_F(CheckGridTest, SetSelectListDropsRepeatsAndRaisesOneChange)
{
    FillIds(3);
    Grid.SetAllSelected(true);
    Changes = 0;
    // The text splits on line breaks into 3, 1, 3. The repeat is dropped and the list comes back
    // as 1 then 3. The explicit list also ends the all state within the same single change.
    Grid.SetSelectList(QStringLiteral("3\r\n1\r\n3"));
    EXPECT_EQ(Keys(), (QStringList{"1", "3"}));
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(Changes, 1);
    // The all flag is already off, so this raises no further change and leaves the list as it is.
    Grid.SetAllSelected(false);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Keys(), (QStringList{"1", "3"}));
}

// Each case sets the semicolon-separated key fields and the strict flag. It then checks the field
// count and the keys of both rows. Without strictness the field texts are joined with nothing
// between them. With strictness each field text is followed by "|".
TEST_F(CheckGridTest, RowKeys)
{
    struct Case {
        const char *keyField;
        bool strict;
        const char *first;
        const char *second;
        int fields;
    } cases[] = {
        {"ID;CODE", false, "123", "123", 2},
        {"ID;CODE", true, "1|23|", "12|3|", 2},
        {"CODE", true, "23|", "3|", 1},
        // A missing name ends the list: the fields before it stay.
        {"ID;MISSING;CODE", false, "1", "12", 1},
        {"MISSING", false, "", "", 0},
        {"ID;", false, "1", "12", 1},
    };
    // The rows are chosen so that plain joining collides: 1 with "23" and 12 with "3" both give
    // "123", while the strict keys "1|23|" and "12|3|" stay apart.
    Fill({{1, QStringLiteral("23")}, {12, QStringLiteral("3")}});
    for (const Case &c : cases) {
        Grid.SetKeyField(QString::fromLatin1(c.keyField));
        Grid.SetStrictKeyField(c.strict);
        EXPECT_EQ(Grid.KeyFieldCount(), c.fields) << c.keyField;
        EXPECT_EQ(Grid.RowKey(0), QString::fromLatin1(c.first)) << c.keyField;
        EXPECT_EQ(Grid.RowKey(1), QString::fromLatin1(c.second)) << c.keyField;
        // The current record's key is built the same way as a painted row's.
        Mem.Last();
        EXPECT_EQ(Grid.GetRowKey(), Grid.RowKey(1)) << c.keyField;
        // Returns the cursor to the first record so that the next case starts from the same place.
        Mem.First();
    }
}

// A key field that does not exist leaves zero key fields, as the RowKeys cases show. Toggling,
// clicking and selecting all therefore tick no row.
TEST_F(CheckGridTest, WithoutKeyFieldsNothingCanBeTicked)
{
    Grid.SetKeyField(QStringLiteral("MISSING"));
    FillIds(2);
    Grid.ToggleCurrentRow();
    Click(0, 5);
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    Grid.SetAllSelected(true);
    EXPECT_FALSE(Grid.RowTicked(0));
}

// The keys come from CODE, and matching ignores letter case, so "abc" and "ABC" are one key while
// "Abd" is another.
TEST_F(CheckGridTest, KeysDifferingOnlyInCaseAreOneKey)
{
    Grid.SetKeyField(QStringLiteral("CODE"));
    Fill({{1, QStringLiteral("abc")}, {2, QStringLiteral("ABC")}, {3, QStringLiteral("Abd")}});
    // Ticking one ticks both rows of the key; unticking either unticks both.
    Mem.SetRecNo(1);
    Grid.ToggleCurrentRow();
    EXPECT_EQ(Keys(), QStringList{"abc"});
    EXPECT_TRUE(Grid.RowTicked(0));
    EXPECT_TRUE(Grid.RowTicked(1));
    EXPECT_FALSE(Grid.RowTicked(2));
    // Record 2 holds "ABC", the same key as the ticked "abc", so toggling it removes that key.
    Mem.SetRecNo(2);
    Grid.ToggleCurrentRow();
    EXPECT_TRUE(Keys().isEmpty());
    EXPECT_FALSE(Grid.RowTicked(0));

    // A list with both cases keeps the first; a reader finds the key in either case.
    Grid.SetSelectList(QStringLiteral("ABC\nabd\nabc"));
    EXPECT_EQ(Keys(), (QStringList{"ABC", "abd"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Grid.RowTicked(row)) << row;
    // IndexOf also ignores case: "Abd" finds "abd" at 1 and "aBc" finds "ABC" at 0.
    EXPECT_EQ(Grid.SelectionList().IndexOf(QStringLiteral("Abd")), 1);
    EXPECT_EQ(Grid.SelectionList().IndexOf(QStringLiteral("aBc")), 0);
}

// An OnGetText handler replaces the NAME text with a fixed string. With ShowDisplayText on, the
// grid paints the handler's text; with it off, it paints the stored value, so the two grabs
// differ.
TEST_F(CheckGridTest, CellsShowTheDisplayTextWhenAsked)
{
    FillIds(2);
    TField *name = Mem.FieldByName(QStringLiteral("NAME"));
    name->OnGetText = [](const TField *, const Variant &, QString &text, bool) { text = QStringLiteral("Kiss Anna"); };
    const auto cell = [this] {
        // The cell of row 1, column 2 (NAME) is shifted by the viewport's offset to match the
        // whole-grid grab.
        const QRect rect = Grid.visualRect(Grid.Model().index(1, 2)).translated(Grid.viewport()->geometry().topLeft());
        return Grid.grab().toImage().copy(rect);
    };
    Grid.SetShowDisplayText(true);
    const QImage display = cell();
    Grid.SetShowDisplayText(false);
    const QImage plain = cell();
    EXPECT_NE(display, plain);

    // The plain text of a row that holds the display text draws the same cell.
    name->OnGetText = nullptr;
    // Once the handler is removed, record 2 stores the same text that the handler produced. Both
    // modes then paint what display mode painted before.
    Mem.SetRecNo(2);
    Mem.Edit();
    name->SetAsString(QStringLiteral("Kiss Anna"));
    Mem.Post();
    Mem.First();
    EXPECT_EQ(cell(), display);
    Grid.SetShowDisplayText(true);
    EXPECT_EQ(cell(), display);
}

// AfterScroll throws when the walk that turns the all state into a list reaches record 3. The grid
// must still put the cursor back on record 2 and re-enable the controls. It also keeps the all
// state with an empty list, so a failed walk applies nothing.
TEST_F(CheckGridTest, AFailingWalkRestoresThePositionAndTheControls)
{
    FillIds(4);
    Grid.SetAllSelected(true);
    Mem.SetRecNo(2);
    Mem.AfterScroll = [](TDataSet *dataSet) {
        if (dataSet->RecNo() == 3)
            throw Exception(QStringLiteral("read failed"));
    };
    EXPECT_THROW(Grid.ToggleCurrentRow(), Exception);
    Mem.AfterScroll = nullptr;
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_FALSE(Mem.ControlsDisabled());
    EXPECT_TRUE(Grid.AllSelected());
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
}

TEST_F(CheckGridTest, OnlyFirstColClick)
{
    struct Case {
        bool onlyFirst;
        int x;
        bool toggles;
    } cases[] = {
        {true, 5, true},
        {true, 20, true},
        {true, 21, false},
        {true, 100, false},
        {false, 100, true},
    };
    // With only-first-column clicks on, x 5 and x 20 toggle while x 21 and x 100 do not. With it
    // off, a click anywhere in the row toggles. Every click moves the cursor to record 2.
    FillIds(3);
    Grid.SetOnlyFirstColClick(true);
    for (const Case &c : cases) {
        Grid.SetOnlyFirstColClick(c.onlyFirst);
        // An empty text empties the list, so each case starts from no ticks.
        Grid.SetSelectList(QString());
        Changes = 0;
        Click(1, c.x);
        EXPECT_EQ(Mem.RecNo(), 2);
        EXPECT_EQ(Keys(), c.toggles ? QStringList{"2"} : QStringList{}) << c.x;
        // A toggling click reports twice, any other once.
        EXPECT_EQ(Changes, c.toggles ? 2 : 1) << c.x;
    }
}

// With RowSelect off, a click in the ID cell (x 30, past the 20-pixel check column) only reports
// the cell. A click in the check cell also toggles. OnCellClick fires for both, in click order.
TEST_F(CheckGridTest, WithoutRowSelectOnlyTheCheckColumnToggles)
{
    FillIds(3);
    Grid.SetRowSelect(false);
    QStringList clicked;
    Grid.OnCellClick = [&](TColumn *column) { clicked << column->TitleCaption(); };
    Click(2, 30);
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    Click(2, 5);
    EXPECT_EQ(Keys(), (QStringList{"3"}));
    EXPECT_EQ(clicked, (QStringList{"ID", "_CHK"}));
}

// Clicking the check column's title inverts the all state. From the list "2" it becomes all
// selected with an empty list, and each click fires both OnAllClick and OnTitleClick. When the
// grid is not checkable, its colour turns to clBtnFace and the title click only fires
// OnTitleClick. Making it checkable again restores white.
TEST_F(CheckGridTest, CheckTitleInvertsAllOnlyWhenCheckable)
{
    FillIds(3);
    int allClicks = 0;
    int titleClicks = 0;
    Grid.OnAllClick = [&](TColumn *column) {
        EXPECT_EQ(column->TitleCaption(), "_CHK");
        ++allClicks;
    };
    Grid.OnTitleClick = [&](TColumn *) { ++titleClicks; };
    Grid.SetSelectList(QStringLiteral("2"));
    ClickTitle(0);
    EXPECT_TRUE(Grid.AllSelected());
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    ClickTitle(0);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(allClicks, 2);
    EXPECT_EQ(titleClicks, 2);

    Grid.SetCheckable(false);
    EXPECT_EQ(Grid.Color(), clBtnFace);
    ClickTitle(0);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(allClicks, 2);
    EXPECT_EQ(titleClicks, 3);
    // Nor can a row be ticked.
    Grid.ToggleCurrentRow();
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    Grid.SetCheckable(true);
    EXPECT_EQ(Grid.Color(), 0xFFFFFF);
}

// With embedded title clicks, a click on a new column orders it ascending, and a second click on
// the same column flips it to descending. Moving to another column saves the old column and
// direction in the Last values and starts the new one ascending. Re-clicking the same column
// leaves the Last values alone. Every request reaches OnEmbeddedSort, and OnTitleClick is not
// fired for data columns.
TEST_F(CheckGridTest, EmbeddedSortRecordsTheRequest)
{
    FillIds(3);
    QList<int> requests;
    int titleClicks = 0;
    Grid.OnTitleClick = [&](TColumn *) { ++titleClicks; };
    Grid.SetUseEmbeddedTitleClick(true);
    Grid.OnEmbeddedSort = [&](TQLDBCheckGrid *, TColumn *column) { requests << column->Index(); };
    ClickTitle(1);
    EXPECT_EQ(Grid.OrderColumn(), 1);
    EXPECT_FALSE(Grid.DescOrder());
    EXPECT_EQ(Grid.LastOrderColumn(), -1);
    ClickTitle(1);
    EXPECT_TRUE(Grid.DescOrder());
    EXPECT_FALSE(Grid.LastDescOrder());
    ClickTitle(2);
    EXPECT_EQ(Grid.OrderColumn(), 2);
    EXPECT_FALSE(Grid.DescOrder());
    EXPECT_EQ(Grid.LastOrderColumn(), 1);
    EXPECT_TRUE(Grid.LastDescOrder());
    EXPECT_EQ(requests, (QList<int>{1, 1, 2}));
    EXPECT_EQ(titleClicks, 0);
    // The check column's title still inverts the selection.
    ClickTitle(0);
    EXPECT_TRUE(Grid.AllSelected());
    EXPECT_EQ(requests.size(), 3);
    EXPECT_EQ(titleClicks, 1);
}

// Without UseRightOneSelect, a right click leaves the all state alone. With it, the right-clicked
// row's key becomes the only key. Row 2 gives "3", then row 0 replaces it with "1".
TEST_F(CheckGridTest, RightClickSelectsTheRowAlone)
{
    FillIds(4);
    Grid.SetAllSelected(true);
    Click(2, 60, Qt::RightButton);
    EXPECT_TRUE(Grid.AllSelected());
    Grid.SetUseRightOneSelect(true);
    Click(2, 60, Qt::RightButton);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(Keys(), (QStringList{"3"}));
    Click(0, 60, Qt::RightButton);
    EXPECT_EQ(Keys(), (QStringList{"1"}));
    // A left click afterwards toggles as usual.
    Click(3, 60);
    EXPECT_EQ(Keys(), (QStringList{"1", "4"}));
}

// Space, Return and Enter each toggle the current record; Return on record 2 unticks what Space
// ticked.
TEST_F(CheckGridTest, SpaceAndEnterToggle)
{
    FillIds(3);
    Grid.setFocus();
    Mem.SetRecNo(2);
    QTest::keyClick(&Grid, Qt::Key_Space);
    EXPECT_EQ(Keys(), (QStringList{"2"}));
    QTest::keyClick(&Grid, Qt::Key_Return);
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    Mem.SetRecNo(3);
    QTest::keyClick(&Grid, Qt::Key_Enter);
    EXPECT_EQ(Keys(), (QStringList{"3"}));
}

// With SetMVGagyi on, the grid draws the 13-by-13 ChkYes and ChkNo resource pictures, 2 pixels in
// from the check cell's top-left corner. The list "1\n3" ticks rows 0 and 2. Both sides are
// converted to RGB32 so that the comparison does not depend on the image formats.
TEST_F(CheckGridTest, PaintsTheOwnPicturesForEveryRow)
{
    Grid.SetMVGagyi(true);
    FillIds(3);
    Grid.SetSelectList(QStringLiteral("1\n3"));
    const QImage yes = QImage::fromData(ResourceData(QStringLiteral("ChkYes"))).convertToFormat(QImage::Format_RGB32);
    const QImage no = QImage::fromData(ResourceData(QStringLiteral("ChkNo"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(yes.size(), QSize(13, 13));
    ASSERT_EQ(no.size(), QSize(13, 13));
    ASSERT_NE(yes, no);
    const QImage shot = Grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < 3; ++row) {
        const QRect cell = Grid.visualRect(Grid.Model().index(row, 0)).translated(Grid.viewport()->geometry().topLeft());
        const QImage box = shot.copy(cell.left() + 2, cell.top() + 2, 13, 13);
        EXPECT_EQ(box, row == 1 ? no : yes) << row;
    }
}

TEST_F(CheckGridTest, TheEmptyRowOfAnEmptyDatasetShowsWhetherAllAreTicked)
{
    Fill({});
    // Fill with no rows opens an empty table, and the model then shows one placeholder row.
    ASSERT_EQ(Grid.RowCount(), 1);
    ASSERT_TRUE(Grid.Model().EmptyRow());
    const QImage yes = QImage::fromData(ResourceData(QStringLiteral("ChkYes"))).convertToFormat(QImage::Format_RGB32);
    const QImage no = QImage::fromData(ResourceData(QStringLiteral("ChkNo"))).convertToFormat(QImage::Format_RGB32);
    const QRect cell = Grid.visualRect(Grid.Model().index(0, 0)).translated(Grid.viewport()->geometry().topLeft());
    const auto box = [&] {
        return Grid.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(cell.left() + 2, cell.top() + 2, 13, 13);
    };
    // Without the own pictures the row carries no mark at all.
    Grid.SetAllSelected(true);
    // The expected box is filled with the grid's own colour alone, meaning no mark is drawn.
    QImage plain(13, 13, QImage::Format_RGB32);
    plain.fill(ColorToQColor(Grid.Color()));
    EXPECT_EQ(box(), plain);
    Grid.SetMVGagyi(true);
    EXPECT_EQ(box(), yes);
    tptest::SaveScreenshot(&Grid, QStringLiteral("checkgrid-empty-row.png"));
    Grid.SetAllSelected(false);
    EXPECT_EQ(box(), no);

    // Clicks and keys on the row tick nothing: there is no record to tick.
    Grid.SetAllSelected(true);
    // cell is in grid coordinates, while Click takes a viewport x, so the viewport's left offset
    // is taken off.
    Click(0, cell.center().x() - Grid.viewport()->geometry().x());
    Grid.setFocus();
    QTest::keyClick(&Grid, Qt::Key_Space);
    EXPECT_TRUE(Grid.AllSelected());
    EXPECT_EQ(Grid.SelectionList().Count(), 0);
    EXPECT_EQ(box(), yes);
}

// The sort triangle sits near the right edge of title section 2 and is 7 pixels tall, centred
// vertically. It runs from t = d to b = height - d, where d = (height - 7) / 2; a 21-pixel header
// gives d 7, t 7 and b 14. Before any click there is no white base line there. Ascending draws a
// white base, and descending draws a grey top line.
TEST_F(CheckGridTest, SortTrianglePointsTheOrderWay)
{
    FillIds(2);
    Grid.SetUseEmbeddedTitleClick(true);
    Grid.OnEmbeddedSort = [](TQLDBCheckGrid *, TColumn *) {};
    QHeaderView *titles = Grid.horizontalHeader();
    const auto pixel = [&](int x, int y) {
        const QImage shot = Grid.grab().toImage();
        // The point is mapped from the header viewport into the grabbed grid image, and the alpha
        // byte is masked off before comparing.
        return shot.pixelColor(titles->viewport()->mapTo(&Grid, QPoint(x, y))).rgb() & 0xFFFFFF;
    };
    const int right = titles->sectionViewportPosition(2) + titles->sectionSize(2);
    const int height = titles->viewport()->height();
    const int d = (height - 7) / 2;
    const int t = d;
    const int b = height - d;
    const QRgb white = 0xFFFFFF;
    const QRgb grey = 0x808080;
    EXPECT_NE(pixel(right - 6, b), white);
    ClickTitle(2);
    // Up: a white base line under a grey left side.
    EXPECT_EQ(pixel(right - 6, b), white);
    EXPECT_NE(pixel(right - 6, t), grey);
    ClickTitle(2);
    // Down: a grey top line.
    EXPECT_EQ(pixel(right - 6, t), grey);
    EXPECT_NE(pixel(right - 6, b), white);
}
