/*
 * Runs one SQL statement through the client library's DSQL calls. Changing the SQL text, the
 * parameter check or the database drops the prepared handle. Prepare allocates and prepares the
 * statement, reads its type, and describes its columns and parameters into TIBXSQLVAR lists whose
 * engine variables fill the output and input descriptor areas. ExecQuery opens a cursor for a
 * select, fills the fields directly for a procedure, or simply executes anything else, and Next
 * fetches rows until the end. Signals from the transaction and the database close the cursor or
 * free the handle before these go away.
 */
#include "tallyport/platform/db/IBSQL.h"

#include "tallyport/platform/db/IBApi.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBInfoReader.h"
#include "tallyport/platform/db/IBSQLMonitor.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <QThread>
#include <map>

namespace tp {

namespace {

// Only ASCII letters and '_' count as a name start, so a ':' followed by any other letter is kept
// as it is.
bool IsNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('$');
}

// Raises the statement's failure; a connection found gone is let go of first,
// so that the next transaction attaches again. On another thread (a query's
// fetch) the error only goes back: the connection's own thread lets go of it,
// as its transactions and statements live there.
void CheckOn(TIBDatabase *database, const TIBStatus &status, const char *operation, const QString &sql)
{
    if (!status.Failed())
        return;
    if (status.ConnectionLost() && database && database->thread() == QThread::currentThread())
        database->ConnectionLost();
    status.Raise(operation, sql);
}

XSQLDA *DA(const std::unique_ptr<char[]> &buffer)
{
    return reinterpret_cast<XSQLDA *>(buffer.get());
}

// The "()" zero-fills the area; sqln records how many variables the area has room for.
std::unique_ptr<char[]> NewDA(int count)
{
    std::unique_ptr<char[]> buffer(new char[XSQLDA_LENGTH(count)]());
    DA(buffer)->version = SQLDA_VERSION1;
    DA(buffer)->sqln = static_cast<ISC_SHORT>(count);
    return buffer;
}

} // namespace

// Replaces each ":name" outside quotes and comments with '?', recording the names upper-cased and
// in order. For example, "where a = :id and b = ':x' -- :y" becomes "where a = ? and b = ':x' --
// :y" with the names ["ID"].
TIBParsedSQL ParseNamedParams(const QString &sql)
{
    TIBParsedSQL parsed;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies from the current position through the end marker, marker included, or to the end of
    // the text when no marker follows.
    auto copyUntil = [&](const QString &end) {
        const qsizetype stop = sql.indexOf(end, i);
        const qsizetype last = stop < 0 ? n : stop + end.size();
        parsed.sql += sql.mid(i, last - i);
        i = last;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the literal is two literals back to back: same result.
            parsed.sql += c;
            ++i;
            copyUntil(QString(c));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The "--" is copied as well, because the copy starts at the current position.
            copyUntil(QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            parsed.sql += QLatin1String("/*");
            i += 2;
            copyUntil(QStringLiteral("*/"));
        } else if (c == QLatin1Char(':') && IsNameStart(next)) {
            qsizetype end = i + 1;
            while (end < n && IsNameChar(sql[end]))
                ++end;
            parsed.names << sql.mid(i + 1, end - i - 1).toUpper();
            parsed.sql += QLatin1Char('?');
            i = end;
        } else {
            parsed.sql += c;
            ++i;
        }
    }
    return parsed;
}

TIBSQL::TIBSQL(QObject *owner) : TComponent(owner) {}

TIBSQL::~TIBSQL()
{
    OnDisconnecting();
}

void TIBSQL::SetDatabase(TIBDatabase *database)
{
    if (database == FDatabase)
        return;
    // The statement belongs to the old connection, so it is freed before the database is switched.
    OnDisconnecting();
    if (FDatabase)
        disconnect(FDatabase, nullptr, this, nullptr);
    FDatabase = database;
    if (!database)
        return;
    connect(database, &TIBDatabase::BeforeDisconnect, this, &TIBSQL::OnDisconnecting);
    // The database's default transaction is used only when no transaction is already set.
    if (!FTransaction && database->DefaultTransaction())
        SetTransaction(database->DefaultTransaction());
}

