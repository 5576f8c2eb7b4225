/*
 * Sets up the lookup module's transactions and datasets on one given connection, and reads and
 * writes settings through them. System settings come from SysT, which loads all of HOTSYS on first
 * use. Workstation settings are copied from HottenSQL into the in-memory HottenT under LoadTr; a
 * write goes to HOTTEN under WriteTr first and reaches HottenT only after the commit. User
 * settings go straight to HOTAKI under WriteTr. NszT, TrlM and TrlSQL are only built here.
 */
#include "tallyport/core/Hot_M.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

namespace tp {

namespace {

// The owner frees the transaction with the module; params are transaction parameter words passed
// on unchanged.
TIBTransaction *MakeTransaction(QObject *owner, const QString &name, TIBDatabase *database, const QStringList &params)
{
    auto *transaction = new TIBTransaction(owner);
    transaction->setObjectName(name);
    transaction->SetDefaultDatabase(database);
    transaction->SetParams(params);
    return transaction;
}

} // namespace

THot_M::THot_M(TIBDatabase *database, QObject *owner) : TComponent(owner)
{
    setObjectName(QStringLiteral("Hot_M"));
    // Reads run in a read-only snapshot ("concurrency", "read"), so one load sees a consistent
    // state of the tables.
    LoadTr = MakeTransaction(this, QStringLiteral("LoadTr"), database,
                             {QStringLiteral("concurrency"), QStringLiteral("read")});
    // Writes see committed data, and "nowait" makes a lock conflict fail at once instead of
    // waiting.
    WriteTr = MakeTransaction(this, QStringLiteral("WriteTr"), database,
                              {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    TrlTrans = MakeTransaction(this, QStringLiteral("TrlTrans"), database,
                               {QStringLiteral("concurrency"), QStringLiteral("nowait")});

    SysT = new TIBMemTable(this);
    SysT->setObjectName(QStringLiteral("SysT"));
    SysT->SetDatabase(database);
    // SysT reads under LoadTr and writes its edits (ModifySQL) under WriteTr; acCommitSelfStarted
    // ends only a transaction the table started itself.
    SysT->SetTransaction(LoadTr);
    SysT->SetEditTransaction(WriteTr);
    SysT->SetParamCheck(false);
    SysT->SetAutoCommit(TAutoCommit::acCommitSelfStarted);
    SysT->SetSelectSQL(QStringLiteral("select ALREND, SYSKOD, ERTEKE from HOTSYS"));
    SysT->SetModifySQL(
        QStringLiteral("update HOTSYS set ERTEKE = :ERTEKE where ALREND = :ALREND and SYSKOD = :SYSKOD"));
    TFieldDefs &sys = SysT->FieldDefs();
    sys.Add(QStringLiteral("ALREND"), TFieldType::ftString, 3, true);
    sys.Add(QStringLiteral("SYSKOD"), TFieldType::ftString, 20, true);
    sys.Add(QStringLiteral("ERTEKE"), TFieldType::ftString, 100);

    HottenSQL = new TIBQuery(this);
    HottenSQL->setObjectName(QStringLiteral("HottenSQL"));
    HottenSQL->SetDatabase(database);
    HottenSQL->SetTransaction(LoadTr);
    HottenSQL->SetSQL(QStringLiteral("select WSTKOD, TIPUSA, SYSKOD, ERTEKE, ERTTIP from HOTTEN"));

    // HottenT has no database link: LoadHotten fills it, and its MODTIP column, absent from the
    // select, marks rows changed in memory.
    HottenT = new TMemDataSet(this);
    HottenT->setObjectName(QStringLiteral("HottenT"));
    TFieldDefs &hotten = HottenT->FieldDefs();
    hotten.Add(QStringLiteral("WSTKOD"), TFieldType::ftInteger, 0, true);
    hotten.Add(QStringLiteral("TIPUSA"), TFieldType::ftFixedChar, 1, true);
    hotten.Add(QStringLiteral("SYSKOD"), TFieldType::ftString, 30, true);
    hotten.Add(QStringLiteral("ERTEKE"), TFieldType::ftString, 125);
    hotten.Add(QStringLiteral("ERTTIP"), TFieldType::ftFixedChar, 1);
    hotten.Add(QStringLiteral("MODTIP"), TFieldType::ftString, 1);

    NszT = new TIBMemTable(this);
    NszT->setObjectName(QStringLiteral("NszT"));
    NszT->SetDatabase(database);
    NszT->SetTransaction(LoadTr);
    NszT->SetSelectSQL(QStringLiteral("select NYEKOD, NYENEV, DEFNYE from HOTNSZ order by NYEKOD"));
    TFieldDefs &nsz = NszT->FieldDefs();
    nsz.Add(QStringLiteral("NYEKOD"), TFieldType::ftInteger, 0, true);
    nsz.Add(QStringLiteral("NYENEV"), TFieldType::ftString, 30);
    nsz.Add(QStringLiteral("DEFNYE"), TFieldType::ftFixedChar, 1);

    TrlM = new TMemDataSet(this);
    TrlM->setObjectName(QStringLiteral("TrlM"));
    TFieldDefs &trl = TrlM->FieldDefs();
    trl.Add(QStringLiteral("FRMNAM"), TFieldType::ftString, 30);
    // Rows of one window differ by language: the language is part of the cache key.
    trl.Add(QStringLiteral("NYEKOD"), TFieldType::ftInteger);
    trl.Add(QStringLiteral("COMNAM"), TFieldType::ftString, 50);
    trl.Add(QStringLiteral("TRANSL"), TFieldType::ftString, 150);

    TrlSQL = new TIBSQL(this);
    TrlSQL->setObjectName(QStringLiteral("TrlSQL"));
    TrlSQL->SetDatabase(database);
    TrlSQL->SetTransaction(TrlTrans);
    // TrlSQL runs under TrlTrans and takes the window name and the language as parameters.
    TrlSQL->SetSQL(QStringLiteral("select COMNAM, TRANSL from HOTTRL where FRMNAM = :FRMNAM and NYEKOD = :NYEKOD"));
}

QString THot_M::GetSystemValue(const QString &alrend, const QString &syskod)
{
    // Only the first call loads HOTSYS; later calls search the cached rows, so changes made to
    // HOTSYS afterwards are not seen until SysT is refreshed.
    if (!SysT->Active())
        SysT->Refresh();
    // Example: ("abc", "KEY") matches the row "ABC", "key" because of loCaseInsensitive.
    if (SysT->Locate(QStringLiteral("ALREND; SYSKOD"), QList<Variant>{alrend, syskod},
                     TLocateOption::loCaseInsensitive))
        return SysT->FieldByName(QStringLiteral("ERTEKE"))->AsString();
    return {};
}

bool THot_M::SetUserValue(int alkKod, const QString &sysKod, const QString &value)
{
    // An empty result, which is also the default passed as the third argument, means the user has
    // no row for this key yet.
    const QString found = SelectValueFmt(QStringLiteral("SELECT alkkod FROM hotaki where alkkod = %d AND syskod = %s"),
                                         {alkKod, QuotedStr(sysKod)}, QString());
    if (found.isEmpty())
        ExecuteSqlFmtInTransaction(QStringLiteral("INSERT INTO hotaki ( erteke, alkkod, syskod ) VALUES ( %s, %d, %s ) "),
                                   {QuotedStr(value), alkKod, QuotedStr(sysKod)}, WriteTr);
    else
        ExecuteSqlFmtInTransaction(QStringLiteral("UPDATE hotaki SET erteke = %s WHERE alkkod = %d AND syskod = %s "),
                                   {QuotedStr(value), alkKod, QuotedStr(sysKod)}, WriteTr);
    // No path returns false.
    return true;
}

void THot_M::LoadHotten()
{
    // Closing and reopening empties the memory table before the reload.
    HottenT->Close();
    HottenT->Open();
    // Only a transaction this method started is committed or rolled back; an LoadTr that is
    // already active is left to its caller.
    const bool started = !LoadTr->Active();
    if (started)
        LoadTr->StartTransaction();
    // On an exception the query is closed, a self-started transaction is rolled back and HottenT
    // is closed, so the next GetWorkstationValue, which tests Active, loads again from scratch.
    TScopeGuard undo([&] {
        HottenSQL->Close();
        if (started)
            LoadTr->Rollback();
        HottenT->Close();
    });
    HottenSQL->Open();
    for (HottenSQL->First(); !HottenSQL->Eof(); HottenSQL->Next()) {
        HottenT->Append();
        // MODTIP is not copied, so loaded rows start with an empty mark.
        for (const char *name : {"WSTKOD", "TIPUSA", "SYSKOD", "ERTEKE", "ERTTIP"})
            HottenT->FieldByName(QLatin1String(name))
                ->SetValue(HottenSQL->FieldByName(QLatin1String(name))->Value());
        HottenT->Post();
    }
    HottenSQL->Close();
    if (started)
        LoadTr->Commit();
    undo.Dismiss();
    HottenT->First();
}

void THot_M::GetWorkstationValue(const QString &tipusa, const QString &syskod, QString &value, bool &found)
{
    value.clear();
    if (!HottenT->Active())
        LoadHotten();
    // Locate without options compares exactly. Example: with WorkstationId 7, ("P", "Printer")
    // finds only the row 7, "P", "Printer".
    found = HottenT->Locate(QStringLiteral("WSTKOD;TIPUSA;SYSKOD"),
                            QList<Variant>{Session().WorkstationId, tipusa, syskod});
    if (found)
        value = HottenT->FieldByName(QStringLiteral("ERTEKE"))->AsString();
}

void THot_M::SetWorkstationValue(const QString &tipusa, const QString &syskod, const QString &value)
{
    QString stored;
    bool found = false;
    GetWorkstationValue(tipusa, syskod, stored, found);
    // The same value again returns before any database work.
    if (found && stored == value)
        return;

    // The database first: the memory table only shows what HOTTEN holds.
    const int workstation = Session().WorkstationId;
    const bool started = !WriteTr->Active();
    if (started)
        WriteTr->StartTransaction();
    TScopeGuard rollback([&] {
        if (started)
            WriteTr->Rollback();
    });
    const int updated = ExecuteSqlFmtInTransaction(
        QStringLiteral("update HOTTEN set ERTEKE = %s where WSTKOD = %d and TIPUSA = %s and SYSKOD = %s"),
        {QuotedStr(value), workstation, QuotedStr(tipusa), QuotedStr(syskod)}, WriteTr);
    // No row updated means HOTTEN has no row for this key yet, so one is inserted.
    if (updated == 0)
        ExecuteSqlFmtInTransaction(
            QStringLiteral("insert into HOTTEN (WSTKOD, TIPUSA, SYSKOD, ERTEKE) values (%d, %s, %s, %s)"),
            {workstation, QuotedStr(tipusa), QuotedStr(syskod), QuotedStr(value)}, WriteTr);
    if (started)
        WriteTr->Commit();
    rollback.Dismiss();

    // The memory row is changed only after the commit, so a failed database write leaves HottenT
    // as it was.
    if (found) {
        HottenT->Edit();
        HottenT->FieldByName(QStringLiteral("ERTEKE"))->SetAsString(value);
        TField *mark = HottenT->FieldByName(QStringLiteral("MODTIP"));
        // Any mark already set is kept: a row marked "I" stays "I" after later changes.
        if (Trim(mark->AsString()).isEmpty())
            mark->SetAsString(QStringLiteral("E"));
        HottenT->Post();
    } else {
        HottenT->Append();
        HottenT->FieldByName(QStringLiteral("WSTKOD"))->SetAsInteger(workstation);
        HottenT->FieldByName(QStringLiteral("TIPUSA"))->SetAsString(tipusa);
        HottenT->FieldByName(QStringLiteral("SYSKOD"))->SetAsString(syskod);
        HottenT->FieldByName(QStringLiteral("ERTEKE"))->SetAsString(value);
        HottenT->FieldByName(QStringLiteral("MODTIP"))->SetAsString(QStringLiteral("I"));
        HottenT->Post();
    }
}

// QPointer turns null by itself when the module is destroyed.
QPointer<THot_M> &Hot_M()
{
    static QPointer<THot_M> module;
    return module;
}

} // namespace tp
