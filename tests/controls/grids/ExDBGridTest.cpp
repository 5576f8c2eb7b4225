/*
 * Checks TExDBGrid, a data-aware grid over a TDataSource. The areas covered are its defaults, null
 * and Boolean display, picture fitting, sorting title clicks, title and row heights, scroll bars,
 * mouse and key events, the clipboard, cell hints, and the in-place, memo and lookup editors. Most
 * tests use ExGridTest, whose three-row memory table and fixed column widths are rebuilt for each
 * test. ExGridLookupTest adds a second table behind a lookup column. Pixel checks grab the shown
 * grid, so they depend on the fixture's sizes and on pending events being processed first.
 */
#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/data/DBMemo.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "support/LookupField.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Latin-1 turns each PNG byte into one character, so the image can pass through the blob field's
// string setter.
QString PictureBytes(const QSize &size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes);
}

// A shown grid over a memory table of ID, NAME, OK (Boolean), NOTE (memo)
// and PIC (picture), three rows, with nulls in the third.
class ExGridTest : public ::testing::Test {
protected:
    // Field definitions must exist before Open(). Row 1 gets a red 40x20 picture and a two-line
    // note, and row 2 gets blob bytes that are not an image. Row 3 is appended and posted blank,
    // so every field is null. First() leaves row 0 current.
    void SetUp() override
    {
        Mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Mem.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 40);
        Mem.FieldDefs().Add(QStringLiteral("OK"), TFieldType::ftBoolean);
        Mem.FieldDefs().Add(QStringLiteral("NOTE"), TFieldType::ftMemo);
        Mem.FieldDefs().Add(QStringLiteral("PIC"), TFieldType::ftBlob);
        Source.SetDataSet(&Mem);
        Grid.SetDataSource(&Source);
        Grid.resize(460, 160);
        Grid.show();
        Mem.Open();
        Add(1, QStringLiteral("Kovács Éva"), true, QStringLiteral("első sor\nmásodik sor"), PictureBytes({40, 20}, Qt::red));
        Add(2, QStringLiteral("Nagy"), false, QStringLiteral("rövid"), QStringLiteral("no picture"));
        Mem.Append();
        Mem.Post();
        Mem.First();
        // Widths are set once the columns exist. processEvents lets the layout settle before tests
        // read geometry.
        const QList<int> widths{40, 100, 40, 110, 80};
        for (int i = 0; i < widths.size(); ++i)
            Column(i).SetWidth(widths[i]);
        QCoreApplication::processEvents();
    }
    void Add(int id, const QString &name, bool ok, const QString &note, const QString &picture)
    {
        Mem.Append();
        Field("ID")->SetAsInteger(id);
        Field("NAME")->SetAsString(name);
        Field("OK")->SetAsBoolean(ok);
        Field("NOTE")->SetAsString(note);
        Field("PIC")->SetAsString(picture);
        Mem.Post();
    }
    TField *Field(const char *name) { return Mem.FieldByName(QString::fromLatin1(name)); }
    // Visible column indexes follow the definition order, so 0 to 4 are ID, NAME, OK, NOTE and
    // PIC.
    TColumn &Column(int index) { return *Grid.Model().VisibleColumn(index); }
    // Goes to the grid itself, not to an open editor; editor keys are sent to InplaceEdit()
    // directly.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&Grid, static_cast<Qt::Key>(key), modifiers); }
    void GoToColumn(int column)
    {
        // Changes only the column and keeps the current row.
        Grid.setCurrentIndex(Grid.Model().index(Grid.CurrentRow(), column));
    }
    // Viewport coordinates, the frame that mouse events sent to Grid.viewport() expect.
    QPoint CellPoint(int row, int column) { return Grid.visualRect(Grid.Model().index(row, column)).center(); }
    // The second record's name typed into the in-place editor, ended by `key`.
    void TypeSecondName(const QString &name, Qt::Key key)
    {
        // Editing must be on and the grid focused before F2 opens the editor. Next() moves the
        // dataset, and the grid follows it to row 1. selectAll makes the typing replace the old
        // name.
        Grid.SetEditing(true);
        Grid.setFocus();
        Mem.Next();
        GoToColumn(1);
        Key(Qt::Key_F2);
        ASSERT_NE(Grid.InplaceEdit(), nullptr);
        Grid.InplaceEdit()->selectAll();
        QTest::keyClicks(Grid.InplaceEdit(), name);
        QTest::keyClick(Grid.InplaceEdit(), key);
        QCoreApplication::processEvents();
    }
    void ClickTitle(int column)
    {
        // Five pixels inside the section's left edge, in the header viewport's coordinates.
        const int x = Grid.horizontalHeader()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(Grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    }

    TMemDataSet Mem;
    TDataSource Source;
    TExDBGrid Grid;
};

} // namespace

// A fresh grid has no sort column (-1 in both OrderColumn and LastOrderColumn), draws the current
// cell in 0x800000 with 0xFFFFFF text, and shows no null marks.
TEST(ExGrid, NewGridDefaults)
{
    TExDBGrid grid;
    EXPECT_TRUE(grid.AllowAutoAppend());
    EXPECT_FALSE(grid.AllowDelete());
    EXPECT_FALSE(grid.AllowInsert());
    EXPECT_FALSE(grid.DefaultDrawing());
    EXPECT_EQ(grid.EditColor(), clWindow);
    EXPECT_TRUE(grid.DisplayImages());
    EXPECT_TRUE(grid.DisplayMemo());
    EXPECT_TRUE(grid.DisplayBoolean());
    EXPECT_FALSE(grid.DisplayNull());
    EXPECT_FALSE(grid.DisplayBoolNull());
    EXPECT_FALSE(grid.GridAutoSize());
    EXPECT_FALSE(grid.GridAutoWidth());
    EXPECT_EQ(grid.OrderColumn(), -1);
    EXPECT_EQ(grid.LastOrderColumn(), -1);
    EXPECT_FALSE(grid.LastDescOrder());
    EXPECT_EQ(grid.HighlightColor(), 0x800000);
    EXPECT_EQ(grid.ImageHighlightColor(), clWindow);
    EXPECT_EQ(grid.HighlightFontColor(), 0xFFFFFF);
    EXPECT_EQ(grid.MemoViewType(), TMemoViewType::WordWrapOn);
    EXPECT_TRUE(grid.NullText().isEmpty());
}

TEST_F(ExGridTest, NullTexts)
{
    struct Case {
        bool displayNull;
        QString nullText;
        QString shown;
    };
    // With DisplayNull on, an empty or all-space NullText falls back to [NULL]; with it off, a
    // null cell is empty whatever NullText holds. The non-null row 0 shows "1" in every case.
    const QList<Case> cases{{true, "  ", "[NULL]"}, {true, "", "[NULL]"}, {true, "n/a", "n/a"}, {false, "n/a", ""}};
    for (const Case &c : cases) {
        Grid.SetDisplayNull(c.displayNull);
        Grid.SetNullText(c.nullText);
        EXPECT_EQ(Grid.GetCellDisplayText(2, Column(0)), c.shown) << c.nullText.toStdString();
        EXPECT_EQ(Grid.GetCellDisplayText(0, Column(0)), "1");
    }
    // A field's own OnGetText handler decides the text even of the null row.
    Field("ID")->OnGetText = [](const TField *, const Variant &, QString &text, bool) { text = QStringLiteral("own"); };
    EXPECT_EQ(Grid.GetCellDisplayText(2, Column(0)), "own") << "a field with its own text makes it";
}

