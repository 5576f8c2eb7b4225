// Times loading N rows (default 100000; the first argument sets N) into an
// in-memory table against fetching the same select raw (every column of every
// row read as a value), in one run, and estimates the table's memory per row.
#include "core/IBMemTable.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBTransaction.h"
#include "platform/rtl/Exceptions.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString Select = QStringLiteral("select AUTINC, NEV, KOD, OSSZEG, DATUM, MEGJ from BENCHROWS order by AUTINC");

void Exec(tp::TIBDatabase &db, const QString &sql)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetParamCheck(false);
    q.SetSQL(sql);
    q.ExecQuery();
    tr.Commit();
}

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
        Exec(db, QStringLiteral("create table BENCHROWS (AUTINC bigint not null primary key, NEV varchar(40), "
                                "KOD char(3), OSSZEG numeric(15,2), DATUM date, MEGJ varchar(100))"));
        Exec(db, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                "insert into BENCHROWS values (:i, 'Pénzátvételi hely ' || :i, 'FRO', :i * 1.25, "
                                "dateadd(mod(:i, 365) day to date '2024-01-01'), 'Megjegyzés a sorhoz'); "
                                "i = i + 1; end end").arg(count));

        long rows = 0;
        bench::FetchAll(db, Select, rows, true); // warms the page cache for both timings
        const double raw = bench::FetchAll(db, Select, rows, true);

        tp::TIBTransaction tr;
        tr.SetDefaultDatabase(&db);
        tp::TIBMemTable table;
        table.SetDatabase(&db);
        table.SetTransaction(&tr);
        table.SetSelectSQL(Select);
        table.CreateOwnFieldDefs();
        const long long before = bench::StatusBytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        table.Open();
        const double loaded = clock.nsecsElapsed() / 1e9;
        const long long after = bench::StatusBytes("VmRSS");

        std::printf("raw fetch        %8ld rows %9.3f s\n", rows, raw);
        std::printf("memory table     %8d rows %9.3f s\n", table.RecordCount(), loaded);
        std::printf("ratio            %8.2f (target at most 1.50)\n", raw > 0 ? loaded / raw : 0.0);
        std::printf("memory per row   %8.0f bytes\n",
                    table.RecordCount() > 0 ? static_cast<double>(after - before) / table.RecordCount() : 0.0);
    } catch (const tp::Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
