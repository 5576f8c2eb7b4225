// Times the extended data grid and the select grid over a memory table of N
// rows (default 100000; the first argument sets N): opening the grid on the
// table, scrolling page by page to the end with the grid painted at every
// page, sizing the columns to their contents (extended grid) and a title
// click that the owner answers by sorting the table. Each time is given as a
// ratio to the same walk over the table without a grid; the peak memory of
// the process closes the report. Runs on Qt's offscreen platform unless told
// otherwise.
#include "BenchSupport.h"
#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/QtApplication.h"

#include <QElapsedTimer>
#include <QHeaderView>

#include <cstdio>
#include <functional>

namespace {

constexpr int PageRows = 30;

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void Fill(tp::TMemDataSet &table, int count)
{
    table.FieldDefs().Add(QStringLiteral("ID"), tp::TFieldType::ftInteger);
    table.FieldDefs().Add(QStringLiteral("NAME"), tp::TFieldType::ftString, 40);
    table.FieldDefs().Add(QStringLiteral("OK"), tp::TFieldType::ftBoolean);
    table.FieldDefs().Add(QStringLiteral("NOTE"), tp::TFieldType::ftMemo);
    table.Open();
    for (int i = 0; i < count; ++i) {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->SetAsInteger(count - i);
        table.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Vendég %1").arg(i * 7919 % count));
        if (i % 3 != 0)
            table.FieldByName(QStringLiteral("OK"))->SetAsBoolean(i % 2 == 0);
        table.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("megjegyzés %1").arg(i));
        table.Post();
    }
    table.First();
}

// The walk that the grids are measured against: page by page to the end,
// reading every field of every row passed.
void Walk(tp::TMemDataSet &table)
{
    long long sink = 0;
    for (table.First(); !table.Eof(); table.MoveBy(PageRows))
        for (tp::TField *field : {table.FieldByName(QStringLiteral("ID")), table.FieldByName(QStringLiteral("NAME"))})
            sink += field->AsString().size();
    if (sink < 0)
        std::puts("");
}

// Returns the number of pages painted.
long Scroll(tp::TMemDataSet &table, tp::TDBGrid &grid)
{
    long pages = 0;
    for (table.First(); !table.Eof(); table.MoveBy(PageRows)) {
        grid.viewport()->repaint();
        ++pages;
    }
    return pages;
}

void Report(const char *grid, const char *operation, double seconds, double walk)
{
    std::printf("%-14s %-22s %9.3f s  %8.1f x walk\n", grid, operation, seconds, seconds / walk);
}

void Measure(const char *name, tp::TDBGrid &grid, tp::TMemDataSet &table, tp::TDataSource &source, double walk,
             const std::function<void()> &autoSize, const std::function<void()> &titleClick)
{
    grid.resize(900, PageRows * grid.DefaultRowHeight() + grid.TitleHeight() + 30);
    grid.show();
    QCoreApplication::processEvents();
    // A memory table's rows live while it is open: the grid opens on it.
    Report(name, "open", Seconds([&] {
               grid.SetDataSource(&source);
               grid.viewport()->repaint();
           }),
           walk);
    long cells = 0;
    grid.OnDrawColumnCell = [&cells](tp::TDBGrid *, tp::TCanvas &, const QRect &, int, tp::TColumn *,
                                     tp::TGridDrawState) { ++cells; };
    long pages = 0;
    Report(name, "scroll to the end", Seconds([&] { pages = Scroll(table, grid); }), walk);
    // Painting reaches only the rows in the window, whatever the table's size.
    std::printf("%-14s %ld pages, %.1f cells painted a page\n", name, pages,
                pages ? static_cast<double>(cells) / static_cast<double>(pages) : 0.0);
    grid.OnDrawColumnCell = nullptr;
    if (autoSize)
        Report(name, "GridAutoSize", Seconds(autoSize), walk);
    Report(name, "title-click sort", Seconds([&] {
               titleClick();
               grid.viewport()->repaint();
           }),
           walk);
    table.SortOn(QString());
    grid.SetDataSource(nullptr);
    grid.hide();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tp::TQtApplication app(argc, argv);
    const int count = bench::CountArgument(app.arguments(), 100000, "tp-bench-grids [ROWS]");
    if (count < 0)
        return 2;
    try {
        tp::TMemDataSet table;
        Fill(table, count);
        tp::TDataSource source;
        source.SetDataSet(&table);
        const double walk = Seconds([&] { Walk(table); });
        std::printf("%d rows; walk without a grid: %.3f s\n", table.RecordCount(), walk);

        tp::TExDBGrid extended;
        extended.SetUseEmbeddedTitleClick(true);
        extended.OnEmbeddedSort = [&table](tp::TExDBGrid *, tp::TColumn *column) { table.SortOn(column->FieldName()); };
        Measure("extended grid", extended, table, source, walk, [&extended] { extended.SetGridAutoSize(true); },
                [&extended] { emit extended.horizontalHeader()->sectionClicked(1); });

        tp::TQLSelDBGrid select;
        select.SetSelectedKey(QStringLiteral("ID"));
        select.OnTitleClick = [&table](tp::TColumn *column) { table.SortOn(column->FieldName()); };
        Measure("select grid", select, table, source, walk, nullptr,
                [&select] { emit select.horizontalHeader()->sectionClicked(1); });

        std::printf("peak memory: %.1f MB\n", static_cast<double>(bench::StatusBytes("VmHWM")) / (1024.0 * 1024.0));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
