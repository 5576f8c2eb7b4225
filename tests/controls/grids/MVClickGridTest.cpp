#include "tallyport/controls/grids/MVClickGrid.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "support/Screenshot.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

QStringList Column(TMVClickGrid &grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.RowCount(); ++row)
        texts << grid.Cells(col, row);
    return texts;
}

// A grid of two columns and the data rows b, B, a, each row's cells
// carrying objects that name the row.
class ClickGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Grid.SetColCount(2);
        Grid.SetRowCount(4);
        const QStringList letters{"b", "B", "a"};
        for (int i = 0; i < letters.size(); ++i) {
            Grid.SetCells(0, i + 1, letters[i]);
            Grid.SetCells(1, i + 1, QString::number(i));
            Grid.SetObjects(0, i + 1, 100 + i);
            Grid.SetObjects(1, i + 1, 200 + i);
        }
        Grid.resize(300, 120);
        Grid.show();
    }
    void ClickTitle(int x)
    {
        QTest::mouseClick(&Grid, Qt::LeftButton, {}, QPoint(x, 3) + Grid.ClientRect().topLeft());
    }

    TMVClickGrid Grid;
};

} // namespace

TEST(ClickGrid, NewGridShowsNumberTitlesAndSortsNothing)
{
    TMVClickGrid grid;
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(grid.Cells(col, 0), QString::number(col));
    EXPECT_EQ(grid.ActiveIndex(), 0);
    EXPECT_EQ(grid.SortOrder(), TOrderType::Ascending);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Color(), clInfoBk);
    EXPECT_EQ(grid.DefaultRowHeight(), TDesignScale(grid.font()).Height(18));
    EXPECT_EQ(grid.Title().Count(), 0);
}

TEST_F(ClickGridTest, SortsByCodeUnitsWithTheCellObjects)
{
    struct Case {
        TOrderType order;
        QStringList letters;
        QStringList rows;
        QList<std::intptr_t> objects;
    };
    const QList<Case> cases{{TOrderType::Ascending, {"B", "a", "b"}, {"1", "2", "0"}, {201, 202, 200}},
                            {TOrderType::Descending, {"b", "a", "B"}, {"0", "2", "1"}, {200, 202, 201}}};
    for (const Case &c : cases) {
        Grid.SetSortOrder(TOrderType::Ascending);
        Grid.SetActiveIndex(1);
        ASSERT_EQ(Column(Grid, 1), (QStringList{"0", "1", "2"}));
        Grid.SetSortOrder(c.order);
        EXPECT_EQ(Column(Grid, 0), (QStringList{"b", "B", "a"})) << "setting the order does not sort";
        Grid.SetActiveIndex(0);
        EXPECT_EQ(Column(Grid, 0), c.letters);
        EXPECT_EQ(Column(Grid, 1), c.rows);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(Grid.Objects(1, row), c.objects[row - 1]);
            EXPECT_EQ(Grid.Objects(0, row), c.objects[row - 1] - 100);
        }
        EXPECT_EQ(Grid.Cells(0, 0), "0") << "the title row never moves";
    }
}

TEST_F(ClickGridTest, ActiveIndexOutsideTheColumnsChangesNothing)
{
    for (int index : {-1, 2}) {
        Grid.SetActiveIndex(index);
        EXPECT_EQ(Grid.ActiveIndex(), 0);
    }
    EXPECT_EQ(Column(Grid, 0), (QStringList{"b", "B", "a"})) << "nothing sorted";
}

TEST_F(ClickGridTest, TitleClickActivatesTheColumnUnderIt)
{
    int changes = 0;
    Grid.onIndexChange = [&changes](TMVClickGrid *) { ++changes; };
    Grid.SetColWidths(0, 50);
    Grid.SetColWidths(1, 60);
    ClickTitle(60);
    EXPECT_EQ(Grid.ActiveIndex(), 1);
    EXPECT_EQ(Column(Grid, 1), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(changes, 1);
    ClickTitle(200);
    EXPECT_EQ(Grid.ActiveIndex(), 1) << "right of the last column";
    EXPECT_EQ(changes, 2);
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, Grid.CellRect(0, 2).center() + Grid.ClientRect().topLeft());
    EXPECT_EQ(Grid.ActiveIndex(), 1) << "a data row is no title";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Grid.Row(), 2);
}