TEST(ExGrid, PicturesFitTheCellKeepingTheirProportions)
{
    struct Case {
        QRect cell;
        QSize picture;
        QRect fitted;
    };
    // The picture is scaled to fit and then centred. 3x4 in 30x20 is height-bound at scale 5, so
    // 15x20, and the offset 7.5 drops to 7. 100x100 in a 40x20 cell at x 10 becomes 20x20 at x 20.
    // A 0x0 picture gives an empty rect at the cell's centre.
    const QList<Case> cases{
        {{10, 20, 40, 20}, {100, 100}, {20, 20, 20, 20}},
        {{0, 0, 30, 20}, {3, 4}, {7, 0, 15, 20}},
        {{0, 0, 100, 10}, {40, 20}, {40, 0, 20, 10}},
        {{0, 0, 5, 100}, {20, 10}, {0, 49, 5, 2}}, // 2.5 goes to the even 2
        {{0, 0, 30, 20}, {0, 0}, {15, 10, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TExDBGrid::FitPicture(c.cell, c.picture), c.fitted);
}

// Without UseEmbeddedTitleClick, a title click only raises OnTitleClick and sets no order. With
// it, OnEmbeddedSort takes the click instead and OnTitleClick stays at one call. A first click on
// a column asks ascending and a second asks descending. Last* keeps the order from before the
// latest click: column 1 ascending after two clicks on it, then column 1 descending once column 0
// is clicked.
TEST_F(ExGridTest, TwoClicksOnOneTitleAskForAscendingThenDescending)
{
    QList<int> requests;
    int titleClicks = 0;
    Grid.OnTitleClick = [&titleClicks](TColumn *) { ++titleClicks; };
    ClickTitle(1);
    EXPECT_EQ(titleClicks, 1) << "without a sort handler: the ordinary event";
    EXPECT_EQ(Grid.OrderColumn(), -1);
    Grid.SetUseEmbeddedTitleClick(true);
    Grid.OnEmbeddedSort = [&requests](TExDBGrid *grid, TColumn *column) {
        requests << column->Index() << (grid->DescOrder() ? 1 : 0);
    };
    ClickTitle(1);
    ClickTitle(1);
    EXPECT_EQ(requests, (QList<int>{1, 0, 1, 1}));
    EXPECT_EQ(Grid.LastOrderColumn(), 1);
    EXPECT_FALSE(Grid.LastDescOrder());
    ClickTitle(0);
    EXPECT_EQ(Grid.OrderColumn(), 0);
    EXPECT_FALSE(Grid.DescOrder());
    EXPECT_TRUE(Grid.LastDescOrder());
    EXPECT_EQ(titleClicks, 1);
}

TEST_F(ExGridTest, TitleHeights)
{
    // The single-line title height: 17 scaled to the grid font.
    const int plain = TDesignScale(Grid.font()).Height(17);
    Grid.SetMultiLineTitles(true);
    EXPECT_GE(Grid.TitleHeight(), plain);
    const int oneLine = Grid.TitleHeight();
    // At 30 pixels the caption must wrap, adding more than half a line.
    Column(1).SetWidth(30);
    Column(1).SetTitleCaption(QStringLiteral("A vevő teljes neve"));
    Grid.UpdateTitleHeight();
    EXPECT_GT(Grid.TitleHeight(), oneLine + QFontMetrics(Grid.font()).height() / 2);
    const int withLines = Grid.TitleHeight();
    Grid.setShowGrid(false);
    Grid.UpdateTitleHeight();
    EXPECT_EQ(Grid.TitleHeight(), withLines - 1) << "one pixel less without row lines";
    Grid.setShowGrid(true);
    Grid.SetMultiLineTitles(false);
    EXPECT_EQ(Grid.TitleHeight(), plain);
    // Once a row height is set, the single-line title is a font line plus 4 rather than the scaled
    // 17.
    Grid.SetDefaultRowHeight(30);
    EXPECT_EQ(Grid.DefaultRowHeight(), 30);
    EXPECT_EQ(Grid.TitleHeight(), QFontMetrics(Grid.font()).height() + 4);
}

TEST_F(ExGridTest, TitlesTakeTheirOwnAlignmentNotTheCells)
{
    // The dark pixels of the ID title (a number column, its cells right-aligned)
    // in the left and the right half of the title cell.
    auto halves = [this] {
        QHeaderView *titles = Grid.horizontalHeader();
        const QImage shot = titles->viewport()->grab().toImage();
        const int left = titles->sectionViewportPosition(0);
        const int width = titles->sectionSize(0);
        QPair<int, int> dark{0, 0};
        for (int x = left; x < left + width - 1; ++x)
            for (int y = 0; y < shot.height() - 1; ++y)
                if (qGray(shot.pixel(x, y)) < 100)
                    ++(x < left + width / 2 ? dark.first : dark.second);
        return dark;
    };
    // ID's cells are right-aligned, so a title copying the cell alignment would show dark pixels
    // in the right half.
    ASSERT_EQ(Column(0).Alignment(), TAlignment::taRightJustify);
    for (const bool multiLine : {false, true}) {
        Grid.SetMultiLineTitles(multiLine);
        auto dark = halves();
        EXPECT_GT(dark.first, 0) << multiLine;
        EXPECT_EQ(dark.second, 0) << multiLine << ": a title is left-aligned until told otherwise";
        Column(0).SetTitleAlignment(TAlignment::taRightJustify);
        dark = halves();
        EXPECT_EQ(dark.first, 0) << multiLine;
        EXPECT_GT(dark.second, 0) << multiLine;
        // Reset, so the multi-line pass also starts from a left-aligned title.
        Column(0).SetTitleAlignment(TAlignment::taLeftJustify);
    }
}

TEST_F(ExGridTest, MultiLineTitlesAreMeasuredInTheirColumnsTitleFont)
{
    Grid.SetMultiLineTitles(true);
    Column(1).SetWidth(60);
    Column(1).SetTitleCaption(QStringLiteral("A vevő teljes neve"));
    Grid.UpdateTitleHeight();
    const int inGridFont = Grid.TitleHeight();
    QFont big = Grid.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    Column(1).SetTitleFont(big);
    Grid.UpdateTitleHeight();
    // Doubling the title font must raise the wrapped title by more than a whole grid-font line, so
    // the wrapping is measured in the title font.
    EXPECT_GT(Grid.TitleHeight(), inGridFont + QFontMetrics(Grid.font()).height());
    tptest::SaveScreenshot(&Grid, QStringLiteral("ExDBGridTitleFont.png"));
    // A title row set lower cuts the title: its last line shown ends in an ellipsis.
    Column(1).SetTitleFont(Grid.font());
    Grid.SetDefaultRowHeight(20);
    // Nothing asserts the ellipsis; only the saved picture records it.
    tptest::SaveScreenshot(&Grid, QStringLiteral("ExDBGridTitleEllipsis.png"));
}

TEST_F(ExGridTest, ShowingMemosSwitchesTheWholeMemoSizingWithThem)
{
    // A memo's display text is short; its whole text is long.
    Field("NOTE")->OnGetText = [](const TField *, const Variant &, QString &text, bool) { text = QStringLiteral("(M)"); };
    // GridAutoSize sizes from the display text "(M)", while FullSizeMemo sizes the memo column
    // from the whole note. DisplayMemo off falls back to the display-text width but keeps the
    // FullSizeMemo flag, and turning it on restores the whole width.
    Grid.SetGridAutoSize(true);
    const int plain = Column(3).Width();
    Grid.SetFullSizeMemo(true);
    const int whole = Column(3).Width();
    ASSERT_NE(whole, plain);
    Grid.SetDisplayMemo(false);
    EXPECT_EQ(Column(3).Width(), plain);
    EXPECT_TRUE(Grid.FullSizeMemo()) << "the flag stays";
    Grid.SetDisplayMemo(true);
    EXPECT_EQ(Column(3).Width(), whole);
}

TEST_F(ExGridTest, TheLookFollowsAColourSetLaterAndTheGridHasNoFrame)
{
    // With Cells3D, white becomes FixedColor; without it, silver 0xC0C0C0 becomes clWindow. Other
    // colours are kept.
    EXPECT_EQ(Grid.frameShape(), QFrame::NoFrame);
    Grid.SetCells3D(true);
    Grid.SetColor(0xFFFFFF);
    EXPECT_EQ(Grid.Color(), Grid.FixedColor());
    Grid.SetCells3D(false);
    Grid.SetColor(0xC0C0C0);
    EXPECT_EQ(Grid.Color(), clWindow);
    Grid.SetColor(0x00FF00);
    EXPECT_EQ(Grid.Color(), TColor(0x00FF00)) << "other colours stay";

    // The raised look needs the cell lines: without them the grid looks flat.
    Grid.setShowGrid(false);
    Grid.SetColor(clWindow);
    Grid.SetCells3D(true);
    EXPECT_EQ(Grid.Color(), clWindow);
    Grid.setShowGrid(true);
    Grid.SetCells3D(false);
    Grid.SetCells3D(true);
    EXPECT_EQ(Grid.Color(), Grid.FixedColor());
    const QImage raised = Grid.grab().toImage();
    Grid.setShowGrid(false);
    const QImage flat = Grid.grab().toImage();
    // visualRect is in viewport coordinates. Shifting it by the viewport's position makes it index
    // the grabbed image of the whole grid.
    const QRect cell = Grid.visualRect(Grid.Model().index(0, 1)).translated(Grid.viewport()->pos());
    EXPECT_EQ(raised.pixel(cell.left() + 5, cell.top()), ColorToQColor(clHighlightText).rgb()) << "the raised top line";
    EXPECT_NE(flat.pixel(cell.left() + 5, cell.top()), ColorToQColor(clHighlightText).rgb());
}

TEST_F(ExGridTest, AGridThatAlwaysShowsItsSelectionFramesTheSelectedCellDotted)
{
    // DrawFocusRect keeps a frame on the current cell while the grid is unfocused. The cell's top
    // edge must hold black pixels and no yellow ones.
    Grid.SetDrawFocusRect(true);
    GoToColumn(1);
    Grid.clearFocus();
    ASSERT_FALSE(Grid.hasFocus());
    const QImage shown = Grid.grab().toImage();
    const QRect cell = Grid.visualRect(Grid.currentIndex()).translated(Grid.viewport()->pos());
    int black = 0;
    int yellow = 0;
    for (int x = cell.left(); x < cell.right(); ++x) {
        const QColor pixel = shown.pixelColor(x, cell.top());
        black += pixel == QColor(Qt::black);
        yellow += pixel == QColor(Qt::yellow);
    }
    EXPECT_GT(black, 0);
    EXPECT_EQ(yellow, 0) << "the yellow frame is for a selected cell the focus is not on";
}

TEST_F(ExGridTest, TheCurrentRecordsArrowIsTheGridsOwnPicture)
{
    // The grid's arrow resource is 6x11 pixels.
    const QImage arrow = QImage::fromData(ResourceData(QStringLiteral("DBGARROW")));
    EXPECT_EQ(arrow.size(), QSize(6, 11));
    // The third record has no name: its row shows the arrow, not the plus sign.
    Grid.SetCheckField(QStringLiteral("NAME"));
    Mem.Last();
    QCoreApplication::processEvents();
    const QImage shown = Grid.grab().toImage();
    const QRect cell = Grid.visualRect(Grid.Model().index(2, 0)).translated(Grid.viewport()->pos());
    // The black pixels of the indicator cell on the current row make the picture.
    QRect black;
    // x covers only the indicator column left of the viewport. The union of the black pixels must
    // be exactly the 6x11 arrow, starting at x 3.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = 0; x < Grid.viewport()->x(); ++x)
            if (shown.pixelColor(x, y) == QColor(Qt::black))
                black |= QRect(x, y, 1, 1);
    EXPECT_EQ(black.size(), QSize(6, 11));
    EXPECT_EQ(black.left(), 3);
    tptest::SaveScreenshot(&Grid, QStringLiteral("ExDBGridArrow.png"));
}

TEST_F(ExGridTest, MultiLineTitlesFollowAColumnsNewWidth)
{
    Column(1).SetTitleCaption(QStringLiteral("A vevő teljes neve"));
    Column(1).SetWidth(300);
    Grid.SetMultiLineTitles(true);
    const int wide = Grid.TitleHeight();
    // A width change alone recomputes the multi-line title height, with no UpdateTitleHeight call.
    // Narrowing wraps the title and widening restores the single-line height.
    Column(1).SetWidth(30);
    EXPECT_GT(Grid.TitleHeight(), wide + QFontMetrics(Grid.font()).height() / 2) << "the narrow title wraps";
    Column(1).SetWidth(300);
    EXPECT_EQ(Grid.TitleHeight(), wide);
}

TEST_F(ExGridTest, AUsersRowResizeGivesEveryRowItsHeight)
{
    // Dragging one row's section to 41 makes 41 the default for every row, including a row
    // appended later. The title drops to a font line plus 4, as SetDefaultRowHeight does.
    Grid.verticalHeader()->resizeSection(1, 41);
    EXPECT_EQ(Grid.DefaultRowHeight(), 41);
    for (int row = 0; row < Grid.RowCount(); ++row)
        EXPECT_EQ(Grid.rowHeight(row), 41) << row;
    EXPECT_EQ(Grid.TitleHeight(), QFontMetrics(Grid.font()).height() + 4) << "as setting the row height does";
    Mem.Append();
    Mem.Post();
    EXPECT_EQ(Grid.rowHeight(Grid.RowCount() - 1), 41) << "a new row too";
    EXPECT_EQ(Grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Interactive) << "the user may drag a row's edge";
}

TEST_F(ExGridTest, RowHeightsSurviveLayoutAndFontChangesUntilTheFontOutgrowsThem)
{
    // A set height of 34 survives column width changes, a data source reset and a smaller font. A
    // font whose line plus the 3-pixel row margin needs more raises the height to that sum. Titles
    // always follow the font line plus 4.
    Grid.SetDefaultRowHeight(34);
    Column(0).SetWidth(70);
    Source.SetDataSet(nullptr);
    Source.SetDataSet(&Mem);
    EXPECT_EQ(Grid.DefaultRowHeight(), 34) << "columns and data changing keep the height";

    QFont small = Grid.font();
    // Half the application font's line, at least 6 pixels.
    small.setPixelSize(std::max(6, QFontMetrics(QApplication::font()).height() / 2));
    Grid.setFont(small);
    EXPECT_EQ(Grid.DefaultRowHeight(), 34) << "a smaller font keeps the height that was set";
    EXPECT_EQ(Grid.TitleHeight(), QFontMetrics(small).height() + 4) << "the titles follow the font";

    QFont large = Grid.font();
    large.setPixelSize(3 * QFontMetrics(QApplication::font()).height());
    Grid.setFont(large);
    const int line = QFontMetrics(large).height();
    EXPECT_EQ(Grid.DefaultRowHeight(), line + 3) << "a line of the larger font fits with the rows' margin";
    EXPECT_EQ(Grid.rowHeight(0), line + 3);
    EXPECT_EQ(Grid.TitleHeight(), line + 4);
}

TEST(ExGrid, RowsFollowTheFontUntilAHeightIsSet)
{
    TExDBGrid grid;
    QFont small = grid.font();
    small.setPixelSize(std::max(6, QFontMetrics(QApplication::font()).height() / 2));
    grid.setFont(small);
    // Without a set height, rows follow the font: its line plus 3.
    EXPECT_EQ(grid.DefaultRowHeight(), QFontMetrics(small).height() + 3);
}

TEST_F(ExGridTest, ScrollBarsShowOnlyTheAllowedBarsAndOnlyWhenNeeded)
{
    EXPECT_EQ(Grid.ScrollBars(), TScrollStyle::Both);
    struct Case {
        TScrollStyle style;
        bool horizontal;
        bool vertical;
    };
    const QList<Case> cases{{TScrollStyle::Both, true, true},
                            {TScrollStyle::Horizontal, true, false},
                            {TScrollStyle::Vertical, false, true},
                            {TScrollStyle::None, false, false}};
    // At 200x55 the table overflows both ways, so each style shows exactly the bars it allows. At
    // 900x400 nothing overflows, so even Both shows no bar.
    Grid.resize(200, 55);
    for (const Case &c : cases) {
        Grid.SetScrollBars(c.style);
        QCoreApplication::processEvents();
        EXPECT_EQ(Grid.horizontalScrollBar()->isVisible(), c.horizontal) << static_cast<int>(c.style);
        EXPECT_EQ(Grid.verticalScrollBar()->isVisible(), c.vertical) << static_cast<int>(c.style);
    }
    Grid.SetScrollBars(TScrollStyle::Both);
    Grid.resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Grid.horizontalScrollBar()->isVisible()) << "everything fits";
    EXPECT_FALSE(Grid.verticalScrollBar()->isVisible());
}

TEST_F(ExGridTest, MouseMovesRaiseOnMouseMoveInGridCoordinates)
{
    QList<TGridCoord> cells;
    QList<Qt::MouseButton> buttons;
    // The handler's x and y map through MouseCoord to grid coordinates, where the indicator column
    // and the title row count as 0. Data cell (1, 2) is X 3, Y 2, and column 1's title is X 2, Y
    // 0.
    Grid.OnMouseMove = [&](TDBGrid *grid, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        cells.append(grid->MouseCoord(x, y));
        buttons.append(button);
    };
    QTest::mouseMove(Grid.viewport(), CellPoint(1, 2));
    const int titleX = Grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseMove(Grid.horizontalHeader()->viewport(), QPoint(titleX, 5));
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].X, 3);
    EXPECT_EQ(cells[0].Y, 2);
    EXPECT_EQ(cells[1].X, 2);
    EXPECT_EQ(cells[1].Y, 0) << "the title row";
    EXPECT_EQ(buttons[0], Qt::NoButton);
}

