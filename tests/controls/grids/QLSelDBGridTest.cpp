/*
 * Tests TQLSelDBGrid, a read-only grid that marks rows by a key built from the field names in
 * SelectedKey. The marked keys are kept in SelectedList in the order they were marked, and an all
 * state stands for every row with an empty list. The fixture shows the grid over four records,
 * with ids 1 to 4 and codes c1 to c4, and records which mouse releases reach OnMouseUp. Tests
 * drive Insert, Ctrl+Insert, Ctrl+Delete, clicks in cells and the indicator, and double clicks.
 * They then check the list, the all flag, the cursor and painted colours.
 */
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A shown select grid over a memory table of ID, CODE and NAME, keyed by ID.
class SelGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Mem.FieldDefs().Add(QStringLiteral("CODE"), TFieldType::ftString, 10);
        Mem.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 30);
        Source.SetDataSet(&Mem);
        Grid.SetSelectedKey(QStringLiteral("ID"));
        Grid.SetDataSource(&Source);
        // Each release that reaches the handler is recorded, so tests can see when a marking right
        // press swallows its release.
        Grid.OnMouseUp = [this](TDBGrid *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            MouseUps.append(button);
        };
        Grid.resize(360, 200);
        Grid.show();
        // The records are added after the grid is shown and attached, and the cursor is left on
        // record 1.
        Mem.Open();
        for (int id = 1; id <= 4; ++id) {
            Mem.Append();
            Mem.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
            Mem.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("c%1").arg(id));
            Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Vevő %1").arg(id));
            Mem.Post();
        }
        Mem.First();
        QCoreApplication::processEvents();
    }

    QStringList Keys()
    {
        QStringList keys;
        for (int i = 0; i < Grid.SelectedList().Count(); ++i)
            keys << Grid.SelectedList().Strings(i);
        return keys;
    }
    // Sends one key press and release to the grid with the given modifiers.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&Grid, static_cast<Qt::Key>(key), modifiers); }
    // A double click as the window system delivers it: the second press
    // comes as a press and then as the double click.
    void DoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row)
    {
        QWidget *area = Grid.viewport();
        QTest::mouseClick(area, button, modifiers, RowPoint(row));
        QTest::mousePress(area, button, modifiers, RowPoint(row));
        QTest::mouseDClick(area, button, modifiers, RowPoint(row));
        QTest::mouseRelease(area, button, modifiers, RowPoint(row));
    }
    // The centre of the row's cell in model column 1, in viewport coordinates.
    QPoint RowPoint(int row)
    {
        return Grid.visualRect(Grid.Model().index(row, 1)).center();
    }
    // Samples 3 pixels left of and 3 pixels below the cell's top-right corner, mapped into grid
    // coordinates for a whole-grid grab. That spot shows the row's background rather than text.
    QColor PixelOfRow(const QImage &image, int row)
    {
        const QPoint point = Grid.viewport()->mapTo(&Grid, Grid.visualRect(Grid.Model().index(row, 1)).topRight());
        return image.pixelColor(point.x() - 3, point.y() + 3);
    }

    TMemDataSet Mem;
    TDataSource Source;
    TQLSelDBGrid Grid;
    QList<Qt::MouseButton> MouseUps;
};

} // namespace

TEST(SelGrid, NewGridDefaults)
{
    TQLSelDBGrid grid;
    EXPECT_EQ(grid.SelectColor(), 0x0000FF);
    EXPECT_EQ(grid.SelectHighlightColor(), 0x808000);
    EXPECT_TRUE(grid.SelectedKey().isEmpty());
    EXPECT_FALSE(grid.AllSelected());
    EXPECT_TRUE(grid.UseRightClick());
    EXPECT_EQ(grid.SelectedList().Count(), 0);
    EXPECT_TRUE(grid.ReadOnly());
    EXPECT_TRUE(grid.RowSelect());
    EXPECT_TRUE(grid.Indicator());
    EXPECT_EQ(grid.Color(), clInfoBk);
    // With no data source there is no current row, so nothing can be selected.
    EXPECT_FALSE(grid.CurrentRowSelected()) << "no data source";
}

