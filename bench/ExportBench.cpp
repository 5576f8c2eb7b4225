// Times single-file exports of N invoices of one front-office place (default
// 100000; the first argument sets N) on a "902" suite database against bare
// fetches of the same procedure rows, made as the export makes its fetch (on
// a thread of their own, in a transaction of the same kind). Fetch and export
// run alternately, in pairs (the first of each pair changes from pair to
// pair) after one pair that is not counted; each pair gives the ratio
// export / fetch, and the median of those ratios is the figure to read.
//
//   tp-bench-export [INVOICES] [--pairs P] [--fresh]
//
// --pairs sets the number of counted pairs (at least 5, default 7). --fresh
// runs every fetch and every export in a process of its own, started as a
// user starts the program: a new connection and a cold engine cache, the
// system's file cache warm. Without it both run in this process, each under
// the same window: the gauge shown and the window's messages handled once
// before, the gauge hidden after, as the export frame does (a fetch after an
// export runs slower than one after a fetch when the window is handled
// differently). The export is the run of the export frame timed phase by
// phase:
//   start      the template check, the files and their locks, the gauge shown
//   install    the module procedures (installed only when they differ)
//   beginning  the template's beginning and the cover
//   fetch      fetching each place's invoices into memory, the window waiting
//   writing    writing each place's invoices from memory
//   finish     the footer, the file on the disk, the rows and the procedures let go
// "memory per invoice" is the heap the fetched invoices hold, divided by them.
// "cpu export/fetch" is the median of the pairs' ratios of the processor time
// the process spent (all its threads, the engine's among them): less moved
// by other programs on the machine than the time by the clock, it tells
// what the export costs beyond the fetch when the machine is busy. The last
// line is the figure the bench stands by, with how it was measured.
#include "BenchSupport.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportRun.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The bench's own hotel: no sample invoice belongs to it.
constexpr int BenchHotel = 20;
const QString Database = QStringLiteral("bench.fdb");
const QString Output = QStringLiteral("PTGSZLAH_240301_240331.xml");