TEST_F(ExGridTest, OnMouseDownComesBeforeThePressMakesItsRowCurrent)
{
    QList<int> records;
    // RecNo is 1-based. The row-1 press sees record 1 before moving to 2, and the indicator press
    // on row 2 sees record 2 before moving to 3.
    Grid.OnMouseDown = [&](TDBGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { records << Mem.RecNo(); };
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, CellPoint(1, 1));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, CellPoint(1, 1));
    EXPECT_EQ(Mem.RecNo(), 2);
    const QPoint indicator(Grid.verticalHeader()->width() / 2,
                           Grid.verticalHeader()->sectionViewportPosition(2) + Grid.rowHeight(2) / 2);
    QTest::mousePress(Grid.verticalHeader()->viewport(), Qt::LeftButton, {}, indicator);
    QTest::mouseRelease(Grid.verticalHeader()->viewport(), Qt::LeftButton, {}, indicator);
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_EQ(records, (QList<int>{1, 2})) << "raised once, on the record current before the press";
}

TEST_F(ExGridTest, RightPressOpensThePopupMenuUnlessTheOwnerTakesIt)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Másolás"));
    int rightClicks = 0;
    int downs = 0;
    Grid.OnMouseDown = [&](TDBGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };

    // With no menu, a right press is an ordinary press: it raises OnMouseDown and moves to record
    // 2.
    QTest::mousePress(Grid.viewport(), Qt::RightButton, {}, CellPoint(1, 1));
    QTest::mouseRelease(Grid.viewport(), Qt::RightButton, {}, CellPoint(1, 1));
    EXPECT_FALSE(menu.isVisible()) << "no menu assigned";
    EXPECT_EQ(downs, 1);
    Mem.First();

    // OnRightClick takes the right button, so no menu opens, but the press still raises
    // OnMouseDown and moves the record.
    Grid.SetPopupMenu(&menu);
    Grid.OnRightClick = [&](TExDBGrid *) { ++rightClicks; };
    QTest::mousePress(Grid.viewport(), Qt::RightButton, {}, CellPoint(1, 1));
    EXPECT_EQ(rightClicks, 1);
    EXPECT_FALSE(menu.isVisible()) << "the owner handles the right button";
    EXPECT_EQ(downs, 2) << "the press goes on";
    EXPECT_EQ(Mem.RecNo(), 2);
    QTest::mouseRelease(Grid.viewport(), Qt::RightButton, {}, CellPoint(1, 1));

    Mem.First();
    // Without OnRightClick the menu opens at the mouse within 4 pixels and takes the press: no
    // OnMouseDown, no row change. The same happens over the titles.
    Grid.OnRightClick = nullptr;
    const QPoint at = CellPoint(1, 1);
    QTest::mousePress(Grid.viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(menu.isVisible()) << "the menu opens";
    EXPECT_LE((menu.pos() - Grid.viewport()->mapToGlobal(at)).manhattanLength(), 4) << "at the mouse";
    EXPECT_EQ(downs, 2) << "and nothing else happens";
    EXPECT_EQ(Mem.RecNo(), 1);
    menu.hide();

    const int titleX = Grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mousePress(Grid.horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(titleX, 5));
    EXPECT_TRUE(menu.isVisible()) << "over the titles too";
    EXPECT_EQ(downs, 2);
    menu.hide();
}