// Constructing a grid leaves crDragCopy registered as a 32-by-32 picture. An id with no registered
// cursor yields the arrow shape.
TEST(SelGrid, TheDragCopyCursorIsOurPicture)
{
    TQLSelDBGrid grid;
    ASSERT_TRUE(Screen().HasCursor(crDragCopy));
    const QPixmap picture = Screen().Cursors(crDragCopy).pixmap();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_FALSE(Screen().HasCursor(-24));
    EXPECT_EQ(Screen().Cursors(-24).shape(), Qt::ArrowCursor);
}

TEST_F(SelGridTest, KeysSkipUnknownNamesWithTheirSeparator)
{
    struct Case {
        QString keyNames;
        QString key;
    };
    // Field texts are joined with ";". An unknown name in the middle vanishes together with its
    // separator, as in "2;c2". An unknown last name still leaves a trailing ";", as in "2;c2;".
    // Empty or wholly unknown names give an empty key.
    const QList<Case> cases{{"ID", "2"},         {"ID;CODE", "2;c2"},    {"ID;NOPE;CODE", "2;c2"},
                            {"ID;CODE;NOPE", "2;c2;"}, {"NOPE", ""},     {"", ""}};
    Mem.SetRecNo(2);
    for (const Case &c : cases) {
        Grid.SetSelectedKey(c.keyNames);
        EXPECT_EQ(Grid.GetSelectKey(), c.key) << c.keyNames.toStdString();
        // The cursor is on record 2, which is row 1, so the row key must equal the current key.
        EXPECT_EQ(Grid.RowKey(1), c.key) << c.keyNames.toStdString();
        EXPECT_EQ(Grid.RowKey(3), c.key.isEmpty() ? QString() : Grid.RowKey(3));
    }
    Grid.SetSelectedKey(QStringLiteral("ID;CODE"));
    EXPECT_EQ(Grid.RowKey(3), "4;c4");
    EXPECT_EQ(Mem.RecNo(), 2) << "reading a row's key leaves the cursor";
}

