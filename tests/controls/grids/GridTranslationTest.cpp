#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/grids/MVClickGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "support/MessageBoxRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The control on the form, owned by it under that name.
template <class C>
C *OnForm(TForm &form, const char *name)
{
    auto *control = new C(&form);
    control->SetOwner(&form);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

void Translate(TForm &form, const QString &lines)
{
    TQLTranslate transl;
    TStringList list;
    list.SetText(lines);
    transl.SetList(list);
    transl.GetLabel(&form);
}

} // namespace

TEST(GridTranslation, ClickGridTitlesReachTheTitleRow)
{
    TForm form;
    auto *grid = OnForm<TMVClickGrid>(form, "cg");
    TStringList titles;
    titles.SetText(QStringLiteral("Név\nKód"));
    grid->SetSzoveg(titles);
    Translate(form, QStringLiteral("CG_1=Code"));
    EXPECT_EQ(grid->Cells(0, 0), "Név");
    EXPECT_EQ(grid->Cells(1, 0), "Code");
    EXPECT_EQ(grid->Title().Strings(1), "Code");
    EXPECT_EQ(grid->Cells(2, 0), "2");
}

TEST(GridTranslation, DataGridsTranslateTheirTitlesAndHint)
{
    TForm form;
    auto *select = OnForm<TQLSelDBGrid>(form, "sel");
    auto *extended = OnForm<TExDBGrid>(form, "ex");
    for (TDBGrid *grid : std::initializer_list<TDBGrid *>{select, extended}) {
        grid->AddColumn(QStringLiteral("NEV")).SetTitleCaption(QStringLiteral("Név"));
        grid->setToolTip(QStringLiteral("Vendégek"));
    }
    Translate(form, QStringLiteral("GRO_SEL_NEV=Name\r\nSEL_HINT=Guests\r\nGRO_EX_NEV=Guest\r\nEX_HINT=Rows"));
    EXPECT_EQ(select->Columns(0)->TitleCaption(), "Name");
    EXPECT_EQ(select->toolTip(), "Guests");
    EXPECT_EQ(extended->Columns(0)->TitleCaption(), "Guest");
    EXPECT_EQ(extended->toolTip(), "Rows");
}

// The data grid's question before Ctrl+Delete speaks Hungarian, from the
// library's table of built-in texts; a translation row of the current language
// wins over it. Cancelled, the record stays; confirmed, it goes.
TEST(GridTranslation, TheDataGridAsksInHungarianBeforeCtrlDeleteDeletes)
{
    ResetGlobalTranslator();
    const TScopeGuard restore([] {
        Session().TranslateOn = false;
        ResetGlobalTranslator();
    });
    TMemDataSet rooms;
    rooms.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
    rooms.Open();
    for (const char *name : {"Aranyhal", "Barlang"}) {
        rooms.Append();
        rooms.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromLatin1(name));
        rooms.Post();
    }
    TDataSource source;
    source.SetDataSet(&rooms);
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(300, 150);
    grid.show();

    tptest::MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rooms.RecordCount(), 2);
    TStringList rows;
    rows.Add(QStringLiteral("RC_SDeleteRecordQuestion=Delete the room?"));
    GlobalTransl()->SetList(rows);
    Session().TranslateOn = true;
    boxes.Answer(IDOK);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rooms.RecordCount(), 1);
    EXPECT_EQ(boxes.Texts().join(QLatin1Char('|')).toStdString(), "Törli a rekordot?|Delete the room?");
}
