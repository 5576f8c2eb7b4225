#include "tallyport/exporter/InstalledScript.h"

#include "tallyport/exporter/DM.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBScript.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace tp {

namespace {

// The tokens of a statement's beginning: words and numbers (words upper-cased)
// and single characters. A comment or a quoted name is a token "?" that
// nothing expects, so a statement holding one is never taken as held.
class THeader {
public:
    explicit THeader(QStringView text) : FText(text) {}

    QString Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        if (FPos >= FText.size())
            return QString();
        const qsizetype start = FPos;
        const QChar c = FText[FPos];
        if (c.isLetter()) {
            while (FPos < FText.size()
                   && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_' || FText[FPos] == u'$'))
                ++FPos;
            return FText.mid(start, FPos - start).toString().toUpper();
        }
        if (c.isDigit()) {
            while (FPos < FText.size() && FText[FPos].isDigit())
                ++FPos;
            return FText.mid(start, FPos - start).toString();
        }
        ++FPos;
        const bool comment = FPos < FText.size()
            && ((c == u'/' && FText[FPos] == u'*') || (c == u'-' && FText[FPos] == u'-'));
        return comment || c == u'"' || c == u'\'' ? QStringLiteral("?") : QString(c);
    }
    bool Expect(std::initializer_list<const char *> words)
    {
        for (const char *word : words) {
            if (Next() != QLatin1String(word))
                return false;
        }
        return true;
    }
    // The text after the last token read.
    QStringView Rest() const { return FText.mid(FPos); }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

bool IsName(const QString &token)
{
    return !token.isEmpty() && token[0].isLetter();
}

struct TParameter {
    QString Name;
    // The type as written, upper-cased, without blanks: "VARCHAR(20)", "NUMERIC(15,4)", "DOUBLE PRECISION".
    QString Type;
    bool operator==(const TParameter &) const = default;
};

struct TProcedure {
    QString Name;
    QList<TParameter> Inputs;
    QList<TParameter> Outputs;
    QString Source;
};

// "name type, name type, ...)" with plain types only.
bool ReadParameters(THeader &header, QList<TParameter> &parameters)
{
    for (;;) {
        TParameter parameter;
        parameter.Name = header.Next();
        QString type = header.Next();
        if (!IsName(parameter.Name) || !IsName(type))
            return false;
        if (type == QLatin1String("DOUBLE")) {
            if (header.Next() != QLatin1String("PRECISION"))
                return false;
            type += QLatin1String(" PRECISION");
        }
        QString next = header.Next();
        if (next == QLatin1String("(")) {
            type += next;
            for (next = header.Next(); next != QLatin1String(")"); next = header.Next()) {
                if (next.isEmpty() || (!next[0].isDigit() && next != QLatin1String(",")))
                    return false;
                type += next;
            }
            type += next;
            next = header.Next();
        }
        parameter.Type = type;
        parameters.append(parameter);
        if (next == QLatin1String(")"))
            return true;
        if (next != QLatin1String(","))
            return false;
    }
}

std::optional<TProcedure> ReadProcedure(const QString &sql)
{
    THeader header(sql);
    TProcedure procedure;
    if (!header.Expect({"CREATE", "OR", "ALTER", "PROCEDURE"}))
        return std::nullopt;
    procedure.Name = header.Next();
    if (!IsName(procedure.Name))
        return std::nullopt;
    QString next = header.Next();
    if (next == QLatin1String("(")) {
        if (!ReadParameters(header, procedure.Inputs))
            return std::nullopt;
        next = header.Next();
    }
    if (next == QLatin1String("RETURNS")) {
        if (header.Next() != QLatin1String("(") || !ReadParameters(header, procedure.Outputs))
            return std::nullopt;
        next = header.Next();
    }
    if (next != QLatin1String("AS"))
        return std::nullopt;
    // The engine keeps the text from the first token after "as" to the end of the last one.
    procedure.Source = header.Rest().trimmed().toString();
    if (procedure.Source.isEmpty())
        return std::nullopt;
    return procedure;
}

// The type of a parameter as the system tables describe it, written as a
// script writes it; empty for anything a plain type in a script does not make.
QString TypeOf(const TIBSQL &row, int defaultCharset)
{
    const auto value = [&row](const char *name) { return row.FieldByName(QString::fromLatin1(name)).AsVariant(); };
    // NULL counts as 0, as the engine reads these columns.
    const auto number = [&value](const char *name) { return value(name).IsClear() ? 0 : value(name).AsInteger(); };
    const auto zeroOrNull = [&number](const char *name) { return number(name) == 0; };
    if (!row.FieldByName(QStringLiteral("RDB$FIELD_SOURCE")).AsString().trimmed().startsWith(QLatin1String("RDB$"))
        || !zeroOrNull("PARAMETER_NULL") || !zeroOrNull("DOMAIN_NULL") || !zeroOrNull("RDB$PARAMETER_MECHANISM")
        || !value("PARAMETER_DEFAULT").IsClear() || !value("DOMAIN_DEFAULT").IsClear()
        || !value("RDB$FIELD_NAME").IsClear() || !value("RDB$RELATION_NAME").IsClear()
        || !value("PARAMETER_COLLATION").IsClear() || !value("RDB$DIMENSIONS").IsClear())
        return QString();
    const int type = number("RDB$FIELD_TYPE");
    const int subType = number("RDB$FIELD_SUB_TYPE");
    const int scale = number("RDB$FIELD_SCALE");
    if (type == 14 || type == 37) {
        if (number("RDB$CHARACTER_SET_ID") != defaultCharset || !zeroOrNull("DOMAIN_COLLATION"))
            return QString();
        return QStringLiteral("%1(%2)")
            .arg(type == 14 ? QLatin1String("CHAR") : QLatin1String("VARCHAR"))
            .arg(number("RDB$CHARACTER_LENGTH"));
    }
    if (type == 7 || type == 8 || type == 16) {
        if (subType == 1 || subType == 2)
            return QStringLiteral("%1(%2,%3)")
                .arg(subType == 1 ? QLatin1String("NUMERIC") : QLatin1String("DECIMAL"))
                .arg(number("RDB$FIELD_PRECISION"))
                .arg(-scale);
        if (subType != 0 || scale != 0)
            return QString();
        return type == 7   ? QStringLiteral("SMALLINT")
               : type == 8 ? QStringLiteral("INTEGER")
                           : QStringLiteral("BIGINT");
    }
    if (subType != 0 || scale != 0)
        return QString();
    switch (type) {
    case 10: return QStringLiteral("FLOAT");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 23: return QStringLiteral("BOOLEAN");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 35: return QStringLiteral("TIMESTAMP");
    default: return QString();
    }
}

class TSystemTables {
public:
    TSystemTables(TIBDatabase *database, TIBTransaction *transaction)
        : FDatabase(database), FTransaction(transaction)
    {
    }

