// Times a single-file export of N invoices of one front-office place (default
// 100000; the first argument sets N) on a "902" suite database against a raw
// fetch of the same procedure rows, and reports the peak memory of the process.
#include "BenchSupport.h"
#include "core/MVIBDatabase.h"
#include "exporter/DM.h"
#include "exporter/fKonv.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBTransaction.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/QtApplication.h"
#include "platform/ui/panels/Gauge.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// The bench's own hotel: no sample invoice belongs to it.
constexpr int BenchHotel = 20;

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tp::TQtApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = bench::CountArgument(args, 100000, "tp-bench-export [INVOICES]");
    if (count < 0)
        return 2;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    const QDir source(QStringLiteral(TP_SOURCE_DIR));
    QStringList boxes;
    // The data module goes before the application object.
    struct DropDM {
        ~DropDM() { delete tp::DM(); }
    } dropDM;
    tp::SetMessageHandler([&boxes](const tp::TMessageRequest &request) {
        boxes.append(request.Text);
        return tp::IDOK;
    });
    try {
        suitedb::Build(path, source.filePath(QStringLiteral("tests/fixtures")),
                       suitedb::Options{QStringLiteral("902"), false, true});
        tp::TFormatSettings &fs = tp::FormatSettings();
        fs.ShortDateFormat = fs.LongDateFormat = QStringLiteral("yyyy.mm.dd.");
        fs.DateSeparator = QLatin1Char('.');
        tp::DM() = new tp::TDM;
        tp::TMVIBDatabase &db = *tp::DM()->NativeDB;
        db.SetDatabaseName(path);
        db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
        db.Open();
        tp::DM()->Init();
        bench::AddFrontOfficeInvoices(db, count, BenchHotel);
        suitedb::RunScript(db, QStringLiteral(
            "insert into HOTPAH (ALREND, HTLNUM, ATUTAL, BELSZA, KONVER, PAHNEV, PAHIRA, PAHVAR, PAHUTC, PAHKTR) "
            "values ('FRO', %1, 'I', 'I', 'I', 'Napfény Szálloda', '8230', 'Balatonfüred', 'Fő', 'utca')!!\n")
            .arg(BenchHotel));
        tp::DM()->ScriptExecute(tp::DM()->IBScript, tp::TDM::GetRES(QStringLiteral("RC_SQL_FRO_902")));
        const QString sablon = dir.filePath(QStringLiteral("Sablon.xml"));
        QFile::copy(source.filePath(QStringLiteral("tests/fixtures/Sablon.xml")), sablon);

        // The better of two raw fetches, so the export is not measured against a cold cache.
        const QString procedure = QStringLiteral(
            "select * from NAV_SZLAEXP_SZLA_FRO_902(date '2024-03-01', date '2024-03-31', %1, 'I', 'I', 'N', 'N')")
            .arg(BenchHotel);
        long rows = 0;
        double raw = bench::FetchAll(db, procedure, rows);
        raw = std::min(raw, bench::FetchAll(db, procedure, rows));
        const long peakBefore = PeakKiB();

        tp::TGauge gauge;
        tp::TfKonv konv;
        QElapsedTimer clock;
        clock.start();
        tp::TExportRequest request;
        request.Tol = QStringLiteral("2024.03.01.");
        request.Ig = QStringLiteral("2024.03.31");
        request.Sablon = sablon;
        request.Version = tp::DM()->Fver();
        konv.Start(request, &gauge);
        const double exported = clock.nsecsElapsed() / 1e9;
        const long peakAfter = PeakKiB();

        const QByteArray file = [&] {
            QFile f(dir.filePath(QStringLiteral("PTGSZLAH_240301_240331.xml")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const long written = file.count("GA\">");
        std::printf("raw fetch of the procedure  %8ld rows %9.3f s\n", rows, raw);
        std::printf("single-file export          %8ld rows %9.3f s  (%lld bytes)\n", written, exported,
                    static_cast<long long>(file.size()));
        std::printf("export time / fetch time: %.2f (target at most 1.20)\n", raw > 0 ? exported / raw : 0.0);
        std::printf("peak memory: %ld KiB before the export, %ld KiB after\n", peakBefore, peakAfter);
        if (rows != count || written != count || boxes != QStringList{QStringLiteral("Konvertálás befejeződött!")}) {
            std::fprintf(stderr, "tp-bench-export: expected %d rows and the success message, got: %s\n", count,
                         qPrintable(boxes.join(QLatin1String(" / "))));
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-bench-export: %s\n", e.what());
        return 1;
    }
    return 0;
}