TEST_F(ExGridTest, TheMouseEnteringACutCellShowsItsHint)
{
    Grid.SetCellHints(true);
    Column(1).SetWidth(30);
    // Enter events use the grid widget's coordinates, hence the mapping from the viewport. The
    // 30-pixel column cuts the name, so the hint shows the whole text.
    const QPoint at = Grid.viewport()->mapTo(&Grid, CellPoint(0, 1));
    QEnterEvent enter(at, Grid.mapToGlobal(at), Grid.mapToGlobal(at));
    QCoreApplication::sendEvent(&Grid, &enter);
    ASSERT_NE(Grid.HintWindow(), nullptr);
    EXPECT_TRUE(Grid.HintWindow()->isVisible());
    EXPECT_EQ(Grid.HintWindow()->Caption(), "Kovács Éva");
}

TEST_F(ExGridTest, AutoSizeMeasuresTheRowsWithoutMovingTheDataset)
{
    // Auto size measures every row's text plus 6 pixels, "Kovács Éva" being the widest name. The
    // dataset is still on record 2 afterwards.
    Mem.SetRecNo(2);
    Grid.SetGridAutoSize(true);
    const QFontMetrics metrics(Grid.font());
    EXPECT_EQ(Column(1).Width(), metrics.horizontalAdvance(QStringLiteral("Kovács Éva")) + 6);
    EXPECT_EQ(Column(0).Width(), metrics.horizontalAdvance(QStringLiteral("2")) + 6);
    EXPECT_EQ(Mem.RecNo(), 2);
    // GridAutoWidth and GridAutoSize switch each other off. Auto width spreads the columns to fill
    // exactly the viewport width.
    Grid.SetGridAutoWidth(true);
    EXPECT_FALSE(Grid.GridAutoSize());
    int total = 0;
    for (int i = 0; i < Grid.Model().columnCount(); ++i)
        total += Column(i).Width();
    EXPECT_EQ(total, Grid.viewport()->width());
    Grid.SetGridAutoSize(true);
    EXPECT_FALSE(Grid.GridAutoWidth());
}

TEST_F(ExGridTest, AutoSizeLeavesARecordBeingEditedAndCustomColumnsAlone)
{
    // The record in edit holds a longer name. Auto size leaves column 1 as it was and the dataset
    // in dsEdit.
    Mem.SetRecNo(1);
    Mem.Edit();
    Field("NAME")->SetAsString(QStringLiteral("Egy nagyon hosszú név, amely szélesebb"));
    const int before = Column(1).Width();
    Grid.SetGridAutoSize(true);
    EXPECT_EQ(Column(1).Width(), before);
    EXPECT_EQ(Mem.State(), TDataSetState::dsEdit);
    Mem.Cancel();

    // A grid with a column of its own keeps its width of 33 under both auto modes.
    TExDBGrid custom;
    custom.AddColumn(QStringLiteral("NAME")).SetWidth(33);
    custom.SetDataSource(&Source);
    custom.SetGridAutoSize(true);
    custom.SetGridAutoWidth(true);
    EXPECT_EQ(custom.Columns(0)->Width(), 33);
}

TEST(ExGrid, AutoWidthWithoutDataColumnsDoesNothing)
{
    TMemDataSet empty;
    TDataSource source;
    source.SetDataSet(&empty);
    TExDBGrid grid;
    grid.SetDataSource(&source);
    empty.Open();
    // With no fields there are no columns, and neither auto width nor a resize adds any.
    ASSERT_EQ(grid.Model().columnCount(), 0);
    grid.SetGridAutoWidth(true);
    grid.resize(300, 100);
    EXPECT_EQ(grid.Model().columnCount(), 0);
}

TEST_F(ExGridTest, OptWidthStaysInsideTheParent)
{
    QWidget parent;
    parent.resize(150, 100);
    TExDBGrid grid(&parent);
    grid.SetDataSource(&Source);
    // OptWidth is capped by the parent: at most 150 in a 150-wide parent, and between 5*64 and
    // 2000 in a 2000-wide parent.
    EXPECT_LE(grid.OptWidth(), 150);
    parent.resize(2000, 100);
    EXPECT_LT(grid.OptWidth(), 2000);
    EXPECT_GT(grid.OptWidth(), 5 * 64);
}

TEST_F(ExGridTest, SpaceAndClickToggleBooleans)
{
    // Space toggles the current record's Boolean, and Post commits each toggle before the next
    // step.
    GoToColumn(2);
    Key(Qt::Key_Space);
    EXPECT_FALSE(Field("OK")->AsBoolean());
    Key(Qt::Key_Space);
    EXPECT_TRUE(Field("OK")->AsBoolean());
    Mem.Post();
    // A click on another row's Boolean both moves to that row and toggles it: record 2's false
    // becomes true, and record 3's null becomes true.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellPoint(1, 2));
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_TRUE(Field("OK")->AsBoolean());
    Mem.Post();
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellPoint(2, 2));
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_TRUE(Field("OK")->AsBoolean()) << "null becomes True";
    Mem.Post();
    // A read-only grid ignores Space, and a read-only field ignores the click.
    Grid.SetReadOnly(true);
    Key(Qt::Key_Space);
    EXPECT_TRUE(Field("OK")->AsBoolean());
    Grid.SetReadOnly(false);
    Field("OK")->SetReadOnly(true);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellPoint(2, 2));
    EXPECT_TRUE(Field("OK")->AsBoolean());
}

TEST_F(ExGridTest, ABooleanShownAsTextIsEditedAsTextOnSpaceOrEnter)
{
    // With DisplayBoolean off, entering the column still switches editing off. Space or Enter
    // opens the text editor and leaves the value untoggled.
    Grid.SetDisplayBoolean(false);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        GoToColumn(2);
        EXPECT_FALSE(Grid.Editing()) << "entering a Boolean column switches editing off";
        Key(key);
        ASSERT_NE(Grid.InplaceEdit(), nullptr) << key;
        EXPECT_TRUE(Field("OK")->AsBoolean()) << "the value is not toggled";
        QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        GoToColumn(1);
    }
}

TEST_F(ExGridTest, ARefusedToggleKeepsTheOldValue)
{
    tptest::MessageBoxRecorder boxes;
    // The dataset is read-only, so the toggle is refused: the value stays true, not null, and one
    // message box explains why.
    Mem.SetReadOnly(true);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellPoint(0, 2));
    EXPECT_FALSE(Field("OK")->IsNull());
    EXPECT_TRUE(Field("OK")->AsBoolean());
    EXPECT_EQ(boxes.Count(), 1) << "the user is told why";
}

TEST_F(ExGridTest, DownWithoutAutoAppendNeverLeavesANewRecord)
{
    Grid.setFocus();
    Grid.SetAllowAutoAppend(false);
    // Without auto-append, Down past the last row stays on record 3 in browse state, and no record
    // is added.
    Key(Qt::Key_Down);
    EXPECT_EQ(Mem.RecNo(), 2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_EQ(Mem.RecordCount(), 3);
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
}

TEST_F(ExGridTest, ClipboardKeys)
{
    tptest::MessageBoxRecorder boxes;
    GoToColumn(1);
    Clipboard().SetAsText(QStringLiteral("before"));
    Grid.SetReadOnly(true);
    // Ctrl+C copies the current cell's text only when the grid is not read-only. Ctrl+V writes the
    // field only while the dataset is in edit. Neither case raises a message box.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), "before") << "a read-only grid copies nothing of its own";
    Grid.SetReadOnly(false);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), "Kovács Éva");
    Clipboard().SetAsText(QStringLiteral("Szabó"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field("NAME")->AsString(), "Kovács Éva") << "browsing: only a beep";
    Mem.Edit();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field("NAME")->AsString(), "Szabó");
    Mem.Post();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ExGridTest, OnKeyDownHearsEveryKeyFirstAndMayTakeIt)
{
    QList<int> keys;
    bool take = false;
    // OnKeyDown sees keys before the grid, including the grid's own Ctrl+Delete, Ctrl+C and
    // Shift+Insert. Lone modifier presses are filtered in the handler itself. Setting key to 0
    // stops the grid's handling, so Space toggles nothing.
    Grid.OnKeyDown = [&](TDBGrid *, int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Control && key != Qt::Key_Shift)
            keys << key;
        if (take)
            key = 0;
    };
    Key(Qt::Key_Delete, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Delete, Qt::Key_C, Qt::Key_Insert})) << "also the keys the grid keeps to itself";
    // Ctrl+Delete deleted nothing because AllowDelete is off by default.
    EXPECT_EQ(Mem.RecordCount(), 3);
    GoToColumn(2);
    take = true;
    Key(Qt::Key_Space);
    EXPECT_TRUE(Field("OK")->AsBoolean()) << "a key the owner took toggles nothing";
    take = false;
    Key(Qt::Key_Space);
    EXPECT_FALSE(Field("OK")->AsBoolean());
}

