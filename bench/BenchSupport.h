#pragma once

#include <QString>
#include <QStringList>

namespace tp {
class TIBDatabase;
}

namespace bench {

// The number of rows to work on: the first argument, or `fallback`; -1 when
// the argument is no positive number (after printing `usage`).
int CountArgument(const QStringList &args, int fallback, const char *usage);

// Seconds to fetch every row of `sql` in a transaction of its own; `rows` gets
// their number. With `readValues` every column of every row is read as a value.
double FetchAll(tp::TIBDatabase &db, const QString &sql, long &rows, bool readValues = false);

// A figure of the process's memory from /proc/self/status in bytes ("VmRSS"
// resident now, "VmHWM" the peak); 0 when it cannot be read.
long long StatusBytes(const char *key);

// Adds `count` front-office invoices (source 2) of `hotel` with one VAT line
// each, spread over March 2024, to a "902" suite database.
void AddFrontOfficeInvoices(tp::TIBDatabase &db, int count, int hotel);

} // namespace bench
