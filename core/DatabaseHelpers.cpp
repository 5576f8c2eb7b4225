/*
 * Runs SQL on the framework's single connection, reads the results into strings and string lists,
 * and finds the database path from the program's ini file and command line. Every select and
 * execute routine formats its text when asked and passes it to RunSqlInTransaction with a read
 * callback. That routine builds a fresh statement on NativeDatabase, picks or makes the
 * transaction, binds, runs under the wait cursor, calls the callback, then commits or rolls back
 * through a scope guard. The path routines chain GetDatabasePath, ProgramIniFile, IniDatabasePath
 * and GetDatabaseAlias.
 */
#include "tallyport/core/DatabaseHelpers.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/IniFile.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QFile>
#include <functional>
#include <memory>

namespace tp {

namespace {

QString ReadFirstValue(TIBSQL &statement, const QString &defaultValue)
{
    // Only the first column of the current row is read; the default is returned as given,
    // untrimmed.
    if (statement.Eof() || statement.Fields(0).IsNull())
        return defaultValue;
    return Trim(statement.Fields(0).AsString());
}

// Brackets the list's changes with begin and end update.
template <class Work>
void UpdatingList(TStringList &list, Work work)
{
    list.BeginUpdate();
    // The guard calls EndUpdate also when the work throws, so a failed query never leaves the list
    // stuck in update mode.
    TScopeGuard endUpdate([&list] { list.EndUpdate(); });
    work();
}

void AppendRows(TIBSQL &statement, TStringList &list)
{
    // Columns past the second are ignored; for a two-column row "A","B" and separator "=" the line
    // is "A=B".
    for (; !statement.Eof(); statement.Next()) {
        QString line = statement.Fields(0).AsString();
        if (statement.FieldCount() > 1)
            line += list.NameValueSeparator() + statement.Fields(1).AsString();
        list.Add(line);
    }
}

void AppendFirstRow(TIBSQL &statement, TStringList &list)
{
    if (statement.Eof())
        return;
    // The column names become the keys and only the current row is read, since Next is never
    // called.
    for (int i = 0; i < statement.FieldCount(); ++i)
        list.Add(statement.Fields(i).Name() + list.NameValueSeparator() + Trim(statement.Fields(i).AsString()));
}

} // namespace

QPointer<TIBDatabase> &NativeDatabase()
{
    // The QPointer turns null by itself once the database object is destroyed, so callers see null
    // instead of a dangling pointer.
    static QPointer<TIBDatabase> database;
    return database;
}

void RunQueryWithWaitCursor(TIBSQL &statement)
{
    TScopedCursor cursor;
    statement.ExecQuery();
}

TIBTransaction *CreateTransaction(bool readOnly, QObject *owner, TIBDatabase *database)
{
    auto *transaction = new TIBTransaction(owner);
    transaction->SetDefaultDatabase(database ? database : NativeDatabase().data());
    // SetParams replaces any earlier list, and "read" is appended after it, so a read-only
    // transaction has four parameters and a read-write one three.
    transaction->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    if (readOnly)
        transaction->Params() << QStringLiteral("read");
    return transaction;
}

void StartOwnTransaction(TIBSQL &statement, bool readOnly)
{
    // The statement is the transaction's QObject parent, so the transaction is freed with the
    // statement even when neither commit nor rollback deletes it.
    TIBTransaction *transaction = CreateTransaction(readOnly, &statement, statement.Database());
    statement.SetTransaction(transaction);
    transaction->StartTransaction();
}

void CommitOwnTransaction(TIBSQL &statement)
{
    // A failed commit leaves the transaction with the statement, for the rollback.
    TIBTransaction *transaction = statement.Transaction();
    if (!transaction)
        return;
    if (transaction->Active())
        transaction->Commit();
    delete transaction;
}

void RollbackOwnTransaction(TIBSQL &statement)
{
    // The unique_ptr frees the transaction at scope end even if Rollback throws; an inactive one
    // is freed without a rollback.
    std::unique_ptr<TIBTransaction> transaction(statement.Transaction());
    if (transaction && transaction->Active())
        transaction->Rollback();
}

void RunSqlInTransaction(const QString &sql, TIBTransaction *transaction, bool readOnly,
                         const std::function<void(TIBSQL &)> &read,
                         const std::function<void(TIBSQL &)> &bind)
{
    TIBSQL statement;
    statement.SetDatabase(NativeDatabase());
    statement.SetSQL(sql);
    if (!transaction) {
        // The guard is set up only after the start succeeds, and it is dismissed only after the
        // commit, so a failure in bind, the query, the read callback or the commit rolls back and
        // frees the own transaction.
        StartOwnTransaction(statement, readOnly);
        TScopeGuard rollback([&] { RollbackOwnTransaction(statement); });
        if (bind)
            bind(statement);
        RunQueryWithWaitCursor(statement);
        // The read runs before the commit because the results are taken from the statement while
        // its transaction is still open.
        read(statement);
        CommitOwnTransaction(statement);
        rollback.Dismiss();
        return;
    }
    statement.SetTransaction(transaction);
    // Whether the transaction was already active is captured before it is started here, so the
    // guard and the commit touch only a transaction this call opened.
    const bool startedHere = !transaction->Active();
    if (startedHere)
        transaction->StartTransaction();
    TScopeGuard rollback([&] {
        if (startedHere && transaction->Active())
            transaction->Rollback();
    });
    if (bind)
        bind(statement);
    RunQueryWithWaitCursor(statement);
    read(statement);
    if (startedHere)
        transaction->Commit();
    rollback.Dismiss();
}

QString FormatSql(const QString &format, std::initializer_list<Variant> args)
{
    // A copy of the run-time settings is changed, so the global settings stay as they are; the
    // cleared thousand separator keeps group marks out of numbers.
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = QLatin1Char('.');
    settings.ThousandSeparator = QChar();
    return Format(format, args, settings);
}

QString QuotedStr(const QString &text)
{
    QString doubled = text;
    // For the text it's the result is 'it''s'.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SelectValue(const QString &sql, const QString &defaultValue)
{
    return SelectValueInTransaction(sql, nullptr, defaultValue);
}

QString SelectValueFmt(const QString &sql, std::initializer_list<Variant> args, const QString &defaultValue)
{
    return SelectValue(FormatSql(sql, args), defaultValue);
}

QString SelectValueInTransaction(const QString &sql, TIBTransaction *transaction, const QString &defaultValue)
{
    QString value;
    RunSqlInTransaction(sql, transaction, true,
                        [&](TIBSQL &statement) { value = ReadFirstValue(statement, defaultValue); });
    return value;
}

void SelectList(const QString &sql, TStringList &list)
{
    UpdatingList(list, [&] {
        // Rows are appended while the statement is read, so when the later commit fails the rows
        // already added stay in the list.
        RunSqlInTransaction(sql, nullptr, true, [&](TIBSQL &statement) { AppendRows(statement, list); });
    });
}

void SelectListFmt(const QString &sql, std::initializer_list<Variant> args, TStringList &list)
{
    SelectList(FormatSql(sql, args), list);
}

void SelectFirstRowAsList(const QString &sql, TStringList &list)
{
    SelectFirstRowAsListInTransaction(sql, list, nullptr);
}

void SelectFirstRowAsListInTransaction(const QString &sql, TStringList &list, TIBTransaction *transaction)
{
    UpdatingList(list, [&] {
        RunSqlInTransaction(sql, transaction, true, [&](TIBSQL &statement) { AppendFirstRow(statement, list); });
    });
}

int ExecuteSql(const QString &sql)
{
    return ExecuteSqlInTransaction(sql, nullptr);
}

int ExecuteSqlFmt(const QString &sql, std::initializer_list<Variant> args)
{
    return ExecuteSql(FormatSql(sql, args));
}

int ExecuteSqlInTransaction(const QString &sql, TIBTransaction *transaction)
{
    int rows = 0;
    // The transaction is read-write, and the count is taken before the commit.
    RunSqlInTransaction(sql, transaction, false, [&](TIBSQL &statement) { rows = statement.RowsAffected(); });
    return rows;
}

int ExecuteSqlFmtInTransaction(const QString &sql, std::initializer_list<Variant> args, TIBTransaction *transaction)
{
    return ExecuteSqlInTransaction(FormatSql(sql, args), transaction);
}

int NextGeneratorValue(const QString &generatorName, int step)
{
    // The name goes into the text unquoted; with step 1 the engine advances the generator and
    // gives the new value, with step 0 it gives the current one.
    return StrToInt(SelectValueFmt(QStringLiteral("select gen_id(%s, %d) from RDB$DATABASE"),
                                   {generatorName, step}, QStringLiteral("-1")));
}

void RegisterUserConnection(TIBTransaction *transaction)
{
    std::unique_ptr<TIBTransaction> own;
    // Only a transaction made here is committed or rolled back here; a caller's transaction is
    // left open either way.
    if (!transaction) {
        own.reset(CreateTransaction(false));
        own->StartTransaction();
        transaction = own.get();
    }
    // Committing after a failure would make the delete stick without the new row.
    TScopeGuard undo([&own] {
        if (own && own->Active())
            own->Rollback();
    });
    // The delete runs before the insert so the connection ends up with a single row;
    // CURRENT_CONNECTION is the engine's id of this connection.
    ExecuteSqlInTransaction(QStringLiteral("delete from HOTUSR where CURCON = CURRENT_CONNECTION"), transaction);
    ExecuteSqlFmtInTransaction(QStringLiteral("insert into HOTUSR(ALKKOD, ALREND) values (%d, %s)"),
                               {Session().UserId, QuotedStr(Session().SystemCode)}, transaction);
    if (own)
        own->Commit();
}

QString GetDatabaseAlias()
{
    // The path check comes first, so on a path holding "demo" any ALIAS= argument is ignored.
    if (ProgramPath().toUpper().contains(QLatin1String("DEMO")))
        return QStringLiteral("DEMO");
    QString alias = QStringLiteral("HOTDAT");
    for (int i = 1; i <= ParamCount(); ++i) {
        // Arguments are upper-cased before the test, so "alias=test" gives "TEST", and a later
        // ALIAS= argument overrides an earlier one.
        const QString argument = ParamStr(i).toUpper();
        if (argument.left(6) == QLatin1String("ALIAS="))
            alias = argument.mid(6);
    }
    return alias;
}

QString ProgramIniFile()
{
    // The folder keeps its letter case: only the file name is matched without it.
    return TIniFile::FindCaseInsensitive(ExtractFilePath(ProgramPath()) + QStringLiteral("morvane.ini"));
}

QString IniDatabasePath(const QString &iniFile)
{
    const QString alias = GetDatabaseAlias();
    // Alias TEST gives key PATHTEST; HOTDAT or an empty alias (from a bare "ALIAS=") gives PATH. A
    // missing key yields an empty string.
    const QString key = (!alias.isEmpty() && alias != QLatin1String("HOTDAT")) ? QStringLiteral("PATH") + alias
                                                                                 : QStringLiteral("PATH");
    return TIniFile(iniFile).ReadString(QStringLiteral("DBPATH"), key, QString());
}

QString GetDatabasePath()
{
    const QString fileName = ProgramIniFile();
    if (!QFile::exists(fileName)) {
        // The box text comes from the translator by key; callers must test for "-1" rather than an
        // empty path.
        MessageBox(TranslateByKey(QStringLiteral("x22_HRobj_NoIni")), Application().Title(), MB_OK | MB_ICONERROR);
        return QStringLiteral("-1");
    }
    return IniDatabasePath(fileName);
}

} // namespace tp
