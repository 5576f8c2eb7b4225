#pragma once

#include <QString>

namespace tp {

class TIBDatabase;
class TIBTransaction;

// Tells whether a database already holds what a "!!" script of the program
// makes, so that running the script again would leave it as it is. It reads
// the system tables in the transaction given (starting it when it is not
// active, and then ending it).
//
// Only two kinds of statement are known, and only in the plain forms the
// program's scripts use:
// - "create or alter procedure": the procedure exists, compiled and valid,
//   its source is the statement's text after "as" byte for byte, and its
//   parameters, in order, have the statement's names and types (the
//   database's default character set, no domain, no default, nullable);
// - "alter table T add C ...": the table has the column C, so the statement
//   would fail and change nothing.
// Anything else, a statement the reading does not follow, or a connection or
// database of SQL dialect 1 (where the same type names make other types)
// counts as not held: the caller runs the script.
class TInstalledScript {
public:
    TInstalledScript(TIBDatabase *database, TIBTransaction *transaction);

    bool Holds(const QString &script) const;

private:
    bool Compare(const QString &script) const;

    TIBDatabase *FDatabase;
    TIBTransaction *FTransaction;
};

} // namespace tp