TEST_F(ExGridTest, CtrlDeleteOnlyWhenAllowed)
{
    tptest::MessageBoxRecorder boxes;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Mem.RecordCount(), 3);
    Grid.SetAllowDelete(true);
    // With AllowDelete on, the confirmation answered IDOK deletes one record.
    boxes.Answer(IDOK);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Mem.RecordCount(), 2);
}

TEST_F(ExGridTest, PlusClicksOnlyOnRowsWithTheCheckField)
{
    QList<int> plusClicks;
    // OnPlusClick runs on the clicked row's record, only when CheckField is set and that row's
    // field is non-null.
    Grid.OnPlusClick = [&](TExDBGrid *) { plusClicks.append(Field("ID")->AsInteger()); };
    auto clickIndicator = [this](int row) {
        const QPoint point(Grid.verticalHeader()->width() / 2,
                           Grid.verticalHeader()->sectionViewportPosition(row) + Grid.rowHeight(row) / 2);
        QTest::mouseClick(Grid.verticalHeader()->viewport(), Qt::LeftButton, {}, point);
    };
    clickIndicator(1);
    EXPECT_EQ(Mem.RecNo(), 2) << "the press makes its row current";
    EXPECT_TRUE(plusClicks.isEmpty()) << "without CheckField";
    Grid.SetCheckField(QStringLiteral("NOTE"));
    Mem.First();
    clickIndicator(1);
    EXPECT_EQ(plusClicks, QList<int>{2}) << "raised on the clicked row's record";
    Mem.First();
    clickIndicator(2);
    EXPECT_EQ(Mem.RecNo(), 3);
    EXPECT_EQ(plusClicks, QList<int>{2}) << "the third row's NOTE is null: no plus sign there";

    // Dragging the second row's lower edge sizes the rows: no click on a plus sign.
    Mem.First();
    QWidget *indicator = Grid.verticalHeader()->viewport();
    // The last pixel of row 1's section, where a press starts a row resize rather than a click.
    const int edge = Grid.verticalHeader()->sectionViewportPosition(1) + Grid.rowHeight(1) - 1;
    const int height = Grid.rowHeight(1);
    QTest::mousePress(indicator, Qt::LeftButton, {}, QPoint(5, edge));
    QTest::mouseMove(indicator, QPoint(5, edge + 10));
    QTest::mouseRelease(indicator, Qt::LeftButton, {}, QPoint(5, edge + 10));
    EXPECT_EQ(Grid.rowHeight(1), height + 10);
    EXPECT_EQ(Mem.RecNo(), 1) << "a sizing press chooses no row";
    EXPECT_EQ(plusClicks, QList<int>{2});

    // A press in a cell whose release comes over the indicator is the cells' own.
    const QPoint cell = CellPoint(0, 1);
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, cell);
    // x -3 in viewport coordinates lies over the indicator column.
    QTest::mouseMove(Grid.viewport(), QPoint(-3, cell.y()));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(-3, cell.y()));
    EXPECT_EQ(plusClicks, QList<int>{2}) << "no click in the indicator";
}

TEST_F(ExGridTest, WheelMovesThreeRecords)
{
    // Four more rows, so a three-record move fits both ways.
    for (int i = 0; i < 4; ++i)
        Add(10 + i, QStringLiteral("x"), false, QString(), QString());
    Mem.First();
    // One notch of 120 units moves three records: down from 1 to 4, up back to 1.
    QWheelEvent down(QPointF(10, 10), Grid.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Grid.viewport(), &down);
    EXPECT_EQ(Mem.RecNo(), 4);
    QWheelEvent up(QPointF(10, 10), Grid.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Grid.viewport(), &up);
    EXPECT_EQ(Mem.RecNo(), 1);
}

TEST_F(ExGridTest, HintTemplates)
{
    struct Case {
        QString pattern;
        QString text;
        QString title;
    };
    // The column's ImeName holds a hint template. An empty template gives the cell text and no
    // title. In "ID;;NAME" the empty part adds nothing, giving "1" plus the name. An unknown field
    // NOPE adds nothing. With "a.b;ID" the whole template gives way to the cell text.
    const QList<Case> cases{
        {"", "Kovács Éva", ""},
        {"NAME/n;ID/t;_T_", "Kovács Éva\n\r1 ", "Kovács Éva"},
        {"ID;;NAME", "1Kovács Éva", ""},
        {"NOPE/n;ID", "1", ""},
        {"a.b;ID", "Kovács Éva", ""},
    };
    for (const Case &c : cases) {
        Column(1).SetImeName(c.pattern);
        QString title;
        EXPECT_EQ(Grid.CellHintText(0, Column(1), title), c.text) << c.pattern.toStdString();
        EXPECT_EQ(title, c.title) << c.pattern.toStdString();
    }
    Column(3).SetImeName(QString());
    QString title;
    // A memo's hint is its whole text, newlines included.
    EXPECT_EQ(Grid.CellHintText(0, Column(3), title), "első sor\nmásodik sor") << "a memo's whole text";
    Column(1).SetImeName(QString());
    Grid.SetDisplayNull(true);
    // A null name's hint is its display text, empty here, even with DisplayNull on.
    EXPECT_EQ(Grid.CellHintText(2, Column(1), title), "") << "a null name: its display text, not the null mark";
}

TEST(ExGrid, HintsStayOnTheScreen)
{
    struct Case {
        QPoint cell;
        QPoint place;
    };
    const QSize screen(800, 600);
    const QSize hint(100, 40);
    // The hint sits one pixel up and left of the cell point and is pushed back inside the screen.
    // At x 750 a 100-wide hint moves to 800-100 = 700; at y 590 a 40-high hint moves to 600-40 =
    // 560.
    const QList<Case> cases{{{50, 50}, {49, 49}}, {{750, 50}, {700, 49}}, {{50, 590}, {49, 560}}, {{790, 590}, {700, 560}}};
    for (const Case &c : cases)
        EXPECT_EQ(TExDBGrid::PlaceHint(c.cell, hint, screen), c.place);
}

TEST(ExGrid, HintWindowMeasuresTitleAndText)
{
    TExHintWindow window;
    QFont bold = window.font();
    bold.setBold(true);
    const QRect both = window.CalcHintRect(1000, QStringLiteral("szöveg"), QStringLiteral("Cím"));
    const int textWidth = QFontMetrics(window.font()).boundingRect(QStringLiteral("szöveg")).width();
    const int titleWidth = QFontMetrics(bold).boundingRect(QStringLiteral("Cím")).width();
    EXPECT_EQ(both.topLeft(), QPoint(0, 0));
    // The width is the wider of the text and the bold title, plus about 5 pixels. The height is
    // one font line per part.
    EXPECT_NEAR(both.width(), std::max(textWidth, titleWidth) + 5, 2);
    EXPECT_EQ(both.height(), 2 * QFontMetrics(window.font()).height());
    EXPECT_EQ(window.CalcHintRect(1000, QStringLiteral("szöveg"), QString()).height(), QFontMetrics(window.font()).height());
}

TEST_F(ExGridTest, CellHintsShowForCutOrTemplatedCells)
{
    Grid.SetCellHints(true);
    Column(0).SetWidth(60);
    Column(1).SetWidth(30);
    auto pointOf = [this](int row, int column) { return Grid.viewport()->mapTo(&Grid, CellPoint(row, column)); };
    // A hint shows only for a cut cell or a column with a template. ID fits its 60 pixels, so its
    // hint hides until a template is set, which here gives the title "1".
    Grid.ShowCellHint(pointOf(0, 1));
    ASSERT_NE(Grid.HintWindow(), nullptr);
    EXPECT_TRUE(Grid.HintWindow()->isVisible());
    EXPECT_EQ(Grid.HintWindow()->Caption(), "Kovács Éva");
    tptest::SaveScreenshot(Grid.HintWindow(), QStringLiteral("exgrid-hint.png"));
    Grid.ShowCellHint(pointOf(0, 0));
    EXPECT_FALSE(Grid.HintWindow()->isVisible()) << "the text fits";
    Column(0).SetImeName(QStringLiteral("NAME/n;_T_"));
    Grid.ShowCellHint(pointOf(0, 0));
    EXPECT_TRUE(Grid.HintWindow()->isVisible());
    EXPECT_EQ(Grid.HintWindow()->Title(), "1");
    // The handler reads the pointed row's record; the current one stays.
    Grid.OnCellHint = [](TExDBGrid *, TColumn *, TDataSet *dataSet, QString &text) {
        text = dataSet->FieldByName(QStringLiteral("NAME"))->AsString();
    };
    Grid.ShowCellHint(pointOf(1, 0));
    EXPECT_EQ(Grid.HintWindow()->Caption(), "Nagy");
    EXPECT_EQ(Field("NAME")->AsString(), "Kovács Éva");
    EXPECT_EQ(Mem.RecNo(), 1);
    // An emptied text hides the hint, and Leave destroys the hint window.
    Grid.OnCellHint = [](TExDBGrid *, TColumn *, TDataSet *, QString &text) { text.clear(); };
    Grid.ShowCellHint(pointOf(0, 0));
    EXPECT_FALSE(Grid.HintWindow()->isVisible()) << "the owner emptied it";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&Grid, &leave);
    EXPECT_EQ(Grid.HintWindow(), nullptr);
}

