/*
 * Holds the exporter's one database connection, its default transaction, its queries and its
 * script runner, all owned by the data module. Connect rebuilds the login parameters and finds the
 * database through morvane.ini, falling back to the alias directory, then opens it. Init runs
 * after that on the open connection. It picks the source modules and the version, fills the
 * invoice-number format parameter, and creates or installs the scripted objects. IBQueryGetValue
 * and IBQueryExec run each statement in its own short transaction, which is committed on success
 * and rolled back when the statement throws. The period date parser, the colour lightener and the
 * field search need no connection.
 */
#include "tallyport/exporter/DM.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/exporter/InstalledScript.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBParamBlock.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBScript.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/AliasDirectory.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/MessageBox.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tp {

namespace {

// Counts the system table's rows for the relation, so IBQueryGetValue answers "1" when the table
// exists and "0" when it does not. The name is compared as written, so callers pass it in upper
// case.
QString RelationCountSql(const QString &relation)
{
    return QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'").arg(relation);
}

// Splits a period date text into year, month and day by the run-time date
// separator and short date format. False when the text is no date of that
// format or names an impossible day.
bool SplitDate(const QString &text, TDateTime &result)
{
    const TFormatSettings &fs = FormatSettings();
    const QChar sep = fs.DateSeparator;
    // The first separator's position in the raw text; b below is counted from just after it.
    const qsizetype a = text.indexOf(sep);
    if (a < 0)
        return false;
    const qsizetype b = text.mid(a + 1).indexOf(sep);
    if (b < 0)
        return false;
    QString s = text.trimmed();
    // A closing separator such as the dot ending a Hungarian date is dropped before the parts are
    // cut.
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s.isEmpty())
        return false;
    const QString format = fs.ShortDateFormat.toUpper();
    // Take a format of 11 characters ending in '.' and an 11-character text whose closing dot was
    // chopped to 10: this passes because 11 == 10 + 1. A format shorter than 10 characters accepts
    // any length.
    const bool lengthOk = s.size() == format.size() || format.size() < 10
        || (format.size() == s.size() + 1 && format.endsWith(QLatin1Char('.')));
    if (!lengthOk)
        return false;
    // With a = 4 and b = 2, part1 is characters 0–3, part2 is 5–6 and part3 runs from 8 to the
    // end.
    const QString part1 = s.left(a);
    const QString part2 = s.mid(a + 1, b);
    const QString part3 = s.mid(a + 1 + b + 1);
    QString year, month, day;
    // The format's first letter sets the order: Y gives year-month-day, D gives day-month-year,
    // anything else gives month-day-year.
    if (format.startsWith(QLatin1Char('Y'))) {
        year = part1; month = part2; day = part3;
    } else if (format.startsWith(QLatin1Char('D'))) {
        day = part1; month = part2; year = part3;
    } else {
        month = part1; day = part2; year = part3;
    }
    // Two- and three-digit years are refused, so "25" as a year makes the text no date.
    if (year.size() <= 3)
        return false;
    int y = 0, m = 0, d = 0;
    if (!TryStrToInt(year, y) || !TryStrToInt(month, m) || !TryStrToInt(day, d))
        return false;
    // TryEncodeDate turns down impossible days, such as month 13 or the 31st of a 30-day month.
    return TryEncodeDate(y, m, d, result);
}

} // namespace

TDM *&DM()
{
    static TDM *instance = nullptr;
    return instance;
}

TDM::TDM(QObject *owner) : TComponent(owner)
{
    setObjectName(QStringLiteral("DM"));
    NativeDB = new TMVIBDatabase(this);
    NativeDB->setObjectName(QStringLiteral("NativeDB"));
    NativeDB->SetSQLDialect(1);
    NativeDB->SetTraceFlags(TTraceFlag::tfQPrepare | TTraceFlag::tfQExecute);
    NativeTr = new TIBTransaction(this);
    NativeTr->setObjectName(QStringLiteral("NativeTr"));
    // read_committed with rec_version reads the latest committed row versions, and nowait makes a
    // lock conflict fail at once instead of waiting.
    NativeTr->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    NativeTr->SetDefaultAction(TTransactionAction::TACommit);
    NativeTr->SetDefaultDatabase(NativeDB);
    // The database and the transaction name each other, so a statement given only the database
    // still runs under NativeTr.
    NativeDB->SetDefaultTransaction(NativeTr);
    QPah = new TIBQuery(this);
    QPah->setObjectName(QStringLiteral("QPah"));
    QPah->SetDatabase(NativeDB);
    QPah->SetTransaction(NativeTr);
    // HOTPAH exists only after Init has run the RC_HOTPAH script on a database that lacked it.
    QPah->SetSQL(QStringLiteral("select * from HOTPAH order by AUTINC"));
    QTetel = new TIBQuery(this);
    QTetel->setObjectName(QStringLiteral("QTetel"));
    QTetel->SetDatabase(NativeDB);
    QTetel->SetTransaction(NativeTr);
    IBScript = new TIBScript(this);
    IBScript->setObjectName(QStringLiteral("IBScript"));
    IBScript->SetDatabase(NativeDB);
    IBScript->SetTransaction(NativeTr);
    // The same "!!" terminator that ScriptStatements splits by.
    IBScript->SetTerminator(ScriptTerminator());
    CheckT = new TMemDataSet(this);
    CheckT->setObjectName(QStringLiteral("CheckT"));
    CheckDS = new TDataSource(this);
    CheckDS->setObjectName(QStringLiteral("CheckDS"));
    CheckDS->SetDataSet(CheckT);
}

