#include "tallyport/framework/localization/MVFormLocalization.h"

#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/framework/localization/FormLocalizationTexts.h"
#include "framework/support/LocalizationSession.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace tp;

namespace {

// The row of a resource key in the editor's grid; -1 when it shows none.
int RowOf(TExDBGrid &grid, const QString &key)
{
    const TColumn *keys = grid.Columns(0);
    for (int row = 0; row < grid.RowCount(); ++row)
        if (grid.Model().Text(row, *keys) == key)
            return row;
    return -1;
}

} // namespace

// The user clicks the translation of a row that is not the current one and
// types: the text goes into that translation, and Enter stores it.
TEST(MVFormLocalizationDisplayTest, OneClickOnAnotherRowsTranslationAndTypingEditIt)
{
    tptest::LocalizationSession base;
    tptest::MessageBoxRecorder boxes;
    std::unique_ptr<tptest::TLocSampleForm> window(TForm::Create<tptest::TLocSampleForm>(false));
    std::unique_ptr<TMVFormLocalization> editor(TForm::Create<TMVFormLocalization>());
    editor->SetResource(window.get());
    editor->Init();
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));

    TExDBGrid *grid = editor->Grid;
    const int row = RowOf(*grid, QStringLiteral("LABEL1"));
    ASSERT_GE(row, 0);
    ASSERT_NE(row, grid->CurrentRow());
    // A press and release at the cell, as the window system hands them to the window.
    const QPoint cell = grid->viewport()->mapTo(editor.get(), grid->visualRect(grid->Model().index(row, 2)).center());
    QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 10000));
    EXPECT_EQ(grid->CurrentRow(), row);
    EXPECT_EQ(grid->currentIndex().column(), 2);

    for (const char key : std::string("Name"))
        QTest::keyClick(editor->windowHandle(), key);
    ASSERT_NE(grid->InplaceEdit(), nullptr);
    EXPECT_EQ(grid->InplaceEdit()->text(), "Name");
    tptest::SaveScreenshot(editor.get(), QStringLiteral("MVFormLocalization-typing.png"));
    QTest::keyClick(editor->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Texts->TrlT->State() == TDataSetState::dsBrowse; }, 10000));
    EXPECT_EQ(base.Stored(2, QStringLiteral("LABEL1")), "Name");
    EXPECT_EQ(base.Stored(2, QStringLiteral("LABEL2")), "Address");
    EXPECT_EQ(boxes.Texts(), QStringList());
}