TEST_F(ExGridTest, CellsAreDrawnByTheirFieldsKind)
{
    // Row height 40 and a 110-wide PIC column leave space beside the fitted red picture for the
    // window colour 50 pixels right of its centre.
    Grid.SetCheckField(QStringLiteral("NOTE"));
    Grid.SetOrderColumn(1);
    Grid.SetDisplayNull(true);
    Grid.SetDefaultRowHeight(40);
    Column(4).SetWidth(110);
    Grid.resize(460, 200);
    Mem.SetRecNo(2);
    QCoreApplication::processEvents();
    tptest::SaveScreenshot(&Grid, QStringLiteral("exgrid.png"));
    const QImage image = Grid.grab().toImage();
    auto pixel = [&](int row, int column, QPoint offset) {
        const QRect rect = Grid.visualRect(Grid.Model().index(row, column));
        return image.pixelColor(Grid.viewport()->mapTo(&Grid, rect.center() + offset));
    };
    EXPECT_EQ(pixel(0, 4, {}), QColor(Qt::red)) << "the picture, fitted in the middle";
    EXPECT_EQ(pixel(0, 4, {50, 0}), ColorToQColor(clWindow)) << "beside the fitted picture";
    // Record 2 is current, so its ID cell is drawn in HighlightColor; 15 pixels below the centre
    // keeps the probe off the text.
    EXPECT_EQ(pixel(1, 0, {0, 15}), ColorToQColor(0x800000)) << "the current cell in HighlightColor";
    const int cornerRight = Grid.verticalHeader()->width() - 1;
    const int cornerBottom = Grid.horizontalHeader()->height() - 1;
    // The top-left corner cell is filled with clBtnFace and has clBtnShadow right and bottom
    // lines, like a title.
    EXPECT_EQ(image.pixel(cornerRight, 2), ColorToQColor(clBtnShadow).rgb()) << "the corner's right line, as a title's";
    EXPECT_EQ(image.pixel(2, cornerBottom), ColorToQColor(clBtnShadow).rgb()) << "the corner's bottom line";
    EXPECT_EQ(image.pixel(2, 2), ColorToQColor(clBtnFace).rgb());

    // Row 2's OK is null: DisplayBoolNull draws it differently from an unticked box, and the
    // ticked row 0 differs from both.
    Grid.SetDisplayBoolNull(true);
    const QImage indeterminate = Grid.grab().toImage();
    Grid.SetDisplayBoolNull(false);
    const QImage unticked = Grid.grab().toImage();
    const QRect box = Grid.visualRect(Grid.Model().index(2, 2)).translated(Grid.viewport()->pos());
    EXPECT_NE(indeterminate.copy(box), unticked.copy(box));
    const QRect ticked = Grid.visualRect(Grid.Model().index(0, 2)).translated(Grid.viewport()->pos());
    EXPECT_NE(unticked.copy(ticked), unticked.copy(box));
}

TEST_F(ExGridTest, CellAttributesReadTheDrawnRowsRecord)
{
    QStringList names;
    // Runs for each drawn cell with the fields read from that cell's row; a brush colour set here
    // fills the cell.
    Grid.OnApplyCellAttribute = [&](TExDBGrid *, TField *field, TCanvas &canvas, TGridDrawState) {
        if (field->FieldName() != QLatin1String("NAME"))
            return;
        names << field->AsString();
        if (field->AsString() == QLatin1String("Nagy"))
            canvas.SetBrushColor(clYellow);
    };
    const QImage image = Grid.grab().toImage();
    const QRect nagy = Grid.visualRect(Grid.Model().index(1, 1)).translated(Grid.viewport()->pos());
    const QRect kovacs = Grid.visualRect(Grid.Model().index(0, 1)).translated(Grid.viewport()->pos());
    EXPECT_EQ(image.pixel(nagy.right() - 3, nagy.center().y()), ColorToQColor(clYellow).rgb());
    EXPECT_NE(image.pixel(kovacs.right() - 3, kovacs.center().y()), ColorToQColor(clYellow).rgb());
    EXPECT_TRUE(names.contains(QStringLiteral("Nagy")));
    // Drawing leaves the dataset on record 1 with its own values read back.
    EXPECT_EQ(Mem.RecNo(), 1);
    EXPECT_EQ(Field("NAME")->AsString(), "Kovács Éva") << "the current record reads itself again";
}

TEST_F(ExGridTest, InplaceEditorPostsWithEnterAndCancelsWithEscape)
{
    Grid.SetEditColor(clYellow);
    Grid.SetEditing(true);
    GoToColumn(1);
    // F2 opens the line editor in EditColor and puts the dataset into edit. Enter posts and closes
    // the editor; Escape cancels and closes it, keeping the posted name.
    Key(Qt::Key_F2);
    QLineEdit *editor = Grid.InplaceEdit();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Kovács Éva"));
    const QImage shown = editor->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), ColorToQColor(clYellow));
    EXPECT_EQ(Mem.State(), TDataSetState::dsEdit);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Szabo"));
    tptest::SaveScreenshot(&Grid, QStringLiteral("ExDBGridInplaceEditor.png"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid.InplaceEdit(), nullptr);
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field("NAME")->AsString(), QStringLiteral("Szabo"));

    Key(Qt::Key_F2);
    ASSERT_NE(Grid.InplaceEdit(), nullptr);
    Grid.InplaceEdit()->selectAll();
    QTest::keyClicks(Grid.InplaceEdit(), QStringLiteral("Toth"));
    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid.InplaceEdit(), nullptr);
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field("NAME")->AsString(), QStringLiteral("Szabo"));
}

TEST_F(ExGridTest, EnterInTheEditorKeepsTheEditedRecordAndColumn)
{
    // Enter posts but keeps the edited record and column.
    TypeSecondName(QStringLiteral("Kis"), Qt::Key_Return);
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(Field("NAME")->AsString(), QStringLiteral("Kis"));
    EXPECT_EQ(Grid.currentIndex().row(), 1);
    EXPECT_EQ(Grid.currentIndex().column(), 1);
}

TEST_F(ExGridTest, EnterAsTabMovesOnFromTheEditorLikeTab)
{
    // With EnterAsTab, Enter posts and then moves one column right in the same row.
    Grid.SetEnterAsTab(true);
    TypeSecondName(QStringLiteral("Kis"), Qt::Key_Return);
    EXPECT_EQ(Field("NAME")->AsString(), QStringLiteral("Kis"));
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(Grid.currentIndex().row(), 1);
    EXPECT_EQ(Grid.currentIndex().column(), 2);
}

TEST_F(ExGridTest, TypingOpensTheEditorWithTheCharacter)
{
    Grid.SetEditing(true);
    GoToColumn(1);
    // A printable key opens the editor holding that character, lowercase since Shift is not held.
    Key(Qt::Key_X);
    ASSERT_NE(Grid.InplaceEdit(), nullptr);
    EXPECT_EQ(Grid.InplaceEdit()->text(), QStringLiteral("x"));
}

TEST_F(ExGridTest, RefusedPostKeepsTheUsersTextAndShowsTheError)
{
    struct Case {
        int column;
        QString typed;
        bool refuseFromBeforePost;
    };
    // The first case is refused by BeforePost. In the second, "abc" is typed into the integer ID
    // with no BeforePost refusal. In both, the editor stays open with the typed text, one message
    // shows, and the record stays in edit. Escape then cancels back to the stored values.
    const QList<Case> cases{{1, QStringLiteral("Foglalt nev"), true}, {0, QStringLiteral("abc"), false}};
    for (const Case &c : cases) {
        tptest::MessageBoxRecorder boxes;
        Mem.BeforePost = [&](TDataSet *) {
            if (c.refuseFromBeforePost)
                throw std::runtime_error("A név foglalt");
        };
        Grid.SetEditing(true);
        GoToColumn(c.column);
        Key(Qt::Key_F2);
        ASSERT_NE(Grid.InplaceEdit(), nullptr);
        Grid.InplaceEdit()->selectAll();
        QTest::keyClicks(Grid.InplaceEdit(), c.typed);
        QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_NE(Grid.InplaceEdit(), nullptr) << c.typed.toStdString();
        EXPECT_EQ(Grid.InplaceEdit()->text(), c.typed);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(Mem.State(), TDataSetState::dsEdit);
        QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Field("ID")->AsInteger(), 1);
        EXPECT_EQ(Field("NAME")->AsString(), QStringLiteral("Kovács Éva"));
    }
}