TDM::~TDM()
{
    // The global pointer is cleared only if it still names this module, so destroying another TDM
    // leaves it alone.
    if (DM() == this)
        DM() = nullptr;
}

QString GetAliasName()
{
    return GetDatabaseAlias();
}

QString GetIniDbPath()
{
    const QString fileName = ProgramIniFile();
    // With no ini file, the user is told and the path comes back as "-1".
    if (!QFile::exists(fileName)) {
        ShowMessage(QStringLiteral("Hiányzó ini file!"));
        return QStringLiteral("-1");
    }
    return IniDatabasePath(fileName);
}

QString GetBdeAliasServer()
{
    const QString alias = GetAliasName();
    TAliasDirectory aliases;
    // Only a known alias is looked up in the directory; any other name is returned as it stands.
    if (aliases.IsAlias(alias))
        return aliases.AliasParam(alias, QStringLiteral("SERVER NAME"));
    return alias;
}

bool TDM::Connect()
{
    try {
        // The login lines are the credential store's; a connect timeout set on the connection stays.
        const QString timeout = IBParamBlock::LineValue(NativeDB->Params(), QStringLiteral("connect_timeout"));
        // The parameters are rebuilt on each call, so a reconnect does not pile up login lines;
        // only a connect_timeout line carries over.
        NativeDB->Params().clear();
        NativeDB->Params() << TMVRSACrypt::GetRSAString(20001) + TMVRSACrypt::GetRSAString(20003)
                           << TMVRSACrypt::GetRSAString(20002) + TMVRSACrypt::GetRSAString(20004);
        if (!timeout.isEmpty())
            NativeDB->Params() << QStringLiteral("connect_timeout=") + timeout;
        NativeDB->SetDatabaseName(QString());
        NativeDB->SetDatabaseName(GetIniDbPath());
        // When the ini file names no path, the alias directory's server name is used instead.
        if (NativeDB->DatabaseName().isEmpty()) {
            QString name;
            try {
                name = GetBdeAliasServer();
            } catch (const std::exception &) {
                // A failing alias lookup is swallowed and leaves the database name empty.
                name.clear();
            }
            NativeDB->SetDatabaseName(name);
        }
        NativeDB->Open();
        // Returns the connection's state, which can be false even when Open threw nothing.
        return NativeDB->Connected();
    } catch (const std::exception &e) {
        // The engine's reason below: a wrong path, a refused login and a database
        // held by another program each need another remedy.
        ShowMessage(QStringLiteral("A program nem tudott kapcsolódni az adatbázishoz!\r\n\r\n")
                    + QString::fromUtf8(e.what()));
        return false;
    }
}

QString TDM::GetVersion()
{
    // The presence of the HOTXSZA table picks "712"; its absence picks "902". Init uses this to
    // choose the FOK script resource.
    return IBQueryGetValue(RelationCountSql(QStringLiteral("HOTXSZA")), QStringLiteral("0")) != QLatin1String("0")
        ? QStringLiteral("712")
        : QStringLiteral("902");
}

void TDM::SysParInit()
{
    const QString current = IBQueryGetValue(
        QStringLiteral("select erteke from hotsys where alrend='FOK' and syskod='RE_SZAMLAFORMA'"), QString());
    // A FOK value already set is kept as it is; only an empty or missing one is filled from the
    // HOT value.
    if (!current.trimmed().isEmpty())
        return;
    QString format = IBQueryGetValue(
        QStringLiteral("select erteke from hotsys where alrend='HOT' and syskod='RE_SZAMLAFORMA'"), QString());
    // Brackets, bars and quotes are stripped, and the names are then wrapped. For example,
    // "BTOKOD|'/'|SORSZA" becomes "BTOKOD/SORSZA" and then "%BTOKOD%/%SORSZA%". With no quote
    // left, the value cannot end the update's string literal early.
    for (QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('|'), QLatin1Char('\'')})
        format.remove(c);
    for (const char *name : {"BTOAZO", "BTOKOD", "KELTEV", "SORSZA"})
        format.replace(QLatin1String(name), QLatin1Char('%') + QLatin1String(name) + QLatin1Char('%'), Qt::CaseSensitive);
    try {
        IBQueryExec(QStringLiteral("insert into hotsys(alrend, syskod, erteke, syscso, sorren, sysnev)"
                                   "values('FOK','RE_SZAMLAFORMA',null,'01 Rendszer',10,'Számlaszám formátum')"));
    } catch (const std::exception &) {
        // The row may exist already with an empty value: the update below fills it.
    }
    IBQueryExec(QStringLiteral("update hotsys set erteke='") + format
                + QStringLiteral("' where alrend='FOK' and syskod='RE_SZAMLAFORMA' "));
}

