#pragma once

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBXSQLVAR.h"

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

namespace tp {

// One line of a statement's text; text lines convert to it, so callers write
// the lines as they are.
struct TSQLData {
    TSQLData(const QString &ASQL) : FSQL(ASQL) {}
    TSQLData(const char *ASQL) : FSQL(QString::fromUtf8(ASQL)) {}
    QString FSQL;
};

// The statement's parameters by name, as the caller's procedure sets them.
using TParamLookup = std::function<TIBXSQLVAR &(const QString &name)>;
using TGetArgsProc = std::function<void(const TParamLookup &params)>;

// One-shot queries: one statement, on a database in a read-only transaction
// of its own or inside the caller's transaction.
class TQuery {
public:
    TQuery() = delete;

    // The first column of the first row, trimmed; DefValue when there is no
    // row or the value is NULL. DBObj is a database or a transaction; null
    // means the default database. Empty lines are left out of the text. A
    // transaction that is not active is started, and ended here; an active
    // one is left open, also on failure.
    static QString GetValue(QObject *DBObj, std::initializer_list<TSQLData> ASQL, const TGetArgsProc &ArgsProc,
                            const QString &DefValue);
    // Sets the default database (null: none).
    static void InitDatabase(TIBDatabase *database);
};

} // namespace tp
