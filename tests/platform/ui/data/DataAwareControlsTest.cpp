#include "DrawHookCombo.h"
#include "PaintWatch.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/data/DBCheckBox.h"
#include "tallyport/platform/ui/data/DBComboBox.h"
#include "tallyport/platform/ui/data/DBEdit.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/data/DBText.h"
#include "tallyport/platform/ui/graphics/Color.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "support/DrawnText.h"
#include "support/MessageBoxRecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A memory dataset of places (ID, NAME, FLAG, HOTEL) and a list of hotels
// (HTLNUM, MEGNEV) to pick from, with a data source each.
class DataAwareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Places.setObjectName(QStringLiteral("Places"));
        Places.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Places.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Places.FieldDefs().Add(QStringLiteral("FLAG"), TFieldType::ftString, 1);
        Places.FieldDefs().Add(QStringLiteral("HOTEL"), TFieldType::ftInteger);
        Places.Open();
        AddPlace(1, "Aranyhal", "I", 10);
        AddPlace(2, "Barlang", "N", 11);
        AddPlace(3, "Csillag", "I", QVariant());
        Places.First();
        PlacesDs.SetDataSet(&Places);

        Hotels.FieldDefs().Add(QStringLiteral("HTLNUM"), TFieldType::ftInteger);
        Hotels.FieldDefs().Add(QStringLiteral("MEGNEV"), TFieldType::ftString, 30);
        Hotels.Open();
        for (auto [id, name] : {std::pair{10, "Napfény"}, std::pair{11, "Tihany"}, std::pair{12, "Apartman"}}) {
            Hotels.Append();
            Hotels.FieldByName(QStringLiteral("HTLNUM"))->SetAsInteger(id);
            Hotels.FieldByName(QStringLiteral("MEGNEV"))->SetAsString(QString::fromUtf8(name));
            Hotels.Post();
        }
        Hotels.First();
        HotelsDs.SetDataSet(&Hotels);
    }

    void AddPlace(int id, const char *name, const char *flag, const QVariant &hotel)
    {
        Places.Append();
        Places.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        Places.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromUtf8(name));
        Places.FieldByName(QStringLiteral("FLAG"))->SetAsString(QString::fromLatin1(flag));
        if (hotel.isValid())
            Places.FieldByName(QStringLiteral("HOTEL"))->SetAsInteger(hotel.toInt());
        Places.Post();
    }
    QString Name() const { return Places.FieldByName(QStringLiteral("NAME"))->AsString(); }

    TMemDataSet Places;
    TDataSource PlacesDs;
    TMemDataSet Hotels;
    TDataSource HotelsDs;
};

void ShowGrid(TDBGrid &grid)
{
    grid.resize(400, 200);
    grid.show();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(DataAwareTest, GridColumnsFromTheDatasetOrFromTheProgram)
{
    Places.FieldByName(QStringLiteral("HOTEL"))->SetVisible(false);
    Places.FieldByName(QStringLiteral("NAME"))->SetDisplayLabel(QStringLiteral("Név"));
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.Columns(1)->FieldName(), "NAME");
    EXPECT_EQ(grid.Columns(1)->TitleCaption(), "Név");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Név");
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 1)).toString(), "Csillag");

    // Columns of the program replace the default ones; a hidden column is not shown.
    grid.AddColumn(QStringLiteral("FLAG")).SetTitleCaption(QStringLiteral("Jel"));
    TColumn &name = grid.AddColumn(QStringLiteral("NAME"));
    name.SetWidth(120);
    name.SetAlignment(TAlignment::taRightJustify);
    TColumn &id = grid.AddColumn(QStringLiteral("ID"));
    id.SetVisible(false);
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Jel");
    EXPECT_EQ(grid.columnWidth(1), 120);
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(id.Index(), 2);
    // Closed, the grid has no rows; opened again, its columns find their fields.
    Places.Close();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(name.Field(), nullptr);
}