void TIBSQL::SetTransaction(TIBTransaction *transaction)
{
    if (transaction == FTransaction)
        return;
    // A transaction change closes any open cursor but keeps the prepared handle.
    OnTransactionEnding();
    if (FTransaction)
        disconnect(FTransaction, nullptr, this, nullptr);
    FTransaction = transaction;
    if (transaction)
        connect(transaction, &TIBTransaction::BeforeEnd, this, &TIBSQL::OnTransactionEnding);
}

void TIBSQL::SetSQL(const QString &sql)
{
    if (sql == FSQL)
        return;
    // The handle is dropped so that the next Prepare uses the new text; setting the same text
    // keeps the prepared statement.
    FreeHandle();
    FSQL = sql;
}

void TIBSQL::SetParamCheck(bool value)
{
    if (value == FParamCheck)
        return;
    FreeHandle();
    FParamCheck = value;
}

void TIBSQL::CheckReady() const
{
    if (!FDatabase)
        IBClientError(TIBClientError::DatabaseNotAssigned);
    // A lost connection is reported as EIBConnectionLost, ahead of the general "DB is not open"
    // error.
    if (!FDatabase->Connected()) {
        if (FDatabase->Lost())
            throw EIBConnectionLost();
        IBClientError(TIBClientError::DatabaseClosed);
    }
    if (!FTransaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    if (!FTransaction->InTransaction())
        IBClientError(TIBClientError::TransactionNotActive);
}

QString TIBSQL::TraceName() const
{
    return Name().isEmpty() ? QStringLiteral("TIBSQL") : Name();
}

void TIBSQL::Prepare()
{
    CheckReady();
    // The checks above run even when the statement is already prepared, so each use still needs an
    // open connection and an active transaction.
    if (Prepared())
        return;
    if (FSQL.trimmed().isEmpty())
        IBClientError(TIBClientError::EmptySQLStatement);
    // With the parameter check off, the text goes to the engine unchanged and every parameter
    // stays unnamed.
    const TIBParsedSQL parsed = FParamCheck ? ParseNamedParams(FSQL) : TIBParsedSQL{FSQL, {}};
    const QByteArray text = FDatabase->EncodeString(parsed.sql);
    TIBStatus status;
    isc_dsql_allocate_statement(status, Raw(FDatabase->Handle()), Raw(FHandle));
    CheckOn(FDatabase, status, "allocate statement", FSQL);
    // If any later step throws, the guard frees the new handle. It is dismissed only after both
    // descriptions succeed.
    TScopeGuard freeHandle([this] { FreeHandle(); });
    isc_dsql_prepare(status, Raw(FTransaction->Handle()), Raw(FHandle), static_cast<unsigned short>(text.size()),
                     text.constData(), static_cast<unsigned short>(FDatabase->SQLDialect()), nullptr);
    CheckOn(FDatabase, status, "prepare", FSQL);
    ReadStatementType();
    Describe(true, {});
    Describe(false, parsed.names);
    freeHandle.Dismiss();
    if (FDatabase->TraceFlags().Contains(TTraceFlag::tfQPrepare))
        TIBSQLMonitor::Report(TTraceFlag::tfQPrepare, TraceName(), QStringLiteral("Prepare"), FSQL);
}

void TIBSQL::ReadStatementType()
{
    static const std::map<int, TIBSQLTypes> types = {
        {isc_info_sql_stmt_select, TIBSQLTypes::SQLSelect},
        {isc_info_sql_stmt_insert, TIBSQLTypes::SQLInsert},
        {isc_info_sql_stmt_update, TIBSQLTypes::SQLUpdate},
        {isc_info_sql_stmt_delete, TIBSQLTypes::SQLDelete},
        {isc_info_sql_stmt_ddl, TIBSQLTypes::SQLDDL},
        {isc_info_sql_stmt_get_segment, TIBSQLTypes::SQLGetSegment},
        {isc_info_sql_stmt_put_segment, TIBSQLTypes::SQLPutSegment},
        {isc_info_sql_stmt_exec_procedure, TIBSQLTypes::SQLExecProcedure},
        {isc_info_sql_stmt_start_trans, TIBSQLTypes::SQLStartTransaction},
        {isc_info_sql_stmt_commit, TIBSQLTypes::SQLCommit},
        {isc_info_sql_stmt_rollback, TIBSQLTypes::SQLRollback},
        {isc_info_sql_stmt_select_for_upd, TIBSQLTypes::SQLSelectForUpdate},
        {isc_info_sql_stmt_set_generator, TIBSQLTypes::SQLSetGenerator},
    };
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16] = {};
    TIBStatus status;
    isc_dsql_sql_info(status, Raw(FHandle), sizeof items, items, sizeof buffer, buffer);
    CheckOn(FDatabase, status, "read statement type", FSQL);
    // A missing answer or an unlisted type leaves SQLUnknown, which ExecQuery runs as a plain
    // execute.
    FSQLType = TIBSQLTypes::SQLUnknown;
    TIBInfoReader reader(buffer, sizeof buffer);
    if (!reader.Next() || reader.Item() != isc_info_sql_stmt_type)
        return;
    if (auto t = types.find(static_cast<int>(reader.Integer())); t != types.end())
        FSQLType = t->second;
}

