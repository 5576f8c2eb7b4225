/*
 * Runs one statement and returns the first field of its first row as text. GetValue picks the
 * transaction from DBObj. A database gets a new transaction, created and started here and owned by
 * a unique_ptr. A transaction is used as given and started only when it is inactive. The default
 * database is a function-local static set by InitDatabase; its QPointer turns a destroyed database
 * into null.
 */
#include "tallyport/core/Query.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <QPointer>
#include <memory>

namespace tp {

namespace {

QPointer<TIBDatabase> &DefaultDatabase()
{
    static QPointer<TIBDatabase> database;
    return database;
}

} // namespace

QString TQuery::GetValue(QObject *DBObj, std::initializer_list<TSQLData> ASQL, const TGetArgsProc &ArgsProc,
                         const QString &DefValue)
{
    if (!DBObj)
        DBObj = DefaultDatabase();
    if (!DBObj)
        throw Exception(QStringLiteral("Adatbázis vagy tranzakció átadása szükséges!"));

    std::unique_ptr<TIBTransaction> ownTransaction;
    TIBTransaction *transaction = nullptr;
    bool startedHere = false;
    if (auto *database = qobject_cast<TIBDatabase *>(DBObj)) {
        // The unique_ptr deletes the transaction on every exit from the function.
        ownTransaction.reset(CreateTransaction(true, nullptr, database));
        ownTransaction->StartTransaction();
        transaction = ownTransaction.get();
    } else if (auto *given = qobject_cast<TIBTransaction *>(DBObj)) {
        transaction = given;
        if (!transaction->Active()) {
            transaction->StartTransaction();
            startedHere = true;
        }
    } else {
        throw Exception(QStringLiteral("Érvénytelen típus! Adatbázis vagy tranzakció átadása szükséges!"));
    }

    // Only a transaction created or started in this call is ended here; an active transaction from
    // the caller is neither committed nor rolled back.
    const bool endHere = ownTransaction || startedHere;
    // Any exception before Dismiss rolls back a transaction this call is responsible for.
    TScopeGuard rollback([&] {
        if (endHere && transaction->Active())
            transaction->Rollback();
    });
    TIBSQL statement;
    statement.SetDatabase(transaction->DefaultDatabase());
    statement.SetTransaction(transaction);
    QStringList lines;
    // {"select x", "", "from t"} gives the text "select x\nfrom t".
    for (const TSQLData &line : ASQL)
        if (!line.FSQL.isEmpty())
            lines << line.FSQL;
    statement.SetSQL(lines.join(QLatin1Char('\n')));
    if (ArgsProc)
        ArgsProc([&statement](const QString &name) -> TIBXSQLVAR & { return statement.ParamByName(name); });
    RunQueryWithWaitCursor(statement);
    // Only a read value is trimmed; DefValue is returned as passed.
    const QString result = (statement.Eof() || statement.Fields(0).IsNull()) ? DefValue
                                                                             : Trim(statement.Fields(0).AsString());
    if (endHere && transaction->Active())
        transaction->Commit();
    // Dismissed after the commit, so a successful run is not rolled back.
    rollback.Dismiss();
    return result;
}

void TQuery::InitDatabase(TIBDatabase *database)
{
    DefaultDatabase() = database;
}

} // namespace tp
