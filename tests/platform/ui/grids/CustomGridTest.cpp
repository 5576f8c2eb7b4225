#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/grids/StringGrid.h"
#include "support/MessageBoxRecorder.h"

#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace tp;

namespace {

// A string grid that refuses the cells listed in Refused and records the
// state each cell was last drawn with.
class RecordingGrid : public TStringGrid {
public:
    QSet<std::pair<int, int>> Refused;
    QHash<std::pair<int, int>, TGridDrawState> States;
    // Drawing this cell fails.
    std::optional<std::pair<int, int>> Failing;

protected:
    bool SelectCell(int col, int row) override
    {
        return !Refused.contains({col, row}) && TStringGrid::SelectCell(col, row);
    }
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override
    {
        States[{col, row}] = state;
        if (Failing == std::pair(col, row))
            throw Exception(QStringLiteral("A cella nem rajzolható"));
        TStringGrid::DrawCell(col, row, rect, state);
    }
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Grid.SetBorderSingle(false);
        Grid.SetColCount(4);
        Grid.SetRowCount(3);
        Grid.SetDefaultColWidth(40);
        Grid.SetDefaultRowHeight(20);
        Grid.OnClick = [this] { ++Clicks; };
        Grid.resize(200, 100);
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }

    QPoint Centre(int col, int row) const { return Grid.CellRect(col, row).center(); }

    RecordingGrid Grid;
    int Clicks = 0;
};

} // namespace

TEST_F(GridTest, CellRectanglesAndTheCellUnderAPoint)
{
    Grid.SetColWidths(1, 60);
    Grid.SetGridLineWidth(2);
    EXPECT_EQ(Grid.CellRect(0, 0), QRect(0, 0, 40, 20));
    EXPECT_EQ(Grid.CellRect(1, 1), QRect(42, 22, 60, 20));
    EXPECT_EQ(Grid.CellRect(2, 2), QRect(104, 44, 40, 20));
    EXPECT_EQ(Grid.CellRect(4, 0), QRect());

    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {{0, 0, 0, 0},   {39, 19, 0, 0},  {41, 21, 0, 0},  {42, 22, 1, 1},
                          {103, 43, 1, 1}, {104, 44, 2, 2}, {185, 10, 3, 0}, {187, 10, 3, 0}, {188, 10, -1, -1}, {10, 90, -1, -1},
                          {210, 10, -1, -1}, {-1, 5, -1, -1}};
    for (const Case &c : cases) {
        const TGridCoord cell = Grid.MouseCoord(c.x, c.y);
        EXPECT_EQ(cell.X, c.col) << c.x << "," << c.y;
        EXPECT_EQ(cell.Y, c.row) << c.x << "," << c.y;
    }

    // A new default size drops the sizes given to single columns and rows.
    Grid.SetRowHeights(0, 30);
    EXPECT_EQ(Grid.RowHeights(0), 30);
    Grid.SetDefaultRowHeight(18);
    Grid.SetDefaultColWidth(50);
    EXPECT_EQ(Grid.RowHeights(0), 18);
    EXPECT_EQ(Grid.ColWidths(1), 50);
}

TEST_F(GridTest, MouseSelectsCellsAndClicksOnRelease)
{
    QTest::mousePress(&Grid, Qt::LeftButton, {}, Centre(2, 2));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Clicks, 0);
    QTest::mouseRelease(&Grid, Qt::LeftButton, {}, Centre(2, 2));
    EXPECT_EQ(Clicks, 1);

    // A refused cell stays unselected; the click still follows.
    Grid.Refused.insert({3, 1});
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, Centre(3, 1));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Clicks, 2);

    // Fixed cells are never current and a press on them is no selection.
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, Centre(0, 1));
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, Centre(2, 0));
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Clicks, 2);
}

TEST_F(GridTest, ArrowKeysMoveTheCurrentCellAndClick)
{
    Grid.setFocus();
    EXPECT_EQ(Grid.Col(), 1);
    EXPECT_EQ(Grid.Row(), 1);
    QTest::keyClick(&Grid, Qt::Key_Right);
    QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Clicks, 2);
    // At the edge nothing moves and nothing clicks.
    QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Clicks, 2);
    Grid.Refused.insert({3, 2});
    QTest::keyClick(&Grid, Qt::Key_End);
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Clicks, 3);
    QTest::keyClick(&Grid, Qt::Key_Home);
    EXPECT_EQ(Grid.Col(), 1);
}