void TIBSQL::Describe(bool output, const QStringList &names)
{
    std::unique_ptr<char[]> buffer = NewDA(1);
    TIBStatus status;
    auto describe = [&] {
        if (output)
            isc_dsql_describe(status, Raw(FHandle), SQLDA_VERSION1, DA(buffer));
        else
            isc_dsql_describe_bind(status, Raw(FHandle), SQLDA_VERSION1, DA(buffer));
        CheckOn(FDatabase, status, output ? "describe columns" : "describe parameters", FSQL);
    };
    // The first call has room for one variable. If the engine reports more, the area is remade at
    // the exact size and described again; for example, 5 columns give sqld 5, which is more than
    // sqln 1, so a second call follows with NewDA(5).
    describe();
    if (DA(buffer)->sqld > DA(buffer)->sqln) {
        buffer = NewDA(DA(buffer)->sqld);
        describe();
    }
    XSQLDA *da = DA(buffer);
    auto newVar = [this](int index, const XSQLVAR &described, const QString &name) {
        return std::unique_ptr<TIBXSQLVAR>(
            new TIBXSQLVAR(this, index, std::make_unique<TIBXSQLVAR::TEngineVar>(described), name));
    };
    std::map<QString, TIBXSQLVAR *> byName;
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &described = da->sqlvar[i];
        if (output) {
            const QString alias = QString::fromUtf8(described.aliasname, described.aliasname_length);
            auto &var = FFields.emplace_back(newVar(i, described, alias));
            var->BindForOutput();
            // The field's own variable, as BindForOutput left it, is copied into the area that
            // fetch and execute2 write to.
            da->sqlvar[i] = var->FEngine->Var;
            continue;
        }
        // The name is empty past the end of the list, which is always the case with the parameter
        // check off.
        const QString name = names.value(i);
        auto &var = FParamVars.emplace_back(newVar(i, described, name));
        var->Clear();
        // Every placeholder stays in FParamVars, but only unnamed ones and the first of each name
        // go into FParams. Later uses of a name are attached to that first one, so ":a, :b, :a"
        // gives three variables and two parameters.
        auto first = byName.find(name);
        if (name.isEmpty() || first == byName.end()) {
            FParams.push_back(var.get());
            if (!name.isEmpty())
                byName[name] = var.get();
        } else {
            first->second->AddDuplicate(var.get());
        }
    }
    (output ? FOutDA : FInDA) = std::move(buffer);
}

