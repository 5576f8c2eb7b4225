/*
 * Helpers shared by the bench programs. They read a memory figure of the process from its status
 * file, take the row count from the command line, time a complete read of a select, and fill a
 * "902" suite database with invoices. FetchAll and AddFrontOfficeInvoices need a database that is
 * already open. FetchAll starts and commits its own transaction around each fetch.
 */
#include "BenchSupport.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace bench {

long long StatusBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon makes the key match whole, so "Vm" cannot match the line of "VmRSS:".
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

int CountArgument(const QStringList &args, int fallback, const char *usage)
{
    bool ok = true;
    // args[0] is the program, so the count is the second entry; with none, ok stays true and the
    // fallback stands, while "abc" or "0" both lead to -1.
    const int count = args.size() > 1 ? args[1].toInt(&ok) : fallback;
    if (!ok || count <= 0) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return -1;
    }
    return count;
}

double FetchAll(tp::TIBDatabase &db, const QString &sql, long &rows, bool readValues)
{
    tp::TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    tp::TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    rows = 0;
    QElapsedTimer clock;
    clock.start();
    // The clock starts only after the transaction and statement are set up, so the time covers
    // execution and reading alone.
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        if (readValues)
            for (int i = 0; i < q.FieldCount(); ++i)
                static_cast<void>(q.Fields(i).AsVariant());
        ++rows;
    }
    // The time is taken before Close and Commit, which are left out of it.
    const double seconds = clock.nsecsElapsed() / 1e9;
    q.Close();
    tr.Commit();
    return seconds;
}

void AddFrontOfficeInvoices(tp::TIBDatabase &db, int count, int hotel)
{
    suitedb::RunScript(db, QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < %1) do begin "
        "insert into FROSZA (SZASRC, SZANUM, NAPDAT, HTLNUM, BTOKOD, BTOAZO, KELTEV, SORSZA, ELOLEG, STORNO, "
        "ADOSZA, PARNEV, PARIRA, PARVAR, PARCIM, VALKOD, ARFOLY, OSSZEG, VALOSZ) values (2, :i + 1, "
        "dateadd(mod(:i, 28) day to date '2024-03-01'), %2, 'FA', 'A1', 2024, :i + 1, 'N', 'N', "
        "'12345678-2-19', 'Kovács és Társa Bt.', '8200', 'Veszprém', 'Óváros tér 5.', 'HUF', 1, 127.5, 127.5); "
        "insert into FROPEN (PENNUM, SZASRC, SZANUM, ELOPEN, AFAOSZ, ENGAFA, SZAOSZ, SZAENG) "
        "values (1000000 + :i, 2, :i + 1, 'N', 27, 0, 127.5, 0); "
        "i = i + 1; end end!!\n").arg(count).arg(hotel));
}

} // namespace bench