TEST_F(DataAwareTest, ColumnsTakeTheirFieldsAlignmentUntilOneIsSet)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    TColumn &id = grid.AddColumn(QStringLiteral("ID"));
    TColumn &name = grid.AddColumn(QStringLiteral("NAME"));
    const auto shown = [&grid](int column) {
        return grid.model()->data(grid.model()->index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Numbers right, texts left, as their fields place them.
    EXPECT_EQ(id.Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(shown(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(name.Alignment(), TAlignment::taLeftJustify);
    Places.FieldByName(QStringLiteral("NAME"))->SetAlignment(TAlignment::taCenter);
    EXPECT_EQ(shown(1), Qt::AlignHCenter | Qt::AlignVCenter);
    // The column's own wins over the field's.
    id.SetAlignment(TAlignment::taLeftJustify);
    EXPECT_EQ(shown(0), Qt::AlignLeft | Qt::AlignVCenter);
    // Without its dataset open the column has no field to follow.
    Places.Close();
    EXPECT_EQ(name.Alignment(), TAlignment::taLeftJustify);
}

TEST_F(DataAwareTest, GridCoordinatesCountTheTitleRowAndTheIndicator)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.SetDefaultRowHeight(30);
    ShowGrid(grid);
    for (bool indicator : {true, false}) {
        grid.SetIndicator(indicator);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.IndicatorOffset(), indicator ? 1 : 0);
        for (int col = 0; col < grid.model()->columnCount() + grid.IndicatorOffset(); ++col) {
            for (int row = 0; row <= 3; ++row) {
                const QRect cell = grid.CellRect(col, row);
                ASSERT_FALSE(cell.isEmpty()) << col << "," << row;
                const TGridCoord back = grid.MouseCoord(cell.center().x(), cell.center().y());
                EXPECT_EQ(back.X, col) << row;
                EXPECT_EQ(back.Y, row) << col;
            }
        }
        EXPECT_EQ(grid.CellRect(1, 2).height(), 30);
        EXPECT_EQ(grid.CellRect(1, 2).top(), grid.CellRect(1, 1).bottom() + 1);
        EXPECT_TRUE(grid.CellRect(0, 4).isEmpty());
        const TGridCoord below = grid.MouseCoord(grid.CellRect(1, 3).center().x(), grid.CellRect(1, 3).bottom() + 5);
        EXPECT_EQ(below.X, -1);
    }
    EXPECT_EQ(grid.CellRect(0, 1).left(), grid.CellRect(0, 0).left());
}

TEST_F(DataAwareTest, WithoutTitlesTheFirstDataRowIsRowZero)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.SetIndicator(false);
    grid.SetTitles(false);
    ShowGrid(grid);
    EXPECT_EQ(grid.TitleOffset(), 0);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    for (int row = 0; row < 3; ++row) {
        const QRect cell = grid.CellRect(1, row);
        ASSERT_FALSE(cell.isEmpty()) << row;
        EXPECT_EQ(cell.top(), grid.viewport()->geometry().top() + grid.rowViewportPosition(row));
        const TGridCoord back = grid.MouseCoord(cell.center().x(), cell.center().y());
        EXPECT_EQ(back.X, 1);
        EXPECT_EQ(back.Y, row);
    }
    EXPECT_TRUE(grid.CellRect(1, 3).isEmpty());
    // A click on the top row is a click on the first record, not on a title.
    TColumn *title = nullptr;
    grid.OnTitleClick = [&](TColumn *column) { title = column; };
    Places.Last();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(Places.RecNo(), 1);
    EXPECT_EQ(title, nullptr);
    grid.SetTitles(true);
    EXPECT_EQ(grid.TitleOffset(), 1);
}

TEST_F(DataAwareTest, ADisabledGridDrawsItsCellsAndTitlesInGreyText)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    TColumn &name = grid.AddColumn(QStringLiteral("NAME"));
    name.SetTitleCaption(QStringLiteral("HIM"));
    name.SetWidth(200);
    QFont font = grid.font();
    font.setPixelSize(20);
    font.setBold(true);
    grid.setFont(font);
    grid.SetFontColor(clBlack);
    ShowGrid(grid);
    grid.setEnabled(false);
    const struct {
        const char *Name;
        std::function<void()> RemoveText;
    } parts[] = {
        {"title", [&] { name.SetTitleCaption(QString()); }},
        {"cell",
         [&] {
             Places.Last();
             Places.Edit();
             Places.FieldByName(QStringLiteral("NAME"))->SetAsString(QString());
             Places.Post();
             Places.First();
         }},
    };
    for (const auto &part : parts) {
        const tptest::DrawnText drawn = tptest::TextAsDrawn(grid, part.RemoveText);
        ASSERT_TRUE(drawn.Text.isValid()) << part.Name;
        EXPECT_EQ(drawn.Text, ColorToQColor(clGrayText)) << part.Name << ": " << qPrintable(drawn.Text.name());
    }
}