TEST_F(SelGridTest, InsertMarksInTheOrderOfMarkingAndUnmarks)
{
    // Insert toggles the current record. Keys are listed in marking order (3, 1, 2), not record
    // order.
    for (int recNo : {3, 1, 2}) {
        Mem.SetRecNo(recNo);
        Key(Qt::Key_Insert);
    }
    EXPECT_EQ(Keys(), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(Grid.RowMarked(0));
    EXPECT_FALSE(Grid.RowMarked(3));
    Mem.SetRecNo(1);
    EXPECT_TRUE(Grid.CurrentRowSelected());
    Key(Qt::Key_Insert);
    EXPECT_EQ(Keys(), (QStringList{"3", "2"}));
    EXPECT_FALSE(Grid.CurrentRowSelected());
    // Insert only marks rows and adds no record, so the table still holds four.
    EXPECT_EQ(Mem.RecordCount(), 4);
}

TEST_F(SelGridTest, ListedKeysAreFoundInAnyLetterCase)
{
    Grid.SetSelectedKey(QStringLiteral("CODE"));
    // The list holds "C2" while the record holds "c2"; the match ignores letter case, and
    // CurrentRowDelSel removes the key that was found.
    Grid.SelectedList().SetText(QStringLiteral("C2"));
    Mem.SetRecNo(2);
    EXPECT_TRUE(Grid.CurrentRowSelected());
    EXPECT_TRUE(Grid.RowMarked(1));
    Grid.CurrentRowDelSel();
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
}

// With no key names, Insert, SetAllSelected and Ctrl+Insert all have no effect. ResetSelection
// leaves the list as it is.
TEST_F(SelGridTest, WithoutKeyNamesNothingCanBeMarked)
{
    Grid.SetSelectedKey(QString());
    Key(Qt::Key_Insert);
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    Grid.SetAllSelected(true);
    EXPECT_FALSE(Grid.AllSelected());
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_FALSE(Grid.CurrentRowSelected());
    Grid.SelectedList().SetText(QStringLiteral("1"));
    Grid.ResetSelection();
    EXPECT_EQ(Keys(), QStringList{"1"}) << "nothing to reset without key names";
}

TEST_F(SelGridTest, AllRowsStateByKeysAndItsEnd)
{
    Mem.SetRecNo(1);
    Key(Qt::Key_Insert);
    // Ctrl+Insert switches to the all state and empties the list, even though record 1 was marked.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(Grid.AllSelected());
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(Grid.RowMarked(row));
    Mem.SetRecNo(3);
    Key(Qt::Key_Insert);
    EXPECT_FALSE(Grid.AllSelected()) << "unmarking one of all leaves nothing marked";
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
}

// Ctrl+Delete clears both the marks and the all state. It deletes no record and shows no message
// box, which MessageBoxRecorder counts.
TEST_F(SelGridTest, CtrlDeleteClearsTheMarksAndNeverTheRecord)
{
    tptest::MessageBoxRecorder boxes;
    Mem.SetRecNo(2);
    Key(Qt::Key_Insert);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    EXPECT_EQ(Mem.RecordCount(), 4);
    EXPECT_EQ(boxes.Count(), 0);
    Grid.SetAllSelected(true);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(Grid.AllSelected());
    EXPECT_EQ(Mem.RecordCount(), 4);
}

TEST_F(SelGridTest, AnEditableGridLeavesItsKeysToTheGrid)
{
    // A grid that is not read-only but not editing still marks with Insert. Once it is editing,
    // Insert and Ctrl+Insert go to the grid and mark nothing.
    Grid.SetReadOnly(false);
    Key(Qt::Key_Insert);
    EXPECT_EQ(Keys(), QStringList{"1"}) << "not read-only but editing nothing: the keys still mark";
    Grid.SelectedList().Clear();
    Grid.SetEditing(true);
    Key(Qt::Key_Insert);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    EXPECT_FALSE(Grid.AllSelected());
}

// Closing the table empties the list and ends the all state. A list set while the table is closed
// survives the next Open.
TEST_F(SelGridTest, ClosingEmptiesTheSelectionOpeningKeepsIt)
{
    Grid.SelectedList().SetText(QStringLiteral("1\n2"));
    Mem.Close();
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    Grid.SelectedList().SetText(QStringLiteral("4"));
    Mem.Open();
    EXPECT_EQ(Keys(), QStringList{"4"});
    Grid.SetAllSelected(true);
    Mem.Close();
    EXPECT_FALSE(Grid.AllSelected());
}

TEST_F(SelGridTest, RightPressMarksThePressedRowAndItsReleaseIsConsumed)
{
    // The right press moves the cursor to row 2 (record 3) and marks it, and its release never
    // reaches OnMouseUp. A plain left click only moves, and its release is reported. Ctrl with a
    // left click marks, appending after the existing key. A right click on a marked row unmarks
    // it.
    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, RowPoint(2));
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_EQ(Keys(), QStringList{"3"});
    EXPECT_TRUE(MouseUps.isEmpty());
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(Keys(), QStringList{"3"}) << "a plain left click only moves";
    EXPECT_EQ(MouseUps, QList<Qt::MouseButton>{Qt::LeftButton});
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(1));
    EXPECT_EQ(Keys(), (QStringList{"3", "2"}));
    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, RowPoint(2));
    EXPECT_EQ(Keys(), QStringList{"2"});
}