TEST_F(ExGridTest, NoEditorWhereTheCellCannotBeChanged)
{
    struct Case {
        const char *what;
        std::function<void()> set;
    };
    const QList<Case> cases{
        {"editing off", [&] { Grid.SetEditing(false); }},
        {"read-only grid", [&] { Grid.SetReadOnly(true); }},
        {"read-only field", [&] { Field("NAME")->SetReadOnly(true); }},
    };
    for (const Case &c : cases) {
        // Undoes the previous case's setting before this case applies its own.
        Grid.SetReadOnly(false);
        Field("NAME")->SetReadOnly(false);
        GoToColumn(1);
        Grid.SetEditing(true);
        c.set();
        Key(Qt::Key_F2);
        EXPECT_EQ(Grid.InplaceEdit(), nullptr) << c.what;
        EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse) << c.what;
    }
}

TEST_F(ExGridTest, ColumnEnterSwitchesEditingByTheFieldsKind)
{
    int entered = 0;
    Grid.OnColEnter = [&](TExDBGrid *) { ++entered; };
    struct Case {
        int column;
        bool readOnly;
        bool editing;
    };
    // Editing follows the field kind: on for the integer and string columns, off for Boolean, memo
    // and blob, and off everywhere on a read-only grid.
    const QList<Case> cases{{0, false, true},  {1, false, true},  {2, false, false}, {3, false, false},
                            {4, false, false}, {1, true, false}, {0, true, false}};
    for (const Case &c : cases) {
        Grid.SetReadOnly(c.readOnly);
        // Moving to another column first makes each GoToColumn a real entry, which must raise
        // OnColEnter exactly once.
        GoToColumn(c.column == 0 ? 1 : 0);
        entered = 0;
        GoToColumn(c.column);
        EXPECT_EQ(Grid.Editing(), c.editing) << c.column << c.readOnly;
        EXPECT_EQ(entered, 1) << c.column;
    }
    Grid.SetReadOnly(false);
    GoToColumn(3);
    // Editing is off in the memo column, so typing opens no text editor there.
    Key(Qt::Key_X);
    EXPECT_EQ(Grid.InplaceEdit(), nullptr) << "a memo cell opens no text editor";
}

TEST_F(ExGridTest, AResizeEntersTheColumnQuietlyAndOnlyWithData)
{
    tptest::MessageBoxRecorder boxes;
    int entered = 0;
    Grid.OnColEnter = [&](TExDBGrid *) {
        ++entered;
        throw Exception(QStringLiteral("hiba"));
    };
    // A resize enters the current column and swallows OnColEnter's exception without a message
    // box. A closed dataset gives no column to enter.
    Grid.resize(Grid.width() + 10, Grid.height());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(boxes.Count(), 0) << "a resize swallows the handler's error";
    Mem.Close();
    entered = 0;
    Grid.resize(Grid.width() + 10, Grid.height());
    EXPECT_EQ(entered, 0) << "no data, no column to enter";
}

TEST_F(ExGridTest, AChangedDisplaySwitchEntersTheColumnAgain)
{
    int entered = 0;
    Grid.OnColEnter = [&](TExDBGrid *) { ++entered; };
    struct Case {
        const char *what;
        std::function<void(bool)> set;
        bool initial;
    };
    const QList<Case> cases{
        {"DisplayImages", [&](bool v) { Grid.SetDisplayImages(v); }, true},
        {"DisplayMemo", [&](bool v) { Grid.SetDisplayMemo(v); }, true},
        {"DisplayBoolean", [&](bool v) { Grid.SetDisplayBoolean(v); }, true},
        {"DisplayNull", [&](bool v) { Grid.SetDisplayNull(v); }, false},
        {"DisplayBoolNull", [&](bool v) { Grid.SetDisplayBoolNull(v); }, false},
    };
    for (const Case &c : cases) {
        entered = 0;
        // Each switch re-enters the column only on a real change; the last set restores the
        // default for the next case.
        c.set(c.initial);
        EXPECT_EQ(entered, 0) << c.what << ": the same value changes nothing";
        c.set(!c.initial);
        EXPECT_EQ(entered, 1) << c.what;
        c.set(c.initial);
    }
}

TEST_F(ExGridTest, ALookChangeOnTheFirstColumnScrollsBackToIt)
{
    Grid.resize(150, 160);
    GoToColumn(0);
    QCoreApplication::processEvents();
    // Column 0 is current but scrolled out of view; a display switch scrolls back so it shows
    // again.
    Grid.horizontalScrollBar()->setValue(Grid.horizontalScrollBar()->maximum());
    ASSERT_GT(Grid.horizontalScrollBar()->value(), 0);
    Grid.SetDisplayMemo(false);
    EXPECT_EQ(Grid.horizontalScrollBar()->value(), 0);
}

TEST_F(ExGridTest, DownOnTheLastRowAppendsOnlyWithAutoAppend)
{
    struct Case {
        bool autoAppend;
        int column;
        int records;
    };
    // The Boolean column switches editing off, and with it appending.
    const QList<Case> cases{{true, 1, 4}, {false, 1, 3}, {true, 2, 3}};
    for (const Case &c : cases) {
        Grid.SetAllowAutoAppend(c.autoAppend);
        Mem.Last();
        GoToColumn(c.column);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        // An insert not yet posted is not in RecordCount, so it is counted separately; Cancel
        // drops it before the next case.
        const int pending = Mem.State() == TDataSetState::dsInsert ? 1 : 0;
        EXPECT_EQ(Mem.RecordCount() + pending, c.records) << c.autoAppend << c.column;
        Mem.Cancel();
    }
}

TEST_F(ExGridTest, InsertKeyStartsANewRecord)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool allowInsert;
        bool inserted;
    };
    // Plain Insert starts a record even with AllowInsert off, and Alt+Insert starts one with it
    // on. Shift+Insert and Ctrl+Insert start none.
    const QList<Case> cases{{Qt::NoModifier, false, true},
                            {Qt::ShiftModifier, false, false},
                            {Qt::AltModifier, true, true},
                            {Qt::ControlModifier, true, false}};
    for (const Case &c : cases) {
        Grid.SetAllowInsert(c.allowInsert);
        Mem.First();
        GoToColumn(1);
        Key(Qt::Key_Insert, c.modifiers);
        EXPECT_EQ(Mem.State() == TDataSetState::dsInsert, c.inserted) << c.modifiers.toInt();
        Mem.Cancel();
    }
}

TEST_F(ExGridTest, SpaceEnterAndF2OpenTheMemoEditorOverTheCell)
{
    // The focus checks need the window active.
    Grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
    Grid.SetEditColor(0x00FFFF);
    Grid.setFocus();
    GoToColumn(3);
    // Space, Enter and F2 open a TDBMemo placed in the grid at the current cell's rect, bound to
    // NOTE, focused, word-wrapped and without bars. Space and Enter select the whole text; F2
    // leaves the caret at the end.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_F2)}) {
        Key(key);
        TDBMemo *memo = Grid.DBMemo();
        ASSERT_NE(memo, nullptr) << key;
        EXPECT_TRUE(memo->isVisible()) << key;
        EXPECT_TRUE(memo->hasFocus()) << key;
        EXPECT_EQ(memo->parentWidget()->parentWidget(), &Grid);
        EXPECT_EQ(memo->geometry(), Grid.visualRect(Grid.currentIndex())) << key;
        EXPECT_EQ(memo->Field(), Field("NOTE")) << key;
        EXPECT_EQ(memo->Text(), "első sor\nmásodik sor") << key;
        if (key == Qt::Key_Space)
            tptest::SaveScreenshot(&Grid, QStringLiteral("exdbgrid-memo-editor.png"));
        EXPECT_TRUE(memo->WordWrap());
        EXPECT_EQ(memo->ScrollBars(), TScrollStyle::None);
        if (key == Qt::Key_F2) {
            EXPECT_FALSE(memo->textCursor().hasSelection());
            EXPECT_EQ(memo->textCursor().position(), memo->Text().size()) << "F2 puts the caret at the end";
        } else {
            EXPECT_EQ(memo->textCursor().selectedText().size(), memo->Text().size()) << key;
        }
        // Escape hides and unbinds the memo and gives focus back to the grid. Looking alone leaves
        // the record in browse state.
        QTest::keyClick(memo, Qt::Key_Escape);
        EXPECT_FALSE(memo->isVisible()) << key;
        EXPECT_EQ(memo->DataSource(), nullptr) << "unbound while hidden";
        EXPECT_EQ(memo->DataField(), QString()) << key;
        EXPECT_TRUE(Grid.hasFocus()) << key;
    }
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse) << "looking is no change";
}