QString TDM::GetFaNev()
{
    // Empty when the HOT system table holds no FA_NEV row or holds NULL there.
    return IBQueryGetValue(QStringLiteral("select erteke from hotsys where alrend='HOT' and syskod='FA_NEV'"), QString());
}

void TDM::Init()
{
    // The set is cleared first, so a repeated Init drops a FOK module whose table has since gone.
    // FRO and SPA are always offered.
    FModules.Clear();
    FModules.Include(TModule::lFRO);
    FModules.Include(TModule::lSPA);
    if (IBQueryGetValue(RelationCountSql(QStringLiteral("FOKVSZ")), QStringLiteral("0")) != QLatin1String("0"))
        FModules.Include(TModule::lFOK);
    // FFver must be set before the FOK script's resource name is built from it below.
    FFver = GetVersion();
    SysParInit();
    if (IBQueryGetValue(RelationCountSql(QStringLiteral("HOTPAH")), QStringLiteral("0")) == QLatin1String("0"))
        ScriptExecute(IBScript, GetRES(QStringLiteral("RC_HOTPAH")));
    if (FModules.Contains(TModule::lFOK)) {
        try {
            // The resource is "RC_SQL_SEGED_FOK_712" or "RC_SQL_SEGED_FOK_902", following
            // GetVersion.
            InstallScript(GetRES(QStringLiteral("RC_SQL_SEGED_FOK_") + FFver));
        } catch (const std::exception &) {
            // With "902" the script's last statement adds a column that exists after the first start.
        }
    }
}

QString TDM::GetRES(const QString &name)
{
    return ResourceText(name);
}

QStringList TDM::ScriptStatements(const QString &scriptText)
{
    const QString terminator = ScriptTerminator();
    QStringList statements;
    QString rest = scriptText;
    // A text with no terminator gets one, so it runs as a single statement.
    if (!rest.contains(terminator))
        rest += terminator;
    // For "A!!\nB!!\n", the first round takes 1 + 2 + 1 = 4 characters and yields "A!!", and the
    // second yields "B!!". The remaining empty text then ends the loop.
    while (rest.trimmed().contains(terminator)) {
        // The statement runs up to its terminator and takes the one character after it.
        const qsizetype length = rest.indexOf(terminator) + terminator.size() + 1;
        statements.append(rest.left(length).trimmed());
        rest.remove(0, length);
    }
    return statements;
}

void TDM::ScriptExecute(TIBScript *script, const QString &scriptText)
{
    // Each statement is set and executed alone, one after another, so a failure stops the
    // statements that follow it.
    for (const QString &statement : ScriptStatements(scriptText)) {
        script->SetScript(statement);
        script->ExecuteScript();
    }
}

void TDM::InstallScript(const QString &scriptText)
{
    // Each run of a definition waits for the disk and takes the object's lock from everyone else.
    if (!TInstalledScript(NativeDB, NativeTr).Holds(scriptText))
        ScriptExecute(IBScript, scriptText);
}

TIBTransaction *TDM::GetNewTransaction(bool readOnly)
{
    // The new transaction is owned by this data module and lives until it is deleted or the module
    // goes.
    return CreateTransaction(readOnly, this, NativeDB);
}

void TDM::StartTransaction(TIBSQL *statement, bool readOnly)
{
    StartOwnTransaction(*statement, readOnly);
}

void TDM::CommitTransaction(TIBSQL *statement)
{
    CommitOwnTransaction(*statement);
}

void TDM::RollbackTransaction(TIBSQL *statement)
{
    RollbackOwnTransaction(*statement);
}

void TDM::ExecQwCurs(TIBSQL *statement)
{
    RunQueryWithWaitCursor(*statement);
}

