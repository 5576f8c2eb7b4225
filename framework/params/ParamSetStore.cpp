#include "tallyport/framework/params/ParamSetStore.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/framework/params/FormParams.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <memory>

namespace tp {

namespace {

void Bind(TIBSQL &statement, const char *name, const QString &value)
{
    statement.ParamByName(QLatin1String(name)).SetValue(value);
}

bool Skipped(const QObject *component, const QStringList &skip)
{
    return skip.contains(component->objectName(), Qt::CaseInsensitive);
}

} // namespace

QString ParamSetKey(const QString &name)
{
    return name.toUpper();
}

TParamSetStore::TParamSetStore(const QString &windowName) : FWindow(ParamSetKey(windowName)) {}

QStringList TParamSetStore::Names() const
{
    QStringList names;
    RunSqlInTransaction(
        QStringLiteral("select distinct(PARNAM) from HOTPRM where WINDOW = :WINDOW"), nullptr, true,
        [&names](TIBSQL &statement) {
            for (; !statement.Eof(); statement.Next())
                names << statement.Fields(0).AsString();
        },
        [this](TIBSQL &statement) { Bind(statement, "WINDOW", FWindow); });
    return names;
}

TStringList TParamSetStore::Values(const QString &parName) const
{
    TStringList lines;
    RunSqlInTransaction(
        QStringLiteral("select COMNAM, COMVAL from HOTPRM where WINDOW = :WINDOW and PARNAM = :PARNAM"), nullptr, true,
        [&lines](TIBSQL &statement) {
            for (; !statement.Eof(); statement.Next())
                lines.Add(statement.Fields(0).AsString() + lines.NameValueSeparator() +
                          statement.Fields(1).AsString());
        },
        [this, &parName](TIBSQL &statement) {
            Bind(statement, "WINDOW", FWindow);
            Bind(statement, "PARNAM", ParamSetKey(parName));
        });
    return lines;
}

bool TParamSetStore::Save(const QString &parName, const TStringList &lines) const
{
    if (parName.trimmed().isEmpty())
        return false;
    const QString key = ParamSetKey(parName);
    std::unique_ptr<TIBTransaction> transaction(CreateTransaction(false));
    transaction->StartTransaction();
    TScopeGuard rollback([&] {
        if (transaction->Active())
            transaction->Rollback();
    });
    TIBSQL remove;
    remove.SetDatabase(NativeDatabase());
    remove.SetTransaction(transaction.get());
    remove.SetSQL(QStringLiteral("delete from HOTPRM where window = :WINDOW and PARNAM = :PARNAM"));
    Bind(remove, "WINDOW", FWindow);
    Bind(remove, "PARNAM", key);
    RunQueryWithWaitCursor(remove);
    TIBSQL insert;
    insert.SetDatabase(NativeDatabase());
    insert.SetTransaction(transaction.get());
    insert.SetSQL(QStringLiteral("insert into HOTPRM(PRMNUM, WINDOW, PARNAM, COMNAM, COMVAL) values "
                                 "(gen_id(HOTPRM_PRMNUM_G, 1), :WINDOW, :PARNAM, :COMNAM, :COMVAL)"));
    for (int i = 0; i < lines.Count(); ++i) {
        Bind(insert, "WINDOW", FWindow);
        Bind(insert, "PARNAM", key);
        Bind(insert, "COMNAM", lines.Names(i));
        Bind(insert, "COMVAL", lines.ValueFromIndex(i));
        RunQueryWithWaitCursor(insert);
    }
    transaction->Commit();
    rollback.Dismiss();
    return true;
}

int TParamSetStore::Delete(const QString &parName) const
{
    int deleted = 0;
    RunSqlInTransaction(
        QStringLiteral("delete from HOTPRM where WINDOW = :WINDOW and PARNAM = :PARNAM"), nullptr, false,
        [&deleted](TIBSQL &statement) { deleted = statement.RowsAffected(); },
        [this, &parName](TIBSQL &statement) {
            Bind(statement, "WINDOW", FWindow);
            Bind(statement, "PARNAM", ParamSetKey(parName));
        });
    return deleted;
}

TStringList TParamSetStore::Gather(const QObject &owner, bool handleFirstContainer, const QStringList &skip,
                                   TFormParams &params)
{
    TStringList lines;
    QString text;
    for (QObject *component : ComponentModel::Components(&owner)) {
        if (Skipped(component, skip))
            continue;
        params.SaveComp(component, text);
        if (!text.isEmpty())
            lines.Add(component->objectName() + lines.NameValueSeparator() + text);
        if (!handleFirstContainer)
            continue;
        for (QObject *child : ComponentModel::Components(component)) {
            if (Skipped(child, skip))
                continue;
            params.SaveComp(child, text);
            if (!text.isEmpty())
                lines.Add(component->objectName() + QLatin1Char('.') + child->objectName() +
                          lines.NameValueSeparator() + text);
        }
    }
    return lines;
}

void TParamSetStore::Spread(const QObject &owner, const TStringList &values, bool handleFirstContainer,
                            const QStringList &skip, TFormParams &params)
{
    TStringList lines = values;
    for (int pass = 0; pass < 2; ++pass)
        for (QObject *component : ComponentModel::Components(&owner)) {
            if (Skipped(component, skip))
                continue;
            params.LoadComp(component, Trim(lines.Values(component->objectName())));
            if (!handleFirstContainer)
                continue;
            for (QObject *child : ComponentModel::Components(component))
                if (!Skipped(child, skip))
                    params.LoadComp(child, Trim(lines.Values(component->objectName() + QLatin1Char('.') +
                                                             child->objectName())));
        }
}

} // namespace tp
