// Times the front-office export procedure of a "902" database against a plain
// select of the same invoices, on a suite database filled with N invoices of
// one hotel (default 100000; the first argument sets N).
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tools/suitedb/SuiteDatabase.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The bench's own hotel: no sample invoice belongs to it.
constexpr int BenchHotel = 20;

struct Timing {
    long rows = 0;
    double seconds = 0;
};

Timing Fetch(tp::TIBDatabase &db, const QString &sql)
{
    Timing t;
    t.seconds = bench::FetchAll(db, sql, t.rows);
    return t;
}

void Report(const char *what, const Timing &t)
{
    std::printf("%-28s %8ld rows %9.3f s %12.0f rows/s\n", what, t.rows, t.seconds,
                t.seconds > 0 ? t.rows / t.seconds : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = bench::CountArgument(args, 100000, "tp-bench-procs [INVOICES]");
    if (count < 0)
        return 2;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    const QDir source(QStringLiteral(TP_SOURCE_DIR));
    try {
        suitedb::Build(path, source.filePath(QStringLiteral("tests/fixtures")),
                       suitedb::Options{QStringLiteral("902"), false, true});
        tp::TIBDatabase db;
        suitedb::Connect(db, path);
        suitedb::RunScriptFile(db, source.filePath(QStringLiteral("exporter/resources/RC_SQL_FRO_902.sql")));
        // One invoice with one VAT line each, spread over March 2024 (source 2 keeps
        // them apart from the sample invoices).
        bench::AddFrontOfficeInvoices(db, count, BenchHotel);
        const QString period = QStringLiteral("date '2024-03-01', date '2024-03-31'");
        const Timing reference = Fetch(db, QStringLiteral(
            "select SZASRC, SZANUM, NAPDAT, BTOKOD, SORSZA, ADOSZA, PARNEV, PARIRA, PARVAR, PARCIM, VALKOD, OSSZEG "
            "from FROSZA where NAPDAT between %1 and HTLNUM = %2 order by NAPDAT, BTOKOD, SORSZA")
            .arg(QStringLiteral("date '2024-03-01' and date '2024-03-31'")).arg(BenchHotel));
        const Timing procedure = Fetch(db, QStringLiteral(
            "select * from NAV_SZLAEXP_SZLA_FRO_902(%1, %2, 'I', 'I', 'N', 'N')").arg(period).arg(BenchHotel));
        Report("plain select of FROSZA", reference);
        Report("NAV_SZLAEXP_SZLA_FRO_902", procedure);
        if (procedure.rows != count || reference.rows != count) {
            std::fprintf(stderr, "tp-bench-procs: expected %d rows\n", count);
            return 1;
        }
        std::printf("procedure time / select time: %.2f\n",
                    reference.seconds > 0 ? procedure.seconds / reference.seconds : 0.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-bench-procs: %s\n", e.what());
        return 1;
    }
    return 0;
}
