#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/grids/MVClickGrid.h"
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "support/GridClicks.h"
#include "support/MessageBoxRecorder.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

using namespace tp;

namespace {

using Cell = std::pair<int, int>;

// A grid of the library on the screen, as a click test needs it: where a
// data cell (column, row, both from 0) lies on the area that takes the
// clicks, and which cell is current.
struct ShownGrid {
    std::unique_ptr<QWidget> Grid;
    QWidget *Area = nullptr;
    std::function<QPoint(Cell)> CellPoint;
    std::function<Cell()> Current;
};

template <class Grid> ShownGrid DataGrid(std::unique_ptr<Grid> grid, TDataSource &source)
{
    Grid *shown = grid.get();
    shown->SetDataSource(&source);
    return {std::move(grid), shown->viewport(),
            [shown](Cell cell) { return shown->visualRect(shown->Model().index(cell.second, cell.first)).center(); },
            [shown] { return Cell(shown->currentIndex().column(), shown->currentIndex().row()); }};
}

struct GridKind {
    const char *name;
    std::function<ShownGrid(TDataSource &)> make;
};

void PrintTo(const GridKind &kind, std::ostream *os)
{
    *os << kind.name;
}

const GridKind Kinds[] = {
    {"CheckGrid",
     [](TDataSource &source) {
         auto grid = std::make_unique<TQLDBCheckGrid>();
         for (const char *field : {"ID", "NAME", "CITY"})
             grid->AddColumn(QString::fromLatin1(field));
         grid->SetKeyField(QStringLiteral("ID"));
         return DataGrid(std::move(grid), source);
     }},
    {"SelectGrid",
     [](TDataSource &source) {
         auto grid = std::make_unique<TQLSelDBGrid>();
         grid->SetSelectedKey(QStringLiteral("ID"));
         return DataGrid(std::move(grid), source);
     }},
    {"ExtendedGrid", [](TDataSource &source) { return DataGrid(std::make_unique<TExDBGrid>(), source); }},
    // The click grid holds its own texts: the data rows follow its title row.
    {"ClickGrid",
     [](TDataSource &) {
         auto grid = std::make_unique<TMVClickGrid>();
         grid->SetColCount(4);
         grid->SetRowCount(5);
         for (int row = 1; row < 5; ++row)
             for (int col = 0; col < 4; ++col)
                 grid->SetCells(col, row, QStringLiteral("%1.%2").arg(row).arg(col));
         TMVClickGrid *shown = grid.get();
         return ShownGrid{std::move(grid), shown,
                          [shown](Cell cell) {
                              return shown->CellRect(cell.first, cell.second + 1).center() + shown->ClientRect().topLeft();
                          },
                          [shown] { return Cell(shown->Col(), shown->Row() - 1); }};
     }},
};

// Four guests (ID, NAME, OK, CITY), the first current, and no message box.
class GuestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Guests.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Guests.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Guests.FieldDefs().Add(QStringLiteral("OK"), TFieldType::ftBoolean);
        Guests.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 20);
        Guests.Open();
        for (int id = 1; id <= 4; ++id) {
            Guests.Append();
            Guests.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
            Guests.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Vendég %1").arg(id));
            Guests.FieldByName(QStringLiteral("CITY"))->SetAsString(QStringLiteral("Város %1").arg(id));
            Guests.Post();
        }
        Guests.First();
        Source.SetDataSet(&Guests);
    }
    void TearDown() override { EXPECT_EQ(Boxes.Texts(), QStringList()); }

    tptest::MessageBoxRecorder Boxes;
    TMemDataSet Guests;
    TDataSource Source;
};

class GridCellClick : public GuestsTest, public ::testing::WithParamInterface<GridKind> {
protected:
    void SetUp() override
    {
        GuestsTest::SetUp();
        Shown = GetParam().make(Source);
        Shown.Grid->resize(500, 200);
        Shown.Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Shown.Grid.get()));
    }
    void TearDown() override
    {
        Shown = {};
        GuestsTest::TearDown();
    }

    ShownGrid Shown;
};

} // namespace

// One click on a cell of another row, off the first column: that cell is
// current, and in a data grid its record too.
TEST_P(GridCellClick, AClickMakesTheClickedCellCurrent)
{
    const bool dataGrid = Shown.Grid->inherits("tp::TDBGrid");
    for (const Cell &cell : {Cell(2, 2), Cell(1, 3), Cell(2, 0)}) {
        ASSERT_TRUE(tptest::ClickInLoop(Shown.Area, Shown.CellPoint(cell)));
        EXPECT_EQ(Shown.Current(), cell);
        EXPECT_EQ(dataGrid ? Guests.RecNo() : cell.second + 1, cell.second + 1);
    }
}

// The extended grid enters the clicked column: its column-enter work sees
// that column (and switches editing by its field).
TEST_F(GuestsTest, TheExtendedGridEntersTheClickedColumn)
{
    TExDBGrid grid;
    grid.SetDataSource(&Source);
    QList<int> entered;
    grid.OnColEnter = [&entered](TExDBGrid *sender) { entered << sender->CurrentColumn(); };
    grid.resize(500, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Every column entering the click causes sees the clicked column.
    const auto click = [&](int column, int row) {
        entered.clear();
        EXPECT_TRUE(tptest::ClickInLoop(grid.viewport(), grid.visualRect(grid.Model().index(row, column)).center()));
        EXPECT_FALSE(entered.isEmpty());
        EXPECT_EQ(entered.count(column), entered.size()) << column;
    };
    click(3, 2);
    EXPECT_TRUE(grid.Editing()) << "a text column is edited in place";
    click(2, 1);
    EXPECT_FALSE(grid.Editing()) << "a Boolean column is toggled, not edited";
    EXPECT_EQ(Guests.RecNo(), 2);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridCellClick, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<GridKind> &info) { return std::string(info.param.name); });