QString TDM::IBQueryGetValue(const QString &sql, const QString &defaultValue)
{
    QString result = defaultValue;
    TIBSQL statement;
    statement.SetDatabase(NativeDB);
    statement.SetSQL(sql);
    // Rolls the read back if executing the statement or reading its field throws. It is dismissed
    // only after the commit has succeeded.
    TScopeGuard rollback([&statement] { RollbackTransaction(&statement); });
    StartTransaction(&statement, true);
    ExecQwCurs(&statement);
    // No row, no column or a NULL first field leaves the default. A value found is trimmed of the
    // padding that CHAR columns carry.
    if (!statement.Eof() && statement.FieldCount() > 0 && !statement.Fields(0).IsNull())
        result = statement.Fields(0).AsString().trimmed();
    CommitTransaction(&statement);
    rollback.Dismiss();
    return result;
}

int TDM::IBQueryExec(const QString &sql)
{
    TIBSQL statement;
    statement.SetDatabase(NativeDB);
    statement.SetSQL(sql);
    TScopeGuard rollback([&statement] { RollbackTransaction(&statement); });
    // A write transaction of its own, committed right after the statement; the count of rows it
    // changed is returned.
    StartTransaction(&statement, false);
    ExecQwCurs(&statement);
    const int rows = statement.RowsAffected();
    CommitTransaction(&statement);
    rollback.Dismiss();
    return rows;
}

bool TDM::IsValidDate(const QString &text)
{
    TDateTime ignored;
    return SplitDate(text, ignored);
}

TDateTime TDM::MVToDate(const QString &text)
{
    TDateTime result;
    // A date that cannot be parsed comes back as -1, which SearchStr tests with Value() < 0.
    if (!SplitDate(text.trimmed(), result))
        return TDateTime(-1);
    return result;
}

TColor TDM::Light(TColor color, double factor)
{
    // A zero or negative factor throws instead of darkening the colour or blacking it out.
    if (factor <= 0)
        throw Exception(QStringLiteral("Invalid Faktor variable in Light function %1").arg(factor));
    // Any negative colour lightens to 0, black.
    if (color < 0)
        return 0;
    TColor result = 0;
    // The three low bytes are handled one at a time and the top byte is dropped. For example,
    // 0x804020 at 1.5 gives channels 48, 96 and 192, which make 0xC06030.
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto channel = static_cast<double>((static_cast<quint32>(color) >> shift) & 0xFF);
        // Truncated, then clamped: a channel of 128 at factor 3 gives 384, which becomes 255.
        const auto lit = std::min<quint32>(255, static_cast<quint32>(std::trunc(channel * factor)));
        result |= static_cast<TColor>(lit << shift);
    }
    return result;
}

bool TDM::SearchStr(const QString &pattern, TField *field, bool caseInsensitive)
{
    const QString text = pattern.trimmed();
    TDataSet *data = field->DataSet();
    const TFieldType type = field->DataType();
    const bool textField = type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftMemo;
    // The substring search applies only to string, fixed-char and memo fields. On other fields a
    // leading '?' stays part of the key.
    if (textField && text.startsWith(QLatin1Char('?'))) {
        const QString wanted = text.mid(1).trimmed().toUpper();
        const TBookmark start = data->GetBookmark();
        // Controls stay quiet during the scan and are enabled again by the guard even if moving
        // through the data throws.
        data->DisableControls();
        bool found = false;
        TScopeGuard enable([data] { data->EnableControls(); });
        for (data->First(); !data->Eof(); data->Next()) {
            if (field->AsString().toUpper().contains(wanted)) {
                found = true;
                break;
            }
        }
        // With no match, the dataset goes back to the record it was on before the scan.
        if (!found)
            data->GotoBookmark(start);
    } else {
        Variant key(text);
        if (type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftLargeint
            || type == TFieldType::ftFloat || type == TFieldType::ftBCD || type == TFieldType::ftAutoInc) {
            double number = 0;
            if (!TryStrToFloat(text, number))
                number = 0;
            key = Variant(number);
        } else if (type == TFieldType::ftDate || type == TFieldType::ftDateTime) {
            const TDateTime date = MVToDate(text);
            // An unparseable date searches for the field's current value, so the dataset stays
            // where it is.
            key = date.Value() < 0 ? field->AsVariant() : Variant(date);
        }
        TLocateOptions options = TLocateOption::loPartialKey;
        if (caseInsensitive)
            options |= TLocateOption::loCaseInsensitive;
        data->Locate(field->FieldName(), key, options);
    }
    const QString current = field->AsString();
    // True only when the record reached holds exactly the text, with or without the '?'. For
    // example, "?abc" landing on "xabcx" gives false.
    return text == current || text == QLatin1Char('?') + current;
}

QString TDM::BoolToString(bool value)
{
    // Yes and no as the letters "I" and "N".
    return value ? QStringLiteral("I") : QStringLiteral("N");
}

} // namespace tp