TEST_F(GridTest, CellsAreDrawnWithTheirStateAndText)
{
    Grid.SetCells(2, 1, QStringLiteral("szöveg"));
    EXPECT_EQ(Grid.Cells(2, 1), "szöveg");
    EXPECT_EQ(Grid.Cells(3, 1), "");
    Grid.SetCol(2);
    Grid.grab();
    EXPECT_EQ(Grid.States.value({0, 0}), TGridDrawState(TGridDrawStateFlag::gdFixed));
    EXPECT_EQ(Grid.States.value({0, 2}), TGridDrawState(TGridDrawStateFlag::gdFixed));
    EXPECT_TRUE(Grid.States.value({2, 1}).testFlag(TGridDrawStateFlag::gdSelected));
    EXPECT_EQ(Grid.States.value({1, 1}), TGridDrawState());
    EXPECT_EQ(Grid.Canvas(), nullptr);
}

TEST_F(GridTest, ACellWhoseDrawingFailsLeavesNoCanvasBehindAndTheErrorShowsAfterThePaint)
{
    tptest::MessageBoxRecorder boxes;
    Grid.Failing = std::pair(1, 1);
    Grid.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.Count() > 0; }, 5000));
    EXPECT_EQ(boxes.Texts(), QStringList({"A cella nem rajzolható."}));
    EXPECT_EQ(Grid.Canvas(), nullptr);
}

TEST_F(GridTest, MoreRowsAndColumnsThanFitScrollTheCurrentCellIntoViewBehindTheFixedOnes)
{
    Grid.SetRowCount(12);
    Grid.SetColCount(9);
    Grid.SetCells(1, 11, QStringLiteral("utolsó"));
    ASSERT_FALSE(Grid.findChildren<QScrollBar *>().isEmpty());
    QScrollBar *vert = nullptr;
    QScrollBar *horz = nullptr;
    for (QScrollBar *bar : Grid.findChildren<QScrollBar *>())
        (bar->orientation() == Qt::Vertical ? vert : horz) = bar;
    ASSERT_TRUE(vert && horz);
    EXPECT_TRUE(vert->isVisible());
    EXPECT_TRUE(horz->isVisible());
    EXPECT_EQ(Grid.ClientWidth(), 200 - vert->width());
    EXPECT_EQ(Grid.ClientHeight(), 100 - horz->height());

    Grid.setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 11);
    // The current row is in view, below the fixed title row.
    const QRect last = Grid.CellRect(1, 11);
    ASSERT_FALSE(last.isNull());
    EXPECT_LE(last.bottom(), Grid.ClientHeight() - 1);
    EXPECT_GT(Grid.TopRow(), 1);
    EXPECT_EQ(Grid.CellRect(1, 0).top(), 0) << "the fixed row stays";
    EXPECT_TRUE(Grid.CellRect(1, 1).isNull()) << "scrolled out of view";
    EXPECT_EQ(vert->value(), Grid.TopRow() - 1);
    // The cell under the mouse counts from the first row in view.
    const TGridCoord under = Grid.MouseCoord(last.center().x(), last.center().y());
    EXPECT_EQ(under.X, 1);
    EXPECT_EQ(under.Y, 11);

    // Moving the bar scrolls; the fixed column stays.
    horz->setValue(horz->maximum());
    EXPECT_GT(Grid.LeftCol(), 1);
    EXPECT_EQ(Grid.CellRect(0, 0).left(), 0);
    QTest::keyClick(&Grid, Qt::Key_Home);
    EXPECT_EQ(Grid.LeftCol(), 1);
    EXPECT_EQ(horz->value(), 0);
}

TEST_F(GridTest, WithoutScrollBarsOrWhenAllFitsNoBarShows)
{
    for (QScrollBar *bar : Grid.findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible());
    Grid.SetScrollBars(TScrollStyle::None);
    Grid.SetRowCount(12);
    for (QScrollBar *bar : Grid.findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Grid.ClientHeight(), 100);
}