void TIBSQL::ExecQuery()
{
    // An open cursor is closed first; Prepare then does nothing if the statement is already
    // prepared.
    if (FCursorOpen)
        Close();
    Prepare();
    XSQLDA *in = nullptr;
    if (!FParamVars.empty()) {
        in = DA(FInDA);
        // The input area is refilled on each run, so values set since the last run are sent, in
        // the engine's placeholder order.
        for (std::size_t i = 0; i < FParamVars.size(); ++i)
            in->sqlvar[i] = FParamVars[i]->FEngine->Var;
    }
    if (FDatabase->TraceFlags().Contains(TTraceFlag::tfQExecute))
        TIBSQLMonitor::Report(TTraceFlag::tfQExecute, TraceName(), QStringLiteral("Execute"), FSQL);
    const auto dialect = static_cast<unsigned short>(FDatabase->SQLDialect());
    TIBStatus status;
    switch (FSQLType) {
    case TIBSQLTypes::SQLSelect: case TIBSQLTypes::SQLSelectForUpdate:
        isc_dsql_execute(status, Raw(FTransaction->Handle()), Raw(FHandle), dialect, in);
        CheckOn(FDatabase, status, "open cursor", FSQL);
        FCursorOpen = true;
        FEof = false;
        // When this is set, the first row is fetched at once, and the fields hold it right after
        // execution.
        if (FGoToFirstRecordOnExecute)
            Next();
        break;
    case TIBSQLTypes::SQLExecProcedure:
        // The procedure's single output row goes straight into the fields. FEof is false only when
        // there are outputs to read.
        isc_dsql_execute2(status, Raw(FTransaction->Handle()), Raw(FHandle), dialect, in,
                          FFields.empty() ? nullptr : DA(FOutDA));
        CheckOn(FDatabase, status, "execute procedure", FSQL);
        FEof = FFields.empty();
        break;
    default:
        isc_dsql_execute(status, Raw(FTransaction->Handle()), Raw(FHandle), dialect, in);
        CheckOn(FDatabase, status, "execute", FSQL);
        // No cursor is opened, so a later Next raises CursorNotOpen.
        FEof = true;
        break;
    }
}

bool TIBSQL::Next()
{
    if (!FCursorOpen)
        IBClientError(TIBClientError::CursorNotOpen);
    if (FEof)
        return false;
    TIBStatus status;
    const ISC_STATUS rc = isc_dsql_fetch(status, Raw(FHandle), static_cast<unsigned short>(FDatabase->SQLDialect()),
                                         DA(FOutDA));
    // The code treats a return of 100 as the end of the rows and handles it before the status
    // check.
    if (rc == 100) {
        FEof = true;
        return false;
    }
    CheckOn(FDatabase, status, "fetch", FSQL);
    return true;
}

void TIBSQL::Close()
{
    if (!FCursorOpen)
        return;
    // The state is cleared before the call, so a failed close still leaves the statement marked as
    // closed.
    FCursorOpen = false;
    FEof = true;
    TIBStatus status;
    isc_dsql_free_statement(status, Raw(FHandle), DSQL_close);
    status.Check("close cursor", FSQL);
}

void TIBSQL::FreeHandle()
{
    // All described state is cleared even when there is no handle. The handle is cleared before
    // Check, so a raise still leaves it unassigned.
    FCursorOpen = false;
    FEof = true;
    FFields.clear();
    FParams.clear();
    FParamVars.clear();
    FOutDA.reset();
    FInDA.reset();
    FSQLType = TIBSQLTypes::SQLUnknown;
    if (!FHandle.Assigned())
        return;
    TIBStatus status;
    isc_dsql_free_statement(status, Raw(FHandle), DSQL_drop);
    FHandle.Clear();
    status.Check("free statement", FSQL);
}