struct Measure {
    double Seconds = 0;
    // Processor time of the process meanwhile.
    double Cpu = 0;
    double Start = 0;
    double Install = 0;
    double Beginning = 0;
    double Fetch = 0;
    double Writing = 0;
    double Finish = 0;
    long long RowBytes = 0;
    long Rows = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Processor seconds the process has spent, all its threads together.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Heap bytes the program holds now.
long long HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

QString ProcedureSelect()
{
    return QStringLiteral("select * from NAV_SZLAEXP_SZLA_FRO_902(date '2024-03-01', date '2024-03-31', %1, "
                          "'I', 'I', 'N', 'N')")
        .arg(BenchHotel);
}

// The data module connected to the bench's database, as the program connects it.
void Connect(const QString &folder)
{
    tp::TFormatSettings &fs = tp::FormatSettings();
    fs.ShortDateFormat = fs.LongDateFormat = QStringLiteral("yyyy.mm.dd.");
    fs.DateSeparator = QLatin1Char('.');
    tp::DM() = new tp::TDM;
    tp::TMVIBDatabase &db = *tp::DM()->NativeDB;
    db.SetDatabaseName(QDir(folder).filePath(Database));
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
    db.Open();
}

// The suite database with `count` invoices of the bench's place, its procedure and the template.
void Prepare(const QString &folder, int count)
{
    const QDir source(QStringLiteral(TP_SOURCE_DIR));
    suitedb::Build(QDir(folder).filePath(Database), source.filePath(QStringLiteral("tests/fixtures")),
                   suitedb::Options{QStringLiteral("902"), false, true});
    Connect(folder);
    tp::TIBDatabase &db = *tp::DM()->NativeDB;
    tp::DM()->Init();
    bench::AddFrontOfficeInvoices(db, count, BenchHotel);
    suitedb::RunScript(db, QStringLiteral(
        "insert into HOTPAH (ALREND, HTLNUM, ATUTAL, BELSZA, KONVER, PAHNEV, PAHIRA, PAHVAR, PAHUTC, PAHKTR) "
        "values ('FRO', %1, 'I', 'I', 'I', 'Napfény Szálloda', '8230', 'Balatonfüred', 'Fő', 'utca')!!\n")
        .arg(BenchHotel));
    tp::DM()->ScriptExecute(tp::DM()->IBScript, tp::TDM::GetRES(QStringLiteral("RC_SQL_FRO_902")));
    QFile::copy(source.filePath(QStringLiteral("tests/fixtures/Sablon.xml")),
                QDir(folder).filePath(QStringLiteral("Sablon.xml")));
}

// The gauge shown, and the window's messages handled once, as the export frame does before a run.
void ShowGauge(tp::TGauge &gauge)
{
    gauge.SetProgress(0);
    gauge.SetMinValue(0);
    gauge.SetMaxValue(0);
    gauge.SetVisible(true);
    tp::Application().ProcessMessages();
}

// The bare fetch, made as the export fetches a place's invoices: the
// statement prepared here, run and its rows read on a thread of their own in
// a transaction of the data module's kind, while this thread waits under the
// window as the export's does (woken as rows come and at least every
// WaitingInterval, the gauge let paint). The rows are counted, not kept:
// holding them is the export's own work.
Measure Fetch(tp::TGauge &gauge)
{
    // Rows the worker reads between two wake-ups of this thread, as the query hands them over.
    constexpr long RowsPerWakeUp = 128;
    Measure m;
    ShowGauge(gauge);
    tp::TIBDatabase &db = *tp::DM()->NativeDB;
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.SetParams(tp::DM()->NativeTr->Params());
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetSQL(ProcedureSelect());
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    q.Prepare();
    std::mutex lock;
    std::condition_variable ready;
    long rows = 0;
    bool done = false;
    std::exception_ptr error;
    std::thread worker([&] {
        long read = 0;
        try {
            for (q.ExecQuery(); !q.Eof(); q.Next()) {
                if (++read % RowsPerWakeUp == 0) {
                    {
                        const std::lock_guard<std::mutex> hold(lock);
                        rows = read;
                    }
                    ready.notify_one();
                }
            }
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            rows = read;
            done = true;
        }
        ready.notify_one();
    });
    for (long seen = 0;;) {
        {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait_for(hold, std::chrono::milliseconds(tp::TIBQuery::WaitingInterval),
                           [&] { return done || rows != seen; });
            seen = rows;
            if (done)
                break;
        }
        gauge.PaintPending();
    }
    worker.join();
    if (error)
        std::rethrow_exception(error);
    q.Close();
    m.Seconds = clock.nsecsElapsed() / 1e9;
    m.Cpu = CpuSeconds() - cpu;
    m.Rows = rows;
    tr.Commit();
    gauge.SetVisible(false);
    return m;
}

// One run as the export frame carries it out, phase by phase.
Measure Export(const QString &folder, tp::TGauge &gauge)
{
    Measure m;
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    qint64 mark = 0;
    const auto lap = [&clock, &mark] {
        const qint64 now = clock.nsecsElapsed();
        const double seconds = (now - mark) / 1e9;
        mark = now;
        return seconds;
    };
    tp::TExportRequest request;
    request.Tol = QStringLiteral("2024.03.01.");
    request.Ig = QStringLiteral("2024.03.31");
    request.Sablon = QDir(folder).filePath(QStringLiteral("Sablon.xml"));
    request.Version = QStringLiteral("902");
    {
        tp::TExportRun run(request);
        if (!run.CheckTemplate().isEmpty() || !run.CreateFiles().Failed.isEmpty())
            throw tp::Exception(QStringLiteral("the export's files cannot be made"));
        run.OnProgress = [&gauge](int done, int total) {
            if (gauge.MaxValue() != total)
                gauge.SetMaxValue(total);
            gauge.SetProgress(done);
        };
        run.OnWaiting = [&gauge] { gauge.PaintPending(); };
        ShowGauge(gauge);
        m.Start = lap();
        run.InstallProcedures();
        m.Install = lap();
        run.WriteBeginning();
        m.Beginning = lap();
        const long long heap = HeapBytes();
        // The places as the run walks them, the fetch and the writing of each apart.
        for (bool place = run.FirstPlace(); place; place = run.NextPlace()) {
            run.OpenInvoices();
            m.Fetch += lap();
            m.RowBytes = std::max(m.RowBytes, HeapBytes() - heap);
            run.WritePlace();
            m.Writing += lap();
        }
        run.Finish();
        gauge.SetVisible(false);
    }
    m.Finish = lap();
    m.Seconds = clock.nsecsElapsed() / 1e9;
    m.Cpu = CpuSeconds() - cpu;
    QFile file(QDir(folder).filePath(Output));
    if (!file.open(QIODevice::ReadOnly))
        throw tp::Exception(QStringLiteral("no export file"));
    m.Rows = file.readAll().count("GA\">");
    return m;
}

// The gauge at the bottom of a window already on the screen, as in the
// program, where the user starts a run from the shown main window: its text
// painted, so a run does not pay for the fonts the program loaded long before.
class TGaugeWindow {
public:
    TGaugeWindow()
    {
        FWindow.resize(800, 641);
        new QLabel(QStringLiteral("Konvertálás"), &FWindow);
        Gauge = new tp::TGauge(&FWindow);
        Gauge->setGeometry(200, 600, 400, 20);
        Gauge->SetVisible(false);
        FWindow.show();
        QCoreApplication::processEvents();
    }
    tp::TGauge *Gauge;

private:
    QWidget FWindow;
};

// A fresh process of this program measuring one fetch or one export.
Measure Child(const QString &program, const QString &what, const QString &folder)
{
    QProcess child;
    child.start(program, {QStringLiteral("--child"), what, folder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw tp::Exception(QStringLiteral("the %1 process failed: %2")
                                .arg(what, QString::fromLocal8Bit(child.readAllStandardError())));
    const QStringList f =
        QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() != 10)
        throw tp::Exception(QStringLiteral("the %1 process said nothing to read").arg(what));
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
            f[5].toDouble(), f[6].toDouble(), f[7].toDouble(), f[8].toLongLong(), f[9].toLong()};
}

int RunChild(const QString &what, const QString &folder)
{
    Connect(folder);
    TGaugeWindow window;
    const Measure m = what == QLatin1String("fetch") ? Fetch(*window.Gauge) : Export(folder, *window.Gauge);
    std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %lld %ld\n", m.Seconds, m.Cpu, m.Start, m.Install,
                m.Beginning, m.Fetch, m.Writing, m.Finish, m.RowBytes, m.Rows);
    return 0;
}