TEST_F(DataAwareTest, SelectionShownOnlyWithTheFocusWhenAsked)
{
    QWidget form;
    form.resize(500, 300);
    auto *grid = new TDBGrid(&form);
    grid->SetDataSource(&PlacesDs);
    grid->SetRowSelect(true);
    grid->setGeometry(0, 0, 400, 200);
    auto *other = new QLineEdit(&form);
    other->setGeometry(0, 220, 100, 20);
    QList<bool> selected;
    grid->OnDrawColumnCell = [&](TDBGrid *, TCanvas &, const QRect &, int row, TColumn *, TGridDrawState state) {
        if (row == 0)
            selected << state.testFlag(TGridDrawStateFlag::gdSelected);
    };
    form.show();
    QApplication::setActiveWindow(&form);
    const auto paintedSelected = [&] {
        selected.clear();
        grid->viewport()->grab();
        return !selected.isEmpty() && selected.front();
    };
    other->setFocus();
    EXPECT_TRUE(paintedSelected());
    grid->SetAlwaysShowSelection(false);
    EXPECT_FALSE(paintedSelected());
    grid->setFocus();
    EXPECT_TRUE(paintedSelected());
}

TEST_F(DataAwareTest, ComboBoxTypingAndPickingEditTheFieldWhichTakesTheTextOnExit)
{
    // Declared before the form, which may still report to it while it goes.
    int changes = 0;
    QWidget form;
    auto *combo = new TDBComboBox(&form);
    auto *other = new QLineEdit(&form);
    other->move(0, 40);
    combo->SetItems({QStringLiteral("Aranyhal"), QStringLiteral("Barlang"), QStringLiteral("Kút")});
    combo->SetDataSource(&PlacesDs);
    combo->SetDataField(QStringLiteral("NAME"));
    combo->OnChange = [&](QObject *) { ++changes; };
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(combo->Text(), "Aranyhal");
    Places.Next();
    EXPECT_EQ(combo->Text(), "Barlang");
    EXPECT_EQ(changes, 0);

    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Bolt");
    EXPECT_EQ(Places.State(), TDataSetState::dsEdit);
    EXPECT_EQ(combo->Text(), "Bolt");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(Name(), "Barlang");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 3);
    other->setFocus();
    EXPECT_EQ(Name(), "Bolt");
    Places.Post();

    // Owner-drawn, the box chooses the item of the field's value, whatever its letter case.
    combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    Places.First();
    EXPECT_EQ(combo->ItemIndex(), 0);
    Places.Edit();
    Places.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("KÚT"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    Places.Cancel();
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(Places.State(), TDataSetState::dsEdit);
    EXPECT_EQ(combo->Text(), "Barlang");
    Places.Post();
    EXPECT_EQ(Name(), "Barlang");

    // A field that takes no change brings its value back.
    Places.FieldByName(QStringLiteral("NAME"))->SetReadOnly(true);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(Places.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(DataAwareTest, ClickingARowMakesItsRecordCurrentAndTheGridFollowsTheDataset)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.SetRowSelect(true);
    QList<QPoint> ups;
    grid.OnMouseUp = [&](TDBGrid *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        EXPECT_EQ(button, Qt::LeftButton);
        EXPECT_TRUE(shift.testFlag(Qt::ControlModifier));
        ups << QPoint(x, y);
    };
    ShowGrid(grid);
    EXPECT_EQ(grid.CurrentRow(), 0);
    const QRect cell = grid.CellRect(2, 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.viewport()->mapFrom(&grid, cell.center()));
    EXPECT_EQ(Places.RecNo(), 3);
    EXPECT_EQ(Name(), "Csillag");
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0], cell.center());
    EXPECT_EQ(grid.currentIndex().row(), 2);

    Places.First();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(0, QModelIndex()));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(Name(), "Barlang");

    // A click on a title raises the title click with its column, and the mouse event with the grid's coordinates.
    TColumn *clicked = nullptr;
    grid.OnTitleClick = [&](TColumn *column) { clicked = column; };
    const QRect title = grid.CellRect(2, 0);
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid.horizontalHeader()->viewport()->mapFrom(&grid, title.center()));
    EXPECT_EQ(clicked, grid.Columns(1));
    ASSERT_EQ(ups.size(), 2);
    EXPECT_EQ(ups[1], title.center());
    EXPECT_EQ(Name(), "Barlang");
}