    // The statement's first row, or none; the statement stays open on it for `read`.
    template <typename Read>
    void Select(const QString &sql, const QString &name, Read read)
    {
        TIBSQL statement;
        statement.SetDatabase(FDatabase);
        statement.SetTransaction(FTransaction);
        statement.SetSQL(sql);
        if (!name.isNull())
            statement.ParamByName(QStringLiteral("NAME")).SetValue(name);
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            read(statement);
    }

    bool HoldsProcedure(const TProcedure &procedure, int defaultCharset)
    {
        bool found = false;
        bool same = false;
        Select(QStringLiteral("select RDB$PROCEDURE_SOURCE, RDB$VALID_BLR, RDB$ENGINE_NAME from RDB$PROCEDURES "
                              "where RDB$PROCEDURE_NAME = :NAME and RDB$PACKAGE_NAME is null"),
               procedure.Name, [&](const TIBSQL &row) {
                   found = true;
                   same = row.Fields(0).AsString() == procedure.Source && !row.Fields(1).IsNull()
                       && row.Fields(1).AsInteger() == 1 && row.Fields(2).IsNull();
               });
        if (!found || !same)
            return false;
        QList<TParameter> inputs;
        QList<TParameter> outputs;
        bool plain = true;
        Select(QStringLiteral(
                   "select pp.RDB$PARAMETER_NAME, pp.RDB$PARAMETER_TYPE, pp.RDB$FIELD_SOURCE, "
                   "pp.RDB$NULL_FLAG as PARAMETER_NULL, pp.RDB$DEFAULT_SOURCE as PARAMETER_DEFAULT, "
                   "pp.RDB$COLLATION_ID as PARAMETER_COLLATION, pp.RDB$PARAMETER_MECHANISM, pp.RDB$FIELD_NAME, "
                   "pp.RDB$RELATION_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE, "
                   "f.RDB$FIELD_PRECISION, f.RDB$CHARACTER_LENGTH, f.RDB$CHARACTER_SET_ID, "
                   "f.RDB$COLLATION_ID as DOMAIN_COLLATION, f.RDB$NULL_FLAG as DOMAIN_NULL, "
                   "f.RDB$DEFAULT_SOURCE as DOMAIN_DEFAULT, f.RDB$DIMENSIONS "
                   "from RDB$PROCEDURE_PARAMETERS pp left join RDB$FIELDS f on f.RDB$FIELD_NAME = pp.RDB$FIELD_SOURCE "
                   "where pp.RDB$PROCEDURE_NAME = :NAME and pp.RDB$PACKAGE_NAME is null "
                   "order by pp.RDB$PARAMETER_TYPE, pp.RDB$PARAMETER_NUMBER"),
               procedure.Name, [&](const TIBSQL &row) {
                   const QString type = TypeOf(row, defaultCharset);
                   plain = plain && !type.isEmpty();
                   const TParameter parameter{row.Fields(0).AsString().trimmed(), type};
                   (row.Fields(1).AsInteger() == 0 ? inputs : outputs).append(parameter);
               });
        return plain && inputs == procedure.Inputs && outputs == procedure.Outputs;
    }

