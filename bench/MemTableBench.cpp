// Times loading N rows (default 100000; the first argument sets N) into an
// in-memory table against fetching the same select raw (every column of every
// row read as a value), alternately in pairs, and prints the median ratio and
// the table's memory per row (the growth of the resident memory at one load).
#include "tallyport/core/IBMemTable.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tools/suitedb/SuiteDatabase.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counted pairs of a raw fetch and a load (odd, so the median is one of them).
constexpr int Pairs = 7;
const QString Select = QStringLiteral("select AUTINC, NEV, KOD, OSSZEG, DATUM, MEGJ from BENCHROWS order by AUTINC");

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = bench::CountArgument(app.arguments(), 100000, "tp-bench-memtable [ROWS]");
    if (count < 0)
        return 2;
    QTemporaryDir dir;
    try {
        tp::TIBDatabase db;
        db.SetDatabaseName(dir.filePath(QStringLiteral("bench.fdb")));
        db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
        db.CreateDatabase();
        db.Params() << QStringLiteral("lc_ctype=UTF8");
        db.Open();
        suitedb::Run(db, QStringLiteral("create table BENCHROWS (AUTINC bigint not null primary key, NEV varchar(40), "
                                "KOD char(3), OSSZEG numeric(15,2), DATUM date, MEGJ varchar(100))"));
        suitedb::Run(db, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                "insert into BENCHROWS values (:i, 'Pénzátvételi hely ' || :i, 'FRO', :i * 1.25, "
                                "dateadd(mod(:i, 365) day to date '2024-01-01'), 'Megjegyzés a sorhoz'); "
                                "i = i + 1; end end").arg(count));

        tp::TIBTransaction tr;
        tr.SetDefaultDatabase(&db);
        tp::TIBMemTable table;
        table.SetDatabase(&db);
        table.SetTransaction(&tr);
        table.SetSelectSQL(Select);
        table.CreateOwnFieldDefs();
        long rows = 0;
        // Raw fetch and load alternately, the first of each pair changing; one pair warms the caches.
        std::vector<double> fetches, loads, ratios;
        long long bytes = 0;
        for (int pair = -1; pair < Pairs; ++pair) {
            double raw = 0;
            double loaded = 0;
            const auto load = [&] {
                table.Close();
                const long long before = bench::StatusBytes("VmRSS");
                QElapsedTimer clock;
                clock.start();
                table.Open();
                loaded = clock.nsecsElapsed() / 1e9;
                // The first load takes memory the process did not have yet.
                if (pair < 0)
                    bytes = bench::StatusBytes("VmRSS") - before;
            };
            if (pair % 2 == 0) {
                raw = bench::FetchAll(db, Select, rows, true);
                load();
            } else {
                load();
                raw = bench::FetchAll(db, Select, rows, true);
            }
            if (pair < 0)
                continue;
            fetches.push_back(raw);
            loads.push_back(loaded);
            ratios.push_back(loaded / raw);
        }
        std::sort(fetches.begin(), fetches.end());
        std::sort(loads.begin(), loads.end());
        std::sort(ratios.begin(), ratios.end());
        const std::size_t half = Pairs / 2;
        std::printf("raw fetch        %8ld rows %9.3f s (median)\n", rows, fetches[half]);
        std::printf("memory table     %8d rows %9.3f s (median)\n", table.RecordCount(), loads[half]);
        std::printf("load/fetch median: %.2f (range %.2f–%.2f, %d pairs; target at most 1.50)\n", ratios[half],
                    ratios.front(), ratios.back(), Pairs);
        std::printf("memory per row: %.0f bytes\n",
                    table.RecordCount() > 0 ? static_cast<double>(bytes) / table.RecordCount() : 0.0);
    } catch (const tp::Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