TEST_F(DataAwareTest, TheRecordBeingInsertedOrEditedIsShownWithItsValues)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    Places.SetRecNo(2);
    Places.Insert();
    Places.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Új"));
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.CurrentRow(), 1);
    QStringList names;
    for (int row = 0; row < grid.RowCount(); ++row)
        names << grid.model()->data(grid.model()->index(row, 1)).toString();
    EXPECT_EQ(names, (QStringList{"Aranyhal", "Új", "Barlang", "Csillag"}));
    Places.Cancel();
    EXPECT_EQ(grid.RowCount(), 3);
    Places.Edit();
    Places.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Más"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(), "Más");
    EXPECT_EQ(grid.CellValue(1, Places.FieldByName(QStringLiteral("NAME"))).AsString(), "Más");
    EXPECT_EQ(grid.CellValue(2, Places.FieldByName(QStringLiteral("NAME"))).AsString(), "Csillag");
    Places.Cancel();
}

TEST_F(DataAwareTest, EveryCellIsDrawnThroughTheEvents)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    QStringList dataCells;
    QSet<QString> fixedCells;
    grid.OnDrawColumnCell = [&](TDBGrid *sender, TCanvas &canvas, const QRect &rect, int row, TColumn *column,
                                TGridDrawState) {
        dataCells << QStringLiteral("%1:%2=%3").arg(row).arg(column->FieldName(),
                                                     sender->CellValue(row, column->Field()).AsString());
        canvas.SetBrushColor(clRed);
        canvas.FillRect(rect);
    };
    grid.OnDrawCell = [&](TDBGrid *, TCanvas &, int col, int row, const QRect &, TGridDrawState state) {
        if (state.testFlag(TGridDrawStateFlag::gdFixed))
            fixedCells << QStringLiteral("%1,%2").arg(col).arg(row);
    };
    ShowGrid(grid);
    const QImage shot = grid.grab().toImage();
    EXPECT_TRUE(dataCells.contains(QStringLiteral("2:NAME=Csillag")));
    EXPECT_TRUE(dataCells.contains(QStringLiteral("0:FLAG=I")));
    EXPECT_TRUE(fixedCells.contains(QStringLiteral("1,0"))) << "title of the first column";
    EXPECT_TRUE(fixedCells.contains(QStringLiteral("0,3"))) << "indicator of the last row";
    EXPECT_EQ(QColor(shot.pixel(grid.CellRect(2, 2).center())), QColor(Qt::red));
}

TEST_F(DataAwareTest, AFailingCellDrawHandlerShowsItsErrorOnceAfterThePaintUntilAPaintSucceeds)
{
    TMemDataSet cells;
    for (const char *name : {"A", "B", "C"})
        cells.FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftInteger);
    cells.Open();
    for (int row = 0; row < 2; ++row) {
        cells.Append();
        for (int col = 0; col < 3; ++col)
            cells.Fields(col)->SetAsInteger(row * 3 + col);
        cells.Post();
    }
    TDataSource source;
    source.SetDataSet(&cells);
    tptest::MessageBoxRecorder boxes;
    TDBGrid grid;
    grid.SetDataSource(&source);
    tptest::PaintWatch watch({grid.viewport()}, boxes);
    bool failing = true;
    QSet<std::pair<int, int>> drawn;
    grid.OnDrawColumnCell = [&](TDBGrid *, TCanvas &, const QRect &, int row, TColumn *column, TGridDrawState) {
        watch.Drawing();
        drawn.insert({row, column->Index()});
        if (failing)
            throw Exception(QStringLiteral("Rajzolási hiba"));
    };
    ShowGrid(grid);
    ASSERT_TRUE(watch.Paint(grid.viewport(), 3));
    // Every cell of the 3 × 2 grid failed in every paint: one box, after the first.
    EXPECT_EQ(drawn.size(), 6);
    EXPECT_EQ(boxes.Texts(), QStringList({"Rajzolási hiba."}));
    EXPECT_EQ(watch.ShownInsidePaints(), 0);

    // A good paint ends the streak; the next failing one shows again, once.
    failing = false;
    ASSERT_TRUE(watch.Paint(grid.viewport(), 1));
    failing = true;
    ASSERT_TRUE(watch.Paint(grid.viewport(), 2));
    EXPECT_EQ(boxes.Texts(), QStringList({"Rajzolási hiba.", "Rajzolási hiba."}));
    EXPECT_EQ(watch.ShownInsidePaints(), 0);
}