TEST_F(ExGridTest, TypedMemoTextReachesTheFieldWhenTheEditorCloses)
{
    Grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
    Grid.setFocus();
    GoToColumn(3);
    Key(Qt::Key_Space);
    TDBMemo *memo = Grid.DBMemo();
    ASSERT_TRUE(memo && memo->hasFocus());
    // Typing over the text that Space selected edits the record. Closing with Escape leaves the
    // text in the field.
    QTest::keyClicks(memo, QStringLiteral("new"));
    EXPECT_EQ(Mem.State(), TDataSetState::dsEdit) << "typing edits the record";
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(Field("NOTE")->AsString(), "new") << "the selected text was typed over";

    Mem.Post();
    // F2 puts the caret at the end, so " text" is appended. Moving focus to the grid closes and
    // unbinds the editor, keeping the text.
    Key(Qt::Key_F2);
    ASSERT_TRUE(memo->hasFocus());
    QTest::keyClicks(memo, QStringLiteral(" text"));
    Grid.setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(memo->isVisible()) << "losing the focus closes the editor";
    EXPECT_EQ(memo->DataSource(), nullptr);
    EXPECT_EQ(Field("NOTE")->AsString(), "new text");
}

TEST_F(ExGridTest, MemoEditorFollowsTheViewTypeAndTheDisplaySwitches)
{
    Grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
    Grid.setFocus();
    int doubleClicks = 0;
    Grid.OnDblClick = [&](TExDBGrid *) { ++doubleClicks; };
    // ScrollBarsOn gives an editor without word wrap and with both bars.
    Grid.SetMemoViewType(TMemoViewType::ScrollBarsOn);
    GoToColumn(3);
    Key(Qt::Key_Space);
    ASSERT_NE(Grid.DBMemo(), nullptr);
    EXPECT_FALSE(Grid.DBMemo()->WordWrap());
    EXPECT_EQ(Grid.DBMemo()->ScrollBars(), TScrollStyle::Both);
    QTest::keyClick(Grid.DBMemo(), Qt::Key_Escape);

    // With FullSizeMemo on, Space opens no editor in the cell. With DisplayMemo off, Space raises
    // OnDblClick instead.
    Grid.SetFullSizeMemo(true);
    Key(Qt::Key_Space);
    EXPECT_FALSE(Grid.DBMemo()->isVisible()) << "a full-size memo is not edited in the cell";
    EXPECT_EQ(doubleClicks, 0);
    Grid.SetFullSizeMemo(false);
    Grid.SetDisplayMemo(false);
    Key(Qt::Key_Space);
    EXPECT_FALSE(Grid.DBMemo()->isVisible());
    EXPECT_EQ(doubleClicks, 1) << "the owner opens a memo the grid does not show";
}

namespace {

// A shown, active grid over people (PID, CITY and the lookup field CITYNAME
// from a list of three cities), one person living in the second city.
class ExGridLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cities is filled with keys 1 to 3 in Names order and left on its first record.
        Cities.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Cities.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Cities.Open();
        for (int i = 0; i < Names.size(); ++i) {
            Cities.Append();
            Cities.FieldByName(QStringLiteral("ID"))->SetValue(i + 1);
            Cities.FieldByName(QStringLiteral("NAME"))->SetValue(Names[i]);
            Cities.Post();
        }
        Cities.First();
        // PID and CITY exist as field objects of People before the lookup field keyed on CITY is
        // added and before the defs and Open().
        for (const QString &name : {QStringLiteral("PID"), QStringLiteral("CITY")}) {
            auto *field = new TIntegerField(&People);
            field->SetFieldName(name);
            field->SetDataSet(&People);
        }
        tptest::AddLookupField(People, QStringLiteral("CITYNAME"), Cities, QStringLiteral("CITY"),
                               QStringLiteral("ID"), QStringLiteral("NAME"));
        People.FieldDefs().Add(QStringLiteral("PID"), TFieldType::ftInteger);
        People.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftInteger);
        People.Open();
        People.Append();
        People.FieldByName(QStringLiteral("PID"))->SetValue(10);
        // The one person lives in city 2, Pécs.
        People.FieldByName(QStringLiteral("CITY"))->SetValue(2);
        People.Post();
        Source.SetDataSet(&People);
        Grid.SetDataSource(&Source);
        Grid.resize(400, 150);
        Grid.show();
        // Pick-list and focus checks need the window active.
        Grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
        Grid.setFocus();
        City = People.FieldByName(QStringLiteral("CITY"));
    }
    QPoint LookupCell() { return Grid.visualRect(Grid.Model().index(0, 2)).center(); }

    const QStringList Names{QStringLiteral("Győr"), QStringLiteral("Pécs"), QStringLiteral("Eger")};
    TMemDataSet Cities;
    TMemDataSet People;
    TDataSource Source;
    TExDBGrid Grid;
    TField *City = nullptr;
};

} // namespace

TEST_F(ExGridLookupTest, EnteringALookupColumnDropsItsPickListAndAChoiceSetsTheKey)
{
    int entered = 0;
    Grid.OnColEnter = [&](TExDBGrid *) { ++entered; };

    // Entering the lookup column opens a read-only editor showing Pécs and drops the list of all
    // three cities, marked on the record's own. The list lies under the cell, allowing 4 pixels
    // for the window frame.
    Grid.setCurrentIndex(Grid.Model().index(0, 2));
    ASSERT_NE(Grid.InplaceEdit(), nullptr);
    EXPECT_TRUE(Grid.InplaceEdit()->isReadOnly()) << "the text comes from the list";
    EXPECT_EQ(Grid.InplaceEdit()->text(), "Pécs");
    QListWidget *list = Grid.PickList();
    ASSERT_NE(list, nullptr) << "entering the column drops the list";
    EXPECT_GE(entered, 1);
    ASSERT_EQ(list->count(), 3);
    for (int i = 0; i < Names.size(); ++i)
        EXPECT_EQ(list->item(i)->text(), Names[i]);
    EXPECT_EQ(list->currentRow(), 1) << "the record's own city";
    const QRect cell = Grid.visualRect(Grid.currentIndex());
    // Below the cell, give or take the window system's frame.
    const QPoint offset = list->geometry().topLeft() - Grid.viewport()->mapToGlobal(cell.bottomLeft());
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();

    // Down and Return pick Eger, so CITY becomes 3 and People goes into edit, while Cities stays
    // on record 1.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Grid.PickList(), nullptr);
    EXPECT_EQ(City->AsInteger(), 3);
    EXPECT_EQ(Grid.InplaceEdit()->text(), "Eger");
    EXPECT_EQ(People.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Cities.RecNo(), 1) << "the lookup dataset does not move";

    // Alt+Down in the editor drops the list again; Escape closes it and picks nothing.
    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(Grid.PickList(), nullptr);
    QTest::keyClick(Grid.PickList(), Qt::Key_Escape);
    EXPECT_EQ(Grid.PickList(), nullptr);
    EXPECT_EQ(City->AsInteger(), 3) << "Escape chooses nothing";
    ASSERT_NE(Grid.InplaceEdit(), nullptr);

    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Down, Qt::AltModifier);
    list = Grid.PickList();
    ASSERT_NE(list, nullptr);
    // A click picks Győr (key 1), and Return in the editor then posts the record.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(City->AsInteger(), 1) << "a click chooses too";
    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Return);
    EXPECT_EQ(People.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(City->AsInteger(), 1);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITYNAME"))->AsString(), "Győr");
}

// The user's own path: a click into the lookup cell, the window system's
// events delivered between every step.
TEST_F(ExGridLookupTest, PickListStaysOpenWhileTheEventLoopRuns)
{
    // Each 200 ms wait lets the window system deliver its events before the next check, as a
    // user's session would.
    constexpr int Settle = 200;
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, LookupCell());
    QTest::qWait(Settle);
    QListWidget *list = Grid.PickList();
    ASSERT_NE(list, nullptr) << "a click into the lookup cell drops the list";
    EXPECT_TRUE(list->isVisible()) << "the list stays open";
    EXPECT_EQ(QApplication::activePopupWidget(), list);
    tptest::SaveScreenshot(list->window(), QStringLiteral("exdbgrid-pick-list.png"));

    QTest::keyClick(list, Qt::Key_Down);
    QTest::qWait(Settle);
    ASSERT_EQ(Grid.PickList(), list) << "moving in the list keeps it open";
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(Settle);
    EXPECT_EQ(Grid.PickList(), nullptr);
    EXPECT_EQ(City->AsInteger(), 3) << "Enter picks the marked city";
    ASSERT_NE(Grid.InplaceEdit(), nullptr);
    EXPECT_EQ(Grid.InplaceEdit()->text(), "Eger");
    EXPECT_TRUE(Grid.InplaceEdit()->hasFocus());

    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Down, Qt::AltModifier);
    QTest::qWait(Settle);
    list = Grid.PickList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::qWait(Settle);
    EXPECT_EQ(Grid.PickList(), nullptr);
    // The click picks the city under the mouse and closes the list.
    EXPECT_EQ(City->AsInteger(), 1) << "a click picks the city under the mouse";

    QTest::keyClick(Grid.InplaceEdit(), Qt::Key_Down, Qt::AltModifier);
    QTest::qWait(Settle);
    list = Grid.PickList();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Escape);
    QTest::qWait(Settle);
    EXPECT_EQ(Grid.PickList(), nullptr);
    EXPECT_EQ(City->AsInteger(), 1) << "Escape picks nothing";
    // Escape leaves the editor open and focused, ready for another Alt+Down.
    ASSERT_NE(Grid.InplaceEdit(), nullptr) << "the editor stays for the next choice";
    EXPECT_TRUE(Grid.InplaceEdit()->hasFocus());
}