// More rows and columns than the grid shows: it scrolls, and a title click
// counts the columns from the first one in view.
TEST_F(ClickGridTest, ALongGridScrollsItsRowsAndColumnsIntoView)
{
    Grid.SetColCount(8);
    Grid.SetRowCount(30);
    for (int row = 1; row < 30; ++row)
        Grid.SetCells(0, row, QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
    Grid.SetRow(1);
    Grid.setFocus();
    for (int i = 0; i < 28; ++i)
        QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 29);
    const QRect last = Grid.CellRect(0, 29);
    ASSERT_FALSE(last.isNull()) << "the current row is in view";
    EXPECT_LE(last.bottom(), Grid.ClientHeight() - 1);
    EXPECT_EQ(Grid.CellRect(0, 0).top(), 0) << "the title row stays";

    Grid.SetLeftCol(3);
    ASSERT_EQ(Grid.LeftCol(), 3);
    ClickTitle(Grid.ColWidths(3) / 2);
    EXPECT_EQ(Grid.ActiveIndex(), 3);
}

TEST_F(ClickGridTest, TitlesFromTheListAndReReadOnWmUser)
{
    TStringList titles;
    titles.SetText(QStringLiteral("Név\nKód"));
    Grid.SetColCount(3);
    Grid.SetCells(2, 0, QStringLiteral("Harmadik"));
    Grid.SetSzoveg(titles);
    EXPECT_EQ(Grid.Cells(0, 0), "Név");
    EXPECT_EQ(Grid.Cells(1, 0), "Kód");
    // As the translator does: the list through its property, then WM_USER.
    EXPECT_TRUE(Grid.setProperty("Title", QStringList{"Name", "Code"}));
    EXPECT_EQ(Grid.property("Title").toStringList(), (QStringList{"Name", "Code"}));
    EXPECT_EQ(Grid.Cells(0, 0), "Név") << "the title row waits for the message";
    Perform(&Grid, WM_USER);
    EXPECT_EQ(Grid.Cells(0, 0), "Name");
    EXPECT_EQ(Grid.Cells(1, 0), "Code");
    EXPECT_EQ(Grid.Cells(2, 0), "Harmadik") << "columns beyond the list keep their titles";
    // A stored layout's list shows once the layout is loaded.
    Grid.setProperty("Title", QStringList{"Szoba"});
    Grid.Loaded();
    EXPECT_EQ(Grid.Cells(0, 0), "Szoba");
    EXPECT_EQ(Grid.Cells(1, 0), "Code");
}

TEST_F(ClickGridTest, TheOwnerMayChangeACellsTextBeforeItIsDrawn)
{
    QList<std::pair<int, int>> asked;
    Grid.SetTextAllign(TAlignment::taRightJustify);
    Grid.onAllowChangeString = [&asked](TMVClickGrid *, int col, int row, QString &text, TAlignment &alignment) {
        asked.append({col, row});
        EXPECT_EQ(alignment, TAlignment::taRightJustify);
        if (col == 1 && row > 0)
            text = QStringLiteral("#") + text;
    };
    TStringList titles;
    titles.SetText(QStringLiteral("Betű\nSorszám"));
    Grid.SetSzoveg(titles);
    tptest::SaveScreenshot(&Grid, QStringLiteral("clickgrid.png"));
    const QImage plain = Grid.grab().toImage();
    EXPECT_TRUE(asked.contains(std::pair{1, 2}));
    EXPECT_TRUE(asked.contains(std::pair{0, 0}));
    Grid.SetDefaultDrawing(false);
    asked.clear();
    EXPECT_NE(Grid.grab().toImage(), plain);
    EXPECT_TRUE(asked.isEmpty()) << "without default drawing the grid draws no text";
}