TEST_F(DataAwareTest, AFailingItemDrawingOfTheComboBoxShowsItsErrorOnceAfterThePaint)
{
    tptest::MessageBoxRecorder boxes;
    tptest::DrawHookCombo combo;
    combo.SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    combo.SetItems({QStringLiteral("Aranyhal"), QStringLiteral("Barlang")});
    tptest::PaintWatch watch({&combo}, boxes);
    bool failing = true;
    combo.OnDraw = [&](TOwnerDrawState) {
        watch.Drawing();
        if (failing)
            throw Exception(QStringLiteral("Nem rajzolható"));
    };
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    ASSERT_TRUE(watch.Paint(&combo, 3));
    EXPECT_EQ(boxes.Texts(), QStringList({"Nem rajzolható."}));
    EXPECT_EQ(watch.ShownInsidePaints(), 0);

    failing = false;
    ASSERT_TRUE(watch.Paint(&combo, 1));
    failing = true;
    ASSERT_TRUE(watch.Paint(&combo, 2));
    EXPECT_EQ(boxes.Texts(), QStringList({"Nem rajzolható.", "Nem rajzolható."}));
    EXPECT_EQ(watch.ShownInsidePaints(), 0);
}

TEST_F(DataAwareTest, TheGridsColourFillsWhereNoCellIs)
{
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.Columns(0)->SetWidth(40);
    grid.Columns(1)->SetWidth(60);
    grid.Columns(2)->SetWidth(30);
    grid.Columns(3)->SetWidth(40);
    grid.SetColor(0xD9EFFF);
    grid.SetFixedColor(0xDAECF2);
    ShowGrid(grid);
    const QImage shot = grid.grab().toImage();
    const QColor color = ColorToQColor(0xD9EFFF);
    const QColor fixed = ColorToQColor(0xDAECF2);
    const QRect lastTitle = grid.CellRect(4, 0);
    const QRect lastRow = grid.CellRect(0, 3);
    const int below = lastRow.bottom() + 20;
    const int right = lastTitle.right() + 20;
    ASSERT_LT(below, grid.height() - 5);
    ASSERT_LT(right, grid.width() - 5);
    // Below the last row, the indicator column included; right of the last column, the title row included.
    EXPECT_EQ(QColor(shot.pixel(lastRow.center().x(), below)), color);
    EXPECT_EQ(QColor(shot.pixel(grid.CellRect(2, 3).center().x(), below)), color);
    EXPECT_EQ(QColor(shot.pixel(right, lastTitle.center().y())), color);
    EXPECT_EQ(QColor(shot.pixel(right, grid.CellRect(4, 2).center().y())), color);
    // The cells themselves keep their colours.
    EXPECT_EQ(QColor(shot.pixel(lastTitle.center().x(), lastTitle.top() + 2)), fixed);
    EXPECT_EQ(QColor(shot.pixel(lastRow.center().x(), lastRow.top() + 2)), fixed);
}

