#include "tallyport/platform/ui/grids/DBGrid.h"

#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "support/GridClicks.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

using namespace tp;

namespace {

// Four guests (ID, NAME, CITY, NOTE) in a grid on the screen, on the first
// record's first column.
class DBGridCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes = std::make_unique<tptest::MessageBoxRecorder>();
        Guests.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Guests.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Guests.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 20);
        Guests.FieldDefs().Add(QStringLiteral("NOTE"), TFieldType::ftString, 20);
        Guests.Open();
        const char *rows[][3] = {
            {"Kiss Anna", "Eger", "ablak"}, {"Nagy Béla", "Győr", "csendes"},
            {"Tóth Cili", "Pécs", ""},      {"Szabó Dénes", "Vác", "késő"},
        };
        int id = 0;
        for (const auto &row : rows) {
            Guests.Append();
            Guests.FieldByName(QStringLiteral("ID"))->SetAsInteger(++id);
            Guests.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromUtf8(row[0]));
            Guests.FieldByName(QStringLiteral("CITY"))->SetAsString(QString::fromUtf8(row[1]));
            Guests.FieldByName(QStringLiteral("NOTE"))->SetAsString(QString::fromUtf8(row[2]));
            Guests.Post();
        }
        Guests.First();
        Source.SetDataSet(&Guests);
        Grid.SetDataSource(&Source);
        Grid.resize(600, 200);
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }

    // Clicks the data cell of a column and a data row (both from 0).
    bool Click(int column, int row)
    {
        const QRect cell = Grid.CellRect(column + Grid.IndicatorOffset(), row + Grid.TitleOffset());
        return tptest::ClickInLoop(Grid.viewport(), Grid.viewport()->mapFrom(&Grid, cell.center()));
    }
    // The grid's current cell as (column, row), and the dataset's record as a row.
    std::pair<int, int> Current() const { return {Grid.currentIndex().column(), Grid.currentIndex().row()}; }
    int RecordRow() const { return Guests.RecNo() - 1; }
    void TearDown() override { EXPECT_EQ(Boxes->Texts(), QStringList()); }

    std::unique_ptr<tptest::MessageBoxRecorder> Boxes;
    TMemDataSet Guests;
    TDataSource Source;
    TDBGrid Grid;
};

struct CellCase {
    const char *what;
    bool rowSelect;
    // A record is being edited: the move posts it, which reloads the rows.
    bool editing;
    // The user clicks the cell, or else the program makes it current.
    bool byClick;
    std::pair<int, int> cell;
};

void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << c.what;
}

class DBGridChosenCell : public DBGridCellTest, public ::testing::WithParamInterface<CellCase> {};

} // namespace

// The record and the column of the chosen cell are current together, whether
// the dataset's move reloads the rows (a record being edited is posted) or not.
TEST_P(DBGridChosenCell, TheChosenCellIsCurrent)
{
    const CellCase &c = GetParam();
    Grid.SetRowSelect(c.rowSelect);
    Grid.SetEditing(c.editing);
    if (c.editing) {
        Guests.Edit();
        Guests.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("erkély"));
    }
    ASSERT_EQ(Current(), std::pair(0, 0));
    if (c.byClick)
        ASSERT_TRUE(Click(c.cell.first, c.cell.second));
    else
        Grid.setCurrentIndex(Grid.Model().index(c.cell.second, c.cell.first));
    EXPECT_EQ(Current(), c.cell);
    EXPECT_EQ(Grid.CurrentColumn(), c.cell.first);
    EXPECT_EQ(RecordRow(), c.cell.second);
    EXPECT_EQ(Guests.State(), TDataSetState::dsBrowse);
    // It stays so while the event loop runs on.
    QTest::qWait(50);
    EXPECT_EQ(Current(), c.cell);
}

INSTANTIATE_TEST_SUITE_P(
    DBGrid, DBGridChosenCell,
    ::testing::Values(CellCase{"a click on another row's third column", false, false, true, {2, 2}},
                      CellCase{"a click in a row-selecting grid", true, false, true, {3, 1}},
                      CellCase{"a click while the record is edited", false, true, true, {2, 3}},
                      CellCase{"the program sets the current cell", false, false, false, {1, 3}},
                      CellCase{"the program sets a cell while the record is edited", false, true, false, {3, 2}}),
    [](const ::testing::TestParamInfo<CellCase> &info) {
        QString name = QString::fromLatin1(info.param.what);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        return name.toStdString();
    });

// A dataset that moves by itself keeps the user's column; so does a click on
// a cell of the same row.
TEST_F(DBGridCellTest, TheDatasetMovingByItselfKeepsTheColumn)
{
    ASSERT_TRUE(Click(2, 0));
    EXPECT_EQ(Current(), std::pair(2, 0));
    Guests.Next();
    EXPECT_EQ(Current(), std::pair(2, 1));
    ASSERT_TRUE(Guests.Locate(QStringLiteral("ID"), Variant(4)));
    EXPECT_EQ(Current(), std::pair(2, 3));
    Guests.First();
    EXPECT_EQ(Current(), std::pair(2, 0));
    ASSERT_TRUE(Click(1, 0));
    Guests.Last();
    EXPECT_EQ(Current(), std::pair(1, 3));
}

// One click on another row's cell and typing edits that cell.
TEST_F(DBGridCellTest, AClickAndTypingEditTheClickedCell)
{
    Grid.SetEditing(true);
    Grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
    ASSERT_TRUE(Click(3, 2));
    // Each key goes where the focus is: the first opens the editor, which takes the rest.
    for (const char key : std::string("napos"))
        QTest::keyClick(QApplication::focusWidget(), key);
    QLineEdit *editor = Grid.InplaceEdit();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "napos");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Guests.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(RecordRow(), 2);
    EXPECT_EQ(Guests.FieldByName(QStringLiteral("NOTE"))->AsString(), "napos");
    EXPECT_EQ(Guests.FieldByName(QStringLiteral("NAME"))->AsString(), "Tóth Cili");
}