    bool HasColumn(const QString &table, const QString &column)
    {
        bool found = false;
        Select(QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' "
                              "and RDB$FIELD_NAME = '%2'")
                   .arg(table, column),
               QString(), [&found](const TIBSQL &) { found = true; });
        return found;
    }

private:
    TIBDatabase *FDatabase;
    TIBTransaction *FTransaction;
};

} // namespace

TInstalledScript::TInstalledScript(TIBDatabase *database, TIBTransaction *transaction)
    : FDatabase(database), FTransaction(transaction)
{
}

bool TInstalledScript::Holds(const QString &script) const
{
    try {
        return Compare(script);
    } catch (const EDatabaseError &) {
        // What cannot be read is not known to be there: the script runs and says what is wrong.
        return false;
    }
}

bool TInstalledScript::Compare(const QString &script) const
{
    // Type names make other types in dialect 1.
    if (FDatabase->SQLDialect() != 3)
        return false;
    const bool started = !FTransaction->InTransaction();
    if (started)
        FTransaction->StartTransaction();
    const TScopeGuard end([this, started] {
        if (started && FTransaction->InTransaction())
            FTransaction->Commit();
    });
    TSystemTables tables(FDatabase, FTransaction);
    int dialect = 0;
    int defaultCharset = -1;
    tables.Select(QStringLiteral("select m.MON$SQL_DIALECT, c.RDB$CHARACTER_SET_ID from MON$DATABASE m "
                                 "cross join RDB$DATABASE d left join RDB$CHARACTER_SETS c "
                                 "on c.RDB$CHARACTER_SET_NAME = coalesce(d.RDB$CHARACTER_SET_NAME, 'NONE')"),
                  QString(), [&](const TIBSQL &row) {
                      dialect = row.Fields(0).AsInteger();
                      defaultCharset = row.Fields(1).IsNull() ? -1 : row.Fields(1).AsInteger();
                  });
    if (dialect != 3)
        return false;
    bool any = false;
    // The statements exactly as the data module's script runner sends them.
    for (const QString &statement : TDM::ScriptStatements(script)) {
        for (const QString &sql : TIBScript::SplitStatements(statement, TDM::ScriptTerminator())) {
            any = true;
            if (const std::optional<TProcedure> procedure = ReadProcedure(sql)) {
                if (!tables.HoldsProcedure(*procedure, defaultCharset))
                    return false;
                continue;
            }
            THeader header(sql);
            if (!header.Expect({"ALTER", "TABLE"}))
                return false;
            const QString table = header.Next();
            const bool add = header.Next() == QLatin1String("ADD");
            const QString column = header.Next();
            const bool constraint = column == QLatin1String("CONSTRAINT") || column == QLatin1String("PRIMARY")
                || column == QLatin1String("UNIQUE") || column == QLatin1String("FOREIGN")
                || column == QLatin1String("CHECK") || column == QLatin1String("COLUMN");
            if (!IsName(table) || !add || !IsName(column) || constraint || !tables.HasColumn(table, column))
                return false;
        }
    }
    return any;
}

} // namespace tp