TEST_F(DataAwareTest, AnOpenDatasetWithoutRecordsShowsOneEmptyRowWithNoRecordBehindIt)
{
    const auto keep = [this](std::function<bool(int id)> accept) {
        Places.OnFilterRecord = [accept](TDataSet *dataSet, bool &accepted) {
            accepted = accept(dataSet->FieldByName(QStringLiteral("ID"))->AsInteger());
        };
        // Filtered again: a new filter event applies from the next filtering on.
        Places.SetFiltered(false);
        Places.SetFiltered(true);
    };
    // Each case works on the dataset as the one before left it.
    struct Case {
        const char *Name;
        std::function<void()> Prepare;
        int Rows;
        bool Empty;
    };
    const Case cases[] = {
        {"all records", [] {}, 3, false},
        {"one record", [&] { keep([](int id) { return id == 2; }); }, 1, false},
        {"filtered to none", [&] { keep([](int id) { return id > 3; }); }, 1, true},
        {"open without records",
         [this] {
             Places.SetFiltered(false);
             while (!Places.IsEmpty())
                 Places.Delete();
         },
         1, true},
        {"closed", [this] { Places.Close(); }, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        TDBGrid grid;
        grid.SetDataSource(&PlacesDs);
        ShowGrid(grid);
        EXPECT_EQ(grid.RowCount(), c.Rows);
        EXPECT_EQ(grid.Model().EmptyRow(), c.Empty);
        EXPECT_EQ(grid.CellRect(1, 1).isEmpty(), c.Rows == 0);
        if (c.Empty) {
            // The row is there, but no record is: no position, no values, not choosable.
            EXPECT_EQ(grid.Model().RecordPosition(0), -1);
            EXPECT_TRUE(grid.CellValue(0, Places.FieldByName(QStringLiteral("NAME"))).IsNull());
            EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), "");
            EXPECT_EQ(grid.model()->flags(grid.model()->index(0, 1)), Qt::NoItemFlags);
            EXPECT_EQ(grid.CurrentRow(), -1);
        } else if (c.Rows > 0) {
            EXPECT_EQ(grid.Model().RecordPosition(0), 0);
            EXPECT_NE(grid.model()->flags(grid.model()->index(0, 1)), Qt::NoItemFlags);
            EXPECT_EQ(grid.CurrentRow(), 0);
        }
    }
}

TEST_F(DataAwareTest, TheEmptyRowIsDrawnButClicksAndKeysOnItChangeNoData)
{
    Places.OnFilterRecord = [](TDataSet *, bool &accept) { accept = false; };
    Places.SetFiltered(true);
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.SetEditing(true);
    QStringList drawn;
    grid.OnDrawColumnCell = [&](TDBGrid *sender, TCanvas &, const QRect &, int row, TColumn *column, TGridDrawState) {
        drawn << QStringLiteral("%1:%2=%3").arg(row).arg(column->FieldName(),
                                                 sender->CellValue(row, column->Field()).AsString());
    };
    ShowGrid(grid);
    grid.grab();
    EXPECT_TRUE(drawn.contains(QStringLiteral("0:NAME="))) << drawn.join(QLatin1Char(' ')).toStdString();

    const QPoint cell = grid.viewport()->mapFrom(&grid, grid.CellRect(2, 1).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(Places.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_EQ(grid.CurrentRow(), -1);

    // Down still starts a new record on an empty grid; the new record takes the empty row's place.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(Places.State(), TDataSetState::dsInsert);
    EXPECT_FALSE(grid.Model().EmptyRow());
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.CurrentRow(), 0);
    Places.Cancel();
    EXPECT_TRUE(grid.Model().EmptyRow());
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(Places.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid.RowCount(), 1);
    Places.Cancel();
    EXPECT_EQ(Places.RecordCount(), 0);
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST_F(DataAwareTest, CtrlDeleteDeletesOnlyWhenTheGridAllowsAndTheUserConfirms)
{
    tptest::MessageBoxRecorder boxes;
    TDBGrid grid;
    grid.SetDataSource(&PlacesDs);
    grid.SetReadOnly(true);
    ShowGrid(grid);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(Places.RecordCount(), 3);
    EXPECT_EQ(boxes.Count(), 0);
    grid.SetReadOnly(false);
    boxes.Answer(IDCANCEL);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Places.RecordCount(), 3);
    boxes.Answer(IDOK);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Places.RecordCount(), 2);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Shown()[1].Buttons, TMessageButtons::OKCancel);
}

