#pragma once

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>

namespace tp {

// The framework's one connection: every routine below builds its statements
// on it. The framework start-up routine sets it; tests set it to their own
// connection. Null until then (and again once the connection is freed).
QPointer<TIBDatabase> &NativeDatabase();

// Runs the statement with the SQL-wait cursor shown; the cursor found before
// comes back afterwards, also when the statement fails.
void RunQueryWithWaitCursor(TIBSQL &statement);

// A new, not started transaction on `database` (NativeDatabase when none is
// given) with the parameters "read_committed", "rec_version", "nowait" (and
// "read" when read-only). The caller owns it (through `owner`, or itself when
// none is given).
TIBTransaction *CreateTransaction(bool readOnly, QObject *owner = nullptr, TIBDatabase *database = nullptr);
// Gives the statement a transaction of its own (owned by the statement) on
// the statement's database and starts it.
void StartOwnTransaction(TIBSQL &statement, bool readOnly);
// End the statement's own transaction when it is active, then free it.
void CommitOwnTransaction(TIBSQL &statement);
void RollbackOwnTransaction(TIBSQL &statement);

// Format with "." as decimal separator whatever the run-time settings say, so
// numbers go into SQL texts as the engine reads them.
QString FormatSql(const QString &format, std::initializer_list<Variant> args);
// The text as an SQL string literal: in single quotes, single quotes doubled.
QString QuotedStr(const QString &text);

// Each routine runs in a read-only (reads) or read-write (executes)
// transaction of its own, or in the caller's transaction: a caller's
// transaction that is not active is started, committed on success and rolled
// back on failure here; an active one is left open and untouched. A null
// transaction means an own one. Errors are raised after the rollback.

// The statement on NativeDatabase in the caller's transaction or one of its
// own, by the rule above; `bind`, when given, sets the statement's parameters
// before it runs; `read` takes what the caller needs from the executed
// statement.
void RunSqlInTransaction(const QString &sql, TIBTransaction *transaction, bool readOnly,
                         const std::function<void(TIBSQL &)> &read,
                         const std::function<void(TIBSQL &)> &bind = {});

// First column of the first row, trimmed; the default for no row or NULL.
QString SelectValue(const QString &sql, const QString &defaultValue);
QString SelectValueFmt(const QString &sql, std::initializer_list<Variant> args, const QString &defaultValue);
QString SelectValueInTransaction(const QString &sql, TIBTransaction *transaction, const QString &defaultValue);

// Appends one line per row (the list is not cleared): the first column, or
// first column, the list's name-value separator and second column; untrimmed.
void SelectList(const QString &sql, TStringList &list);
void SelectListFmt(const QString &sql, std::initializer_list<Variant> args, TStringList &list);

// Appends name=value lines of the first row's columns (values trimmed);
// nothing when there is no row.
void SelectFirstRowAsList(const QString &sql, TStringList &list);
void SelectFirstRowAsListInTransaction(const QString &sql, TStringList &list, TIBTransaction *transaction);

// Runs the statement; the number of affected rows.
int ExecuteSql(const QString &sql);
int ExecuteSqlFmt(const QString &sql, std::initializer_list<Variant> args);
int ExecuteSqlInTransaction(const QString &sql, TIBTransaction *transaction);
int ExecuteSqlFmtInTransaction(const QString &sql, std::initializer_list<Variant> args, TIBTransaction *transaction);

// gen_id of the generator with the step; -1 when the engine gives nothing.
// Raises EConvertError for a value beyond 32 bits.
int NextGeneratorValue(const QString &generatorName, int step);

// Records this connection in HOTUSR under UserId and SystemCode, replacing
// the connection's earlier row, in the caller's transaction or (null) a
// read-write one of its own that is rolled back when a step fails.
void RegisterUserConnection(TIBTransaction *transaction = nullptr);

// "HOTDAT"; "DEMO" when the program's path holds DEMO (any case), else the
// last command-line argument "ALIAS=<name>" (any case), upper-cased.
QString GetDatabaseAlias();
// morvane.ini beside the program, found whatever the letter case of its name.
QString ProgramIniFile();
// The database path that the ini file gives for the alias of GetDatabaseAlias:
// key PATH (or PATH<alias> for an alias other than HOTDAT) in section DBPATH.
QString IniDatabasePath(const QString &iniFile);
// IniDatabasePath of the program's ini file. Without the ini file it says so
// in an error box and returns "-1".
QString GetDatabasePath();

} // namespace tp