void Line(const char *what, std::vector<double> values, double scale, const char *unit)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%-12s median %8.1f %s (range %.1f–%.1f)\n", what, Median(values) * scale, unit, *low * scale,
                *high * scale);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tp::TQtApplication app(argc, argv);
    QStringList args = app.arguments();
    // The data module goes before the application object.
    struct DropDM {
        ~DropDM() { delete tp::DM(); }
    } dropDM;
    try {
        if (args.size() == 4 && args[1] == QLatin1String("--child"))
            return RunChild(args[2], args[3]);
        const bool fresh = args.removeAll(QStringLiteral("--fresh")) > 0;
        int pairs = 7;
        if (const qsizetype at = args.indexOf(QStringLiteral("--pairs")); at > 0) {
            pairs = at + 1 < args.size() ? args[at + 1].toInt() : 0;
            args.remove(at, std::min<qsizetype>(2, args.size() - at));
        }
        const int count = bench::CountArgument(args, 100000, "tp-bench-export [INVOICES] [--pairs P] [--fresh]");
        if (count < 0 || pairs < 5) {
            if (pairs < 5)
                std::fprintf(stderr, "tp-bench-export: --pairs takes 5 or more\n");
            return 2;
        }
        QTemporaryDir dir;
        Prepare(dir.path(), count);
        TGaugeWindow window;
        tp::TGauge &gauge = *window.Gauge;
        const auto measure = [&](const char *what) {
            if (fresh)
                return Child(app.applicationFilePath(), QString::fromLatin1(what), dir.path());
            return what[0] == 'f' ? Fetch(gauge) : Export(dir.path(), gauge);
        };
        if (fresh) {
            delete tp::DM();
            tp::DM() = nullptr;
        }
        std::vector<double> fetches, exports, ratios, cpuRatios, start, install, beginning, fetching, writing, finish, bytes;
        for (int pair = -1; pair < pairs; ++pair) {
            Measure f, e;
            if (pair % 2 == 0) {
                f = measure("fetch");
                e = measure("export");
            } else {
                e = measure("export");
                f = measure("fetch");
            }
            if (f.Rows != count || e.Rows != count)
                throw tp::Exception(
                    QStringLiteral("%1 rows fetched and %2 exported, not %3").arg(f.Rows).arg(e.Rows).arg(count));
            // The first pair only warms the caches.
            if (pair < 0)
                continue;
            fetches.push_back(f.Seconds);
            exports.push_back(e.Seconds);
            ratios.push_back(e.Seconds / f.Seconds);
            cpuRatios.push_back(e.Cpu / f.Cpu);
            start.push_back(e.Start);
            install.push_back(e.Install);
            beginning.push_back(e.Beginning);
            fetching.push_back(e.Fetch);
            writing.push_back(e.Writing);
            finish.push_back(e.Finish);
            bytes.push_back(static_cast<double>(e.RowBytes) / count);
        }
        std::printf("%d invoices, %d pairs, %s\n", count, pairs,
                    fresh ? "each fetch and export in a fresh process" : "all in one process");
        Line("fetch", fetches, 1e3, "ms");
        Line("export", exports, 1e3, "ms");
        std::printf("the export's phases:\n");
        Line("  start", start, 1e3, "ms");
        Line("  install", install, 1e3, "ms");
        Line("  beginning", beginning, 1e3, "ms");
        Line("  fetch", fetching, 1e3, "ms");
        Line("  writing", writing, 1e3, "ms");
        Line("  finish", finish, 1e3, "ms");
        std::printf("export's fetch/fetch median: %.3f\n", Median(fetching) / Median(fetches));
        std::printf("memory per invoice: %.0f bytes\n", Median(bytes));
        const auto [cpuLow, cpuHigh] = std::minmax_element(cpuRatios.begin(), cpuRatios.end());
        std::printf("cpu export/fetch median: %.2f (range %.2f–%.2f)\n", Median(cpuRatios), *cpuLow, *cpuHigh);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("export/fetch median: %.2f (range %.2f–%.2f, %d pairs; %s)\n", Median(ratios), *low, *high, pairs,
                    fresh ? "each in a fresh process" : "both in this process, under the same window");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-bench-export: %s\n", e.what());
        return 1;
    }
    return 0;
}