TEST_F(DataAwareTest, EditTypingEditsTheRecordAndPostTakesTheText)
{
    TDBEdit edit;
    edit.SetDataSource(&PlacesDs);
    edit.SetDataField(QStringLiteral("NAME"));
    EXPECT_EQ(edit.Text(), "Aranyhal");
    EXPECT_EQ(edit.maxLength(), 20);
    Places.Next();
    EXPECT_EQ(edit.Text(), "Barlang");
    edit.selectAll();
    QTest::keyClicks(&edit, "Bolt");
    EXPECT_EQ(Places.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Name(), "Barlang");
    Places.Post();
    EXPECT_EQ(Name(), "Bolt");
    // An emptied text is an empty text, not NULL.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    Places.Post();
    EXPECT_FALSE(Places.FieldByName(QStringLiteral("NAME"))->IsNull());
    EXPECT_EQ(Name(), "");
    // Cancel shows the record's own text again.
    QTest::keyClicks(&edit, "X");
    Places.Cancel();
    EXPECT_EQ(edit.Text(), "");
    Places.Close();
    EXPECT_EQ(edit.Text(), "");
}

TEST_F(DataAwareTest, TextAndCheckBoxFollowTheRecord)
{
    TDBText text;
    text.SetDataSource(&PlacesDs);
    text.SetDataField(QStringLiteral("NAME"));
    TDBCheckBox box;
    box.SetValueChecked(QStringLiteral("I"));
    box.SetValueUnchecked(QStringLiteral("N"));
    box.SetDataSource(&PlacesDs);
    box.SetDataField(QStringLiteral("FLAG"));
    EXPECT_EQ(text.Caption(), "Aranyhal");
    EXPECT_TRUE(box.Checked());
    Places.Next();
    EXPECT_EQ(text.Caption(), "Barlang");
    EXPECT_FALSE(box.Checked());
    box.click();
    EXPECT_EQ(Places.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Places.FieldByName(QStringLiteral("FLAG"))->AsString(), "I");
    box.click();
    EXPECT_EQ(Places.FieldByName(QStringLiteral("FLAG"))->AsString(), "N");
    Places.Post();
    Places.FieldByName(QStringLiteral("FLAG"))->SetReadOnly(true);
    box.click();
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(Places.State(), TDataSetState::dsBrowse);
}

TEST_F(DataAwareTest, LookupPickerShowsWritesAndEmptiesTheKey)
{
    TDBLookupComboBox picker;
    picker.SetListSource(&HotelsDs);
    picker.SetKeyField(QStringLiteral("HTLNUM"));
    picker.SetListField(QStringLiteral("MEGNEV"));
    picker.SetDataSource(&PlacesDs);
    picker.SetDataField(QStringLiteral("HOTEL"));
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.Text(), "Napfény");
    Places.Next();
    EXPECT_EQ(picker.Text(), "Tihany");
    EXPECT_EQ(Hotels.RecNo(), 2) << "the list stands on the shown row";
    Places.Next();
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_TRUE(picker.KeyValue().IsClear());

    picker.SelectRow(2);
    EXPECT_EQ(Places.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Places.FieldByName(QStringLiteral("HOTEL"))->AsInteger(), 12);
    EXPECT_EQ(Hotels.FieldByName(QStringLiteral("MEGNEV"))->AsString(), "Apartman");
    EXPECT_EQ(picker.Text(), "Apartman");
    QTest::keyClick(&picker, Qt::Key_Delete);
    EXPECT_TRUE(Places.FieldByName(QStringLiteral("HOTEL"))->IsNull());
    EXPECT_EQ(picker.currentIndex(), -1);
    Places.Cancel();

    // Unbound, it only holds the key and keeps the list on its row.
    TDBLookupComboBox free;
    free.SetListSource(&HotelsDs);
    free.SetKeyField(QStringLiteral("HTLNUM"));
    free.SetListField(QStringLiteral("MEGNEV"));
    free.SetKeyValue(11);
    EXPECT_EQ(free.Text(), "Tihany");
    EXPECT_EQ(Hotels.RecNo(), 2);
    free.SelectRow(0);
    EXPECT_EQ(free.KeyValue().AsInteger(), 10);
    EXPECT_EQ(Hotels.RecNo(), 1);
    EXPECT_EQ(Places.State(), TDataSetState::dsBrowse);
}