void TIBSQL::OnTransactionEnding()
{
    // First: a fetch on another thread may be opening the cursor this moment.
    emit BeforeRelease();
    // Only the cursor is closed; the prepared handle stays for use under a later transaction.
    if (!FCursorOpen)
        return;
    FCursorOpen = false;
    FEof = true;
    // Ending the transaction closes the cursor anyway; a failure here changes nothing.
    TIBStatus status;
    isc_dsql_free_statement(status, Raw(FHandle), DSQL_close);
}

void TIBSQL::OnDisconnecting()
{
    // Listeners are told first, and then the statement is freed before the connection goes.
    emit BeforeRelease();
    try {
        FreeHandle();
    } catch (const EIBError &) {
        // Detaching frees every statement of the connection anyway.
        FHandle.Clear();
    }
}

int TIBSQL::RowsAffected() const
{
    // Returns -1 when the statement is not prepared, when the answer has no records item, or for
    // any type other than the four below. A count missing from the cluster reads as 0 through
    // operator[].
    if (!Prepared())
        return -1;
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    TIBStatus status;
    // The engine's call takes the handle's address although it only reads it.
    isc_dsql_sql_info(status, Raw(const_cast<TIBHandle &>(FHandle)), sizeof items, items, sizeof buffer, buffer);
    CheckOn(FDatabase, status, "read affected rows", FSQL);
    TIBInfoReader reader(buffer, sizeof buffer);
    if (!reader.Next() || reader.Item() != isc_info_sql_records)
        return -1;
    std::map<int, int> counts;
    for (TIBInfoReader cluster = reader.Items(); cluster.Next();)
        counts[cluster.Item()] = static_cast<int>(cluster.Integer());
    switch (FSQLType) {
    case TIBSQLTypes::SQLInsert: return counts[isc_info_req_insert_count];
    case TIBSQLTypes::SQLUpdate: return counts[isc_info_req_update_count];
    case TIBSQLTypes::SQLDelete: return counts[isc_info_req_delete_count];
    // A procedure's counts are added up: 2 inserted and 3 updated rows give 5.
    case TIBSQLTypes::SQLExecProcedure:
        return counts[isc_info_req_insert_count] + counts[isc_info_req_update_count]
               + counts[isc_info_req_delete_count];
    default: return -1;
    }
}

TIBXSQLVAR &TIBSQL::Fields(int index) const
{
    // Columns are only known after Prepare. An index outside 0 to FieldCount()-1 raises with the
    // index as its text.
    if (index < 0 || index >= FieldCount())
        IBClientError(TIBClientError::ColumnIndexOutOfRange, QString::number(index));
    return *FFields[static_cast<std::size_t>(index)];
}

int TIBSQL::FieldIndex(const QString &name) const
{
    // Names are compared without letter case, the first match wins, and -1 means there is no such
    // field.
    for (int i = 0; i < FieldCount(); ++i)
        if (FFields[static_cast<std::size_t>(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TIBXSQLVAR &TIBSQL::FieldByName(const QString &name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        IBClientError(TIBClientError::FieldNotFound, name);
    return *FFields[static_cast<std::size_t>(index)];
}

int TIBSQL::ParamCount()
{
    // Preparing first makes the count available before any execution. It counts the distinct names
    // plus the unnamed placeholders.
    Prepare();
    return static_cast<int>(FParams.size());
}

TIBXSQLVAR &TIBSQL::Params(int index)
{
    // The index runs over FParams, so a repeated name takes one index only.
    if (index < 0 || index >= ParamCount())
        IBClientError(TIBClientError::ColumnIndexOutOfRange, QString::number(index));
    return *FParams[static_cast<std::size_t>(index)];
}

TIBXSQLVAR &TIBSQL::ParamByName(const QString &name)
{
    Prepare();
    for (TIBXSQLVAR *param : FParams)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *param;
    // IBClientError never returns, so no value follows it.
    IBClientError(TIBClientError::ParameterNotFound, name);
}

} // namespace tp
