/*
 * Splits a script into statements and runs each one through its own TIBSQL with parameter checking
 * off. ExecuteScript starts the transaction only when the caller has not. It commits and restarts
 * that transaction after each definition that ExecuteStatement committed separately, and a scope
 * guard rolls it back if any statement raises. ExecuteStatement prepares first only to learn the
 * statement type, then runs it either in the script's transaction or in a private transaction
 * committed at once.
 */
#include "tallyport/platform/db/IBScript.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

namespace tp {

TIBScript::TIBScript(QObject *owner) : TComponent(owner) {}

QStringList TIBScript::SplitStatements(const QString &script, const QString &terminator)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    // Appends from i through the end marker inclusive, or to the end of the script when the marker
    // is missing. For "'a;b';", after the opening quote i is 1, indexOf finds the closing quote at
    // 4 and last is 5, so "a;b'" is copied whole and its ";" is never tested as a terminator.
    auto copyUntil = [&](const QString &end) {
        const qsizetype stop = script.indexOf(end, i);
        const qsizetype last = stop < 0 ? n : stop + end.size();
        current += script.mid(i, last - i);
        i = last;
    };
    auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        // The terminator is tested before quotes and comments. An empty terminator never matches,
        // so the whole script becomes one statement.
        if (!terminator.isEmpty() && QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            current += c;
            ++i;
            copyUntil(QString(c));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The comment is copied up to and including its newline, so a terminator inside it is
            // skipped.
            copyUntil(QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            current += QLatin1String("/*");
            i += 2;
            copyUntil(QStringLiteral("*/"));
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator, or a script with no terminator at all, ends up here as the
    // last statement.
    finish();
    return statements;
}

void TIBScript::ExecuteScript()
{
    if (!FDatabase)
        IBClientError(TIBClientError::DatabaseNotAssigned);
    if (!FTransaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    const QStringList statements = SplitStatements(FScript, FTerminator);
    if (statements.isEmpty())
        return;
    // Only a transaction the script started itself is ever committed, restarted or rolled back
    // here.
    const bool started = !FTransaction->InTransaction();
    if (started)
        FTransaction->StartTransaction();
    // FTransaction is tested again because the QPointer becomes null if the transaction object was
    // destroyed meanwhile.
    TScopeGuard rollback([&] {
        if (started && FTransaction && FTransaction->InTransaction())
            FTransaction->Rollback();
    });
    for (const QString &sql : statements) {
        // A snapshot begun before a definition does not see its object: a
        // transaction of the script's own starts again after each one.
        if (ExecuteStatement(sql) && started) {
            FTransaction->Commit();
            FTransaction->StartTransaction();
        }
    }
    // Dismissed once every statement has run, so a failure in the final commit is not followed by
    // a rollback from the guard.
    rollback.Dismiss();
    if (started)
        FTransaction->Commit();
}

bool TIBScript::ExecuteStatement(const QString &sql)
{
    TIBSQL statement;
    statement.SetParamCheck(false);
    statement.SetDatabase(FDatabase);
    statement.SetTransaction(FTransaction);
    statement.SetSQL(sql);
    statement.Prepare();
    // Prepare is needed first, because the statement type is known only after preparing. With
    // AutoDDL off, even a definition runs in the script's transaction.
    if (!FAutoDDL || statement.SQLType() != TIBSQLTypes::SQLDDL) {
        statement.ExecQuery();
        return false;
    }
    // Data definition is committed at once, apart from the script's other work.
    statement.FreeHandle();
    TIBTransaction ddl;
    ddl.SetDefaultDatabase(FDatabase);
    // Waits a moment for another connection that only has the object in its cache to let go of it,
    // but fails soon on an object that another connection is using.
    ddl.SetParams({QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                   QStringLiteral("wait"), QStringLiteral("lock_timeout=3")});
    // If ExecQuery raises, ddl is destroyed on the way out, and its destructor ends it by this
    // default action, a rollback.
    ddl.SetDefaultAction(TTransactionAction::TARollback);
    ddl.StartTransaction();
    statement.SetTransaction(&ddl);
    statement.ExecQuery();
    ddl.Commit();
    return true;
}

} // namespace tp