TEST(DataSetModel, CellsShowTheFieldsTextByTheFormatSettings)
{
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("KELTDAT"), TFieldType::ftDate);
    data.FieldDefs().Add(QStringLiteral("BRUOSZ"), TFieldType::ftBCD, 4);
    data.FieldDefs().Add(QStringLiteral("ARFOLY"), TFieldType::ftFloat);
    data.Open();
    data.Append();
    data.FieldByName(QStringLiteral("KELTDAT"))->SetAsDateTime(EncodeDate(2024, 3, 20));
    data.FieldByName(QStringLiteral("BRUOSZ"))->SetAsCurrency(Currency::FromRaw(12345000));
    data.FieldByName(QStringLiteral("ARFOLY"))->SetAsFloat(392.5);
    data.Post();
    data.Append();
    data.Post();
    TDataSource source;
    source.SetDataSet(&data);
    TDBGrid grid;
    grid.SetDataSource(&source);
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    auto text = [&grid](int row, int column) { return grid.model()->data(grid.model()->index(row, column)).toString(); };
    // Every painted row, not only the current one, follows the field's own text.
    data.Last();
    EXPECT_EQ(text(0, 0), "2024.03.20.");
    EXPECT_EQ(text(0, 1), "1234,5");
    EXPECT_EQ(text(0, 2), "392,5");
    EXPECT_EQ(text(1, 0), "");
    RestoreStartupFormatSettings();
}

TEST(DataSetModel, GridCellsShowTheDisplayTextBesideThePlainText)
{
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("KELTDAT"), TFieldType::ftDate);
    data.FieldDefs().Add(QStringLiteral("BRUOSZ"), TFieldType::ftBCD, 4);
    data.FieldDefs().Add(QStringLiteral("ARFOLY"), TFieldType::ftFloat);
    data.Open();
    auto *date = qobject_cast<TDateTimeField *>(data.FieldByName(QStringLiteral("KELTDAT")));
    auto *amount = qobject_cast<TNumericField *>(data.FieldByName(QStringLiteral("BRUOSZ")));
    TField *rate = data.FieldByName(QStringLiteral("ARFOLY"));
    ASSERT_TRUE(date && amount);
    data.AppendRecord({Variant(EncodeDate(2024, 3, 20)), Variant(Currency::FromRaw(12345000)), Variant(392.5)});
    data.AppendRecord({});
    date->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    amount->SetDisplayFormat(QStringLiteral("#,##0.00 Ft"));
    QList<bool> displayFlags;
    rate->OnGetText = [&](const TField *sender, const Variant &value, QString &text, bool displayText) {
        EXPECT_EQ(sender, rate);
        displayFlags << displayText;
        text = value.IsClear() ? QStringLiteral("nincs") : QStringLiteral("%1 Ft/EUR").arg(text);
    };
    TDataSource source;
    source.SetDataSet(&data);
    TDBGrid grid;
    grid.SetDataSource(&source);
    auto shown = [&grid](int row, int column) { return grid.model()->data(grid.model()->index(row, column)).toString(); };
    auto plain = [&grid](int row, int column) { return grid.Model().Text(row, *grid.Model().VisibleColumn(column)); };
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    data.Last();
    EXPECT_EQ(shown(0, 0), "2024-03-20");
    EXPECT_EQ(shown(0, 1), "1\u00A0234,50 Ft");
    EXPECT_EQ(shown(0, 2), "392,5 Ft/EUR");
    EXPECT_EQ(plain(0, 0), "2024.03.20.");
    EXPECT_EQ(plain(0, 1), "1234,5");
    EXPECT_EQ(plain(0, 2), "392,5");
    // A NULL value has no formatted text; the text handler still decides.
    EXPECT_EQ(shown(1, 0), "");
    EXPECT_EQ(shown(1, 1), "");
    EXPECT_EQ(shown(1, 2), "nincs");
    // The field's own display text is that of the current record.
    data.First();
    EXPECT_EQ(amount->DisplayText(), "1\u00A0234,50 Ft");
    EXPECT_EQ(amount->AsString(), "1234,5");
    EXPECT_EQ(rate->DisplayText(), "392,5 Ft/EUR");
    EXPECT_EQ(rate->AsString(), "392,5");
    EXPECT_FALSE(displayFlags.isEmpty());
    EXPECT_FALSE(displayFlags.contains(false));
    RestoreStartupFormatSettings();
}