TEST_F(SelGridTest, PressesInTheIndicatorMarkThePressedRow)
{
    QWidget *indicator = Grid.verticalHeader()->viewport();
    // A point at half the indicator's width, at the vertical centre of the row, in the indicator
    // viewport's coordinates.
    const auto indicatorPoint = [this](int row) {
        return QPoint(Grid.verticalHeader()->width() / 2,
                      Grid.verticalHeader()->sectionViewportPosition(row) + Grid.rowHeight(row) / 2);
    };
    QTest::mouseClick(indicator, Qt::RightButton, {}, indicatorPoint(2));
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_EQ(Keys(), QStringList{"3"});
    EXPECT_TRUE(MouseUps.isEmpty()) << "the right release is consumed there too";
    QTest::mouseClick(indicator, Qt::LeftButton, Qt::ControlModifier, indicatorPoint(0));
    EXPECT_EQ(Mem.RecNo(), 1);
    EXPECT_EQ(Keys(), (QStringList{"3", "1"}));
    QTest::mouseClick(indicator, Qt::LeftButton, {}, indicatorPoint(3));
    EXPECT_EQ(Mem.RecNo(), 4);
    EXPECT_EQ(Keys(), (QStringList{"3", "1"})) << "a plain left press only moves";
    QTest::mouseClick(indicator, Qt::RightButton, {}, indicatorPoint(2));
    EXPECT_EQ(Keys(), QStringList{"1"});
}

TEST_F(SelGridTest, WithoutRightClickTheRightButtonOnlyMoves)
{
    // With right clicks off, the right press neither marks nor swallows its release.
    Grid.SetUseRightClick(false);
    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, RowPoint(2));
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    EXPECT_EQ(MouseUps, QList<Qt::MouseButton>{Qt::RightButton});
}

TEST_F(SelGridTest, RightDoubleClickTogglesTwiceThenFlipsAllRows)
{
    // The double click's first press marks the row and its second press unmarks it, and the double
    // click itself then sets the all state.
    DoubleClick(Qt::RightButton, {}, 0);
    EXPECT_TRUE(Grid.AllSelected()) << "marked, unmarked, then all";
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
    Grid.SetAllSelected(false);
    Grid.SelectedList().SetText(QStringLiteral("2"));
    DoubleClick(Qt::RightButton, {}, 2);
    EXPECT_TRUE(Grid.AllSelected()) << "3 marked, unmarked, then all";
    DoubleClick(Qt::RightButton, {}, 2);
    EXPECT_TRUE(Grid.AllSelected()) << "all reset by unmarking one, 3 marked, then all again";
    EXPECT_EQ(Grid.SelectedList().Count(), 0);
}

// Ctrl and Shift together make the double click flip to the all state. With Shift alone, both
// presses are plain left presses that only move the cursor, so the all state set before stays.
TEST_F(SelGridTest, CtrlShiftLeftDoubleClickFlipsAllRows)
{
    DoubleClick(Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, 1);
    EXPECT_TRUE(Grid.AllSelected());
    DoubleClick(Qt::LeftButton, Qt::ShiftModifier, 1);
    EXPECT_TRUE(Grid.AllSelected()) << "Shift alone is no request";
}

TEST_F(SelGridTest, MarkedRowsArePaintedInTheSelectionColours)
{
    // Records 2 and 3 are marked, and the cursor is left on record 3. Row 1 is therefore marked
    // only, row 2 is marked and current, and row 0 is neither.
    Grid.setFocus();
    Mem.SetRecNo(2);
    Key(Qt::Key_Insert);
    Mem.SetRecNo(3);
    Key(Qt::Key_Insert);
    Mem.SetRecNo(3);
    QCoreApplication::processEvents();
    tptest::SaveScreenshot(&Grid, QStringLiteral("selgrid.png"));
    const QImage image = Grid.grab().toImage();
    // SelectColor 0x0000FF paints as (255, 0, 0), and SelectHighlightColor 0x808000 as (0, 128,
    // 128), so the lowest byte of these colour values is red.
    EXPECT_EQ(PixelOfRow(image, 1), QColor(255, 0, 0)) << "marked: SelectColor";
    EXPECT_EQ(PixelOfRow(image, 2), QColor(0, 128, 128)) << "marked and highlighted: SelectHighlightColor";
    EXPECT_EQ(PixelOfRow(image, 0), ColorToQColor(clInfoBk)) << "unmarked";
}
