/*
 * Extends an in-memory dataset with up to five SQL statements, one per role (select, insert,
 * modify, delete, refresh), each created on first use. Refresh and LoadRows fill the memory rows
 * from the select under Transaction(). Posts and deletes first run the insert, modify or delete
 * statement under EditTransaction(), which falls back to Transaction(), and are stored in memory
 * only after that succeeds. Named parameters in FSQLParams fill statement parameters that no field
 * supplies, and CheckParams can check them against the statement. FSelfUpdating marks internal
 * loading, during which database writes and the dataset's own events are skipped.
 */
#include "tallyport/core/IBMemTable.h"

#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

namespace tp {

namespace {

// Code page of new parameters: UTF-8 for a UTF8 or UNICODE_FSS connection, Windows-1250 for any
// other character set.
constexpr int Utf8CodePage = 65001;
constexpr int Cp1250CodePage = 1250;

} // namespace

TIBMemTable::TIBMemTable(QObject *owner) : TMemDataSet(owner)
{
    // The select statement exists from construction; the other roles are created on first use.
    Statement(TRole::Select);
    SetAutoReposition(true);
    SetAutoIncMinValue(1);
}

TIBMemTable::~TIBMemTable()
{
    CloseForDestroy();
    ClearParams();
}

TIBSQL &TIBMemTable::Statement(TRole role)
{
    // A reference into the array, so the new statement is stored in its slot.
    TIBSQL *&statement = FStatements[static_cast<int>(role)];
    if (!statement) {
        statement = new TIBSQL(this);
        // Every role except Delete moves to the first result row on execute.
        statement->SetGoToFirstRecordOnExecute(role != TRole::Delete);
        if (FDatabase)
            statement->SetDatabase(FDatabase);
        // Select and Refresh run under Transaction(), the write roles under EditTransaction().
        statement->SetTransaction(RoleTransaction(role));
    }
    return *statement;
}

TIBTransaction *TIBMemTable::RoleTransaction(TRole role) const
{
    return role == TRole::Select || role == TRole::Refresh ? Transaction() : EditTransaction();
}

void TIBMemTable::SetDatabase(TIBDatabase *database)
{
    // The same database again rebinds nothing.
    if (database == FDatabase)
        return;
    FDatabase = database;
    // Each existing statement of the five roles gets the new database and its role's transaction
    // again.
    for (int role = 0; role < 5; ++role)
        if (FStatements[role]) {
            FStatements[role]->SetDatabase(database);
            FStatements[role]->SetTransaction(RoleTransaction(static_cast<TRole>(role)));
        }
}

void TIBMemTable::SetTransaction(TIBTransaction *transaction)
{
    // The old transaction's BeforeEnd link is dropped, so only the current transaction frees the
    // handles.
    if (FTransaction)
        disconnect(FTransaction, &TIBTransaction::BeforeEnd, this, nullptr);
    FTransaction = transaction;
    // Statement handles are freed before the transaction ends, whatever ends it.
    if (transaction)
        connect(transaction, &TIBTransaction::BeforeEnd, this, [this] { FreeHandles(); });
    for (int role = 0; role < 5; ++role)
        if (FStatements[role])
            FStatements[role]->SetTransaction(RoleTransaction(static_cast<TRole>(role)));
}

TIBTransaction *TIBMemTable::EditTransaction() const
{
    // Without an edit transaction of its own, writes run under the read transaction.
    return FEditTransaction ? FEditTransaction.data() : FTransaction.data();
}

void TIBMemTable::SetEditTransaction(TIBTransaction *transaction)
{
    FEditTransaction = transaction;
    // Only the write roles follow the edit transaction.
    for (TRole role : {TRole::Insert, TRole::Modify, TRole::Delete})
        if (FStatements[static_cast<int>(role)])
            FStatements[static_cast<int>(role)]->SetTransaction(EditTransaction());
}

void TIBMemTable::FreeHandles()
{
    for (TIBSQL *statement : FStatements)
        if (statement)
            statement->FreeHandle();
}

QString TIBMemTable::Text(TRole role) const
{
    const TIBSQL *statement = FStatements[static_cast<int>(role)];
    return statement ? statement->SQL() : QString();
}

bool TIBMemTable::HasText(TRole role) const
{
    // Whitespace-only text counts as no statement, so "  " as DeleteSQL still blocks deletes.
    return !Text(role).trimmed().isEmpty();
}

void TIBMemTable::SetText(TRole role, const QString &sql)
{
    TIBSQL &statement = Statement(role);
    // The same text returns early: setting the same select again keeps the table open and its
    // parameters.
    if (statement.SQL() == sql)
        return;
    statement.SetSQL(sql);
    // A changed select closes the table and drops the parameters.
    if (role == TRole::Select) {
        Close();
        ClearParams();
    }
}

QString TIBMemTable::SelectSQL() const { return Text(TRole::Select); }
void TIBMemTable::SetSelectSQL(const QString &sql) { SetText(TRole::Select, sql); }
QString TIBMemTable::InsertSQL() const { return Text(TRole::Insert); }
void TIBMemTable::SetInsertSQL(const QString &sql) { SetText(TRole::Insert, sql); }
QString TIBMemTable::ModifySQL() const { return Text(TRole::Modify); }
void TIBMemTable::SetModifySQL(const QString &sql) { SetText(TRole::Modify, sql); }
QString TIBMemTable::DeleteSQL() const { return Text(TRole::Delete); }
void TIBMemTable::SetDeleteSQL(const QString &sql) { SetText(TRole::Delete, sql); }
QString TIBMemTable::RefreshSQL() const { return Text(TRole::Refresh); }
void TIBMemTable::SetRefreshSQL(const QString &sql) { SetText(TRole::Refresh, sql); }

// Throws when the table has no Transaction() or the given transaction is null; returns true only
// when this call started it, and callers pass that on as selfStarted.
bool TIBMemTable::BeginTransaction(TIBTransaction *transaction)
{
    if (!FTransaction || !transaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    if (transaction->InTransaction())
        return false;
    transaction->StartTransaction();
    return true;
}

// An inactive transaction is left alone. acNone never ends it, acCommit and acRetaining end it on
// every call, and acCommitSelfStarted ends only one this table started.
void TIBMemTable::EndTransaction(TIBTransaction *transaction, bool success, bool selfStarted)
{
    if (!transaction->InTransaction())
        return;
    switch (FAutoCommit) {
    case TAutoCommit::acNone:
        return;
    case TAutoCommit::acCommit:
        success ? transaction->Commit() : transaction->Rollback();
        return;
    case TAutoCommit::acRetaining:
        success ? transaction->CommitRetaining() : transaction->RollbackRetaining();
        return;
    case TAutoCommit::acCommitSelfStarted:
        if (selfStarted)
            success ? transaction->Commit() : transaction->Rollback();
        return;
    }
}

// Names are matched without regard to letter case. An unknown name adds a parameter carrying the
// current FSQLParamMode, with code page 0 when there is no transaction or default database.
TIBMemTableParam &TIBMemTable::ParamByName(const QString &name)
{
    if (TIBMemTableParam *param = FindParam(name))
        return *param;
    int codePage = 0;
    if (FTransaction && FTransaction->DefaultDatabase()) {
        const QString charset = FTransaction->DefaultDatabase()->CharacterSet();
        codePage = charset == QStringLiteral("UTF8") || charset == QStringLiteral("UNICODE_FSS") ? Utf8CodePage
                                                                                               : Cp1250CodePage;
    }
    FSQLParams.push_back(std::make_unique<TIBMemTableParam>(FSQLParamMode, codePage));
    FSQLParams.back()->SetName(name);
    return *FSQLParams.back();
}

void TIBMemTable::ParamMode(TIBMemTableParamModes modes, const std::function<void()> &paramProc)
{
    // The guard restores the previous mode even when paramProc throws, so the modes reach only
    // parameters created inside paramProc.
    TScopeGuard restore([this, before = FSQLParamMode] { FSQLParamMode = before; });
    FSQLParamMode = modes;
    paramProc();
}

void TIBMemTable::ParamModeAdd(TIBMemTableParamModes modes, const std::function<void()> &paramProc)
{
    // Adds to the current modes: ParamModeAdd(pmUpdate) nested in ParamMode(pmSelect) gives
    // pmSelect | pmUpdate.
    ParamMode(FSQLParamMode | modes, paramProc);
}

TIBMemTableParam &TIBMemTable::ParamByIndex(int index)
{
    if (index < 0 || index >= ParamCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *FSQLParams[static_cast<std::size_t>(index)];
}

TIBMemTableParam *TIBMemTable::FindParam(const QString &name) const
{
    for (const auto &param : FSQLParams)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

void TIBMemTable::ClearParams()
{
    // The one-shot check flags are reset together with the parameters.
    FSQLParamMode = {};
    FSQLParamCheckAllModes = false;
    FSQLParamCheckMissing = false;
    FSQLParams.clear();
}

// The creation mode and both check flags are cleared first, so the flags count for one execution
// only. Example: A (pmSelect) and B (no mode), select has A and C: plain, A is found; with
// allModes, B is missing and this throws; with missing, C has no parameter and this throws.
void TIBMemTable::CheckParams(TIBSQL &statement, TIBMemTableParamMode mode)
{
    FSQLParamMode = {};
    const bool allModes = FSQLParamCheckAllModes;
    const bool missing = FSQLParamCheckMissing;
    FSQLParamCheckAllModes = false;
    FSQLParamCheckMissing = false;
    if (FSQLParams.empty())
        return;
    QList<const TIBMemTableParam *> taking;
    for (const auto &param : FSQLParams)
        if (param->SQLMode().testFlag(mode) || (allModes && param->SQLMode() == TIBMemTableParamModes()))
            taking << param.get();
    QStringList names;
    for (int i = 0; i < statement.ParamCount(); ++i)
        names << statement.Params(i).Name();
    for (const TIBMemTableParam *param : taking)
        if (!names.contains(param->Name(), Qt::CaseInsensitive))
            throw Exception(QStringLiteral("Érvénytelen paraméter: %1").arg(param->Name()));
    if (!missing)
        return;
    for (const QString &name : names) {
        bool found = false;
        for (const TIBMemTableParam *param : taking)
            found = found || param->Name().compare(name, Qt::CaseInsensitive) == 0;
        if (!found)
            throw Exception(QStringLiteral("A paraméter hiányzik: %1").arg(name));
    }
}

void TIBMemTable::CheckActive() const
{
    // During internal loading the active-state check is skipped, so Append and Post work while the
    // table is still opening.
    if (!FSelfUpdating)
        TMemDataSet::CheckActive();
}

void TIBMemTable::DoAfterOpen()
{
    // Opening loads the rows unless a load is already running or OpenOnly asked to skip it.
    if (!FSelfUpdating && !FDisableInternalRefresh)
        Refresh();
    TMemDataSet::DoAfterOpen();
}

void TIBMemTable::OpenOnly()
{
    FDisableInternalRefresh = true;
    // Only this open skips the load, also when it fails or the table was open.
    TScopeGuard loadNextTime([this] { FDisableInternalRefresh = false; });
    Open();
}

void TIBMemTable::DoAfterClose()
{
    // Closing drops the parameters, so they have to be set again before each reopen.
    ClearParams();
    TMemDataSet::DoAfterClose();
}

void TIBMemTable::DoOnNewRecord()
{
    // Auto-increment values are assigned during internal loads as well; only the events are
    // skipped.
    AssignAutoInc();
    if (!FSelfUpdating)
        TDataSet::DoOnNewRecord();
}

void TIBMemTable::DoBeforePost()
{
    RaiseAutoInc();
    if (!FSelfUpdating)
        TDataSet::DoBeforePost();
}

void TIBMemTable::DoAfterPost()
{
    if (!FSelfUpdating)
        TDataSet::DoAfterPost();
}

void TIBMemTable::Refresh(const QList<TIBMemTable *> &attached)
{
    // A pending edit is settled first: the reload replaces every record.
    if (Active())
        CheckBrowseMode();
    // Controls are disabled and FSelfUpdating is set, so the rows LoadRows appends neither redraw
    // controls nor go to the database.
    DisableControls();
    FSelfUpdating = true;
    const bool filtered = Filtered();
    {
        // Also after a failed reload; after a good one the filter is back already.
        TScopeGuard restore([&] {
            FSelfUpdating = false;
            SetFiltered(filtered);
            EnableControls();
        });
        // The current record's key values are kept so that the reload can return to it; if reading
        // them throws, the cursor goes to the first record instead.
        QList<Variant> key;
        if (!FKeyFields.isEmpty() && Active() && !IsEmpty()) {
            try {
                for (const TField *field : GetFieldList(FKeyFields))
                    key << field->AsVariant();
            } catch (const Exception &) {
                key.clear();
            }
        }
        // The filter is off while the rows are cleared and loaded, so no row is left out of either
        // step.
        SetFiltered(false);
        if (!Active()) {
            // DoAfterOpen skips its own load here because FSelfUpdating is set; the attached
            // tables are opened with this one.
            Open();
            for (TIBMemTable *table : attached)
                table->Open();
        } else if (!IsEmpty()) {
            ClearRecords();
        }
        ResetAutoInc();
        LoadRows();
        for (TIBMemTable *table : attached)
            table->TDataSet::Refresh();
        if (!OrderFields().isEmpty())
            SortOn(OrderFields());
        SetFiltered(filtered);
        if (key.isEmpty())
            First();
        else if (!Locate(FKeyFields, key))
            First();
    }
    DataEvent(TDataEvent::deUpdateRecord);
    Notify(AfterRefresh);
}

void TIBMemTable::LoadRows()
{
    // Rows are always loaded under the read transaction.
    TIBTransaction *transaction = Transaction();
    const bool selfStarted = BeginTransaction(transaction);
    TIBSQL &select = Statement(TRole::Select);
    // A half-filled record is dropped: posted later it would be written back as a new row.
    TScopeGuard undo([&] {
        if (State() == TDataSetState::dsInsert)
            Cancel();
        SetIgnoreReadOnly(false);
        select.FreeHandle();
        EndTransaction(transaction, false, selfStarted);
    });
    select.SetTransaction(transaction);
    // Parameters are assigned only when any are set; a statement parameter with no entry of that
    // name gets null.
    if (!FSQLParams.empty()) {
        select.Prepare();
        for (int i = 0; i < select.ParamCount(); ++i) {
            const TIBMemTableParam *param = FindParam(select.Params(i).Name());
            select.Params(i).SetValue(param ? param->AsVariant() : Variant::Null());
        }
    }
    CheckParams(select, TIBMemTableParamMode::pmSelect);
    select.ExecQuery();
    // Result column of each field; auto-increment and calculated fields are the table's own.
    std::vector<std::pair<TField *, int>> columns;
    for (int i = 0; i < FieldCount(); ++i) {
        TField *field = Fields(i);
        if (field->DataType() == TFieldType::ftAutoInc || field->Calculated())
            continue;
        const int column = select.FieldIndex(field->FieldName());
        if (column >= 0)
            columns.emplace_back(field, column);
    }
    // Read-only fields have to be filled too.
    SetIgnoreReadOnly(true);
    while (!select.Eof()) {
        Append();
        for (const auto &[field, column] : columns)
            field->SetAsVariant(select.Fields(column).AsVariant());
        // With FSelfUpdating set, this Post stores the row in memory only.
        Post();
        // An executed procedure gives its one row without a cursor.
        if (!select.Open())
            break;
        select.Next();
    }
    SetIgnoreReadOnly(false);
    select.FreeHandle();
    EndTransaction(transaction, true, selfStarted);
    undo.Dismiss();
}

// "OLD_X" takes field X's OldValue, "X" the value of field X in the record (by FieldNo). A name
// that is no field, or is an auto-increment or calculated field, falls back to a named parameter
// and then to null. A null record sets nothing.
void TIBMemTable::SetParams(TIBSQL &statement, const TRecordStore::TRecord *record)
{
    if (!record)
        return;
    for (int i = 0; i < statement.ParamCount(); ++i) {
        QString name = statement.Params(i).Name().toUpper();
        const bool old = name.startsWith(QStringLiteral("OLD_"));
        if (old)
            name = name.mid(4);
        const TField *field = FindField(name);
        if (field && field->DataType() != TFieldType::ftAutoInc && !field->Calculated()) {
            const auto column = static_cast<std::size_t>(field->FieldNo());
            // A field number beyond the record's size gives null.
            statement.Params(i).SetValue(old ? field->OldValue()
                                             : column < record->size() ? (*record)[column] : Variant::Null());
        } else if (const TIBMemTableParam *param = FindParam(name)) {
            statement.Params(i).SetValue(param->AsVariant());
        } else {
            statement.Params(i).SetValue(Variant::Null());
        }
    }
}

void TIBMemTable::CheckEditState() const
{
    // Edit needs modify text and insert needs insert text; the internal states pass, and any other
    // state throws.
    switch (State()) {
    case TDataSetState::dsEdit:
        if (!HasText(TRole::Modify))
            IBClientError(TIBClientError::CannotUpdate);
        return;
    case TDataSetState::dsInsert:
        if (!HasText(TRole::Insert))
            IBClientError(TIBClientError::CannotInsert);
        return;
    case TDataSetState::dsSetKey: case TDataSetState::dsCalcFields: case TDataSetState::dsFilter:
    case TDataSetState::dsNewValue: case TDataSetState::dsInternalCalc:
        return;
    default:
        IBClientError(TIBClientError::NotInEditMode);
    }
}

void TIBMemTable::CopyRow(const TIBSQL &statement)
{
    for (int i = 0; i < statement.FieldCount(); ++i)
        FieldByName(statement.Fields(i).Name())->SetAsVariant(statement.Fields(i).AsVariant());
}

void TIBMemTable::InternalPost()
{
    if (FSelfUpdating) {
        // Rows being loaded are ordered once, after the load.
        TDataSet::InternalPost();
        return;
    }
    // In-memory editing stores the row without any database write.
    if (FEditOnlyInMemory) {
        TMemDataSet::InternalPost();
        return;
    }
    CheckEditState();
    const bool editing = State() == TDataSetState::dsEdit;
    if (!editing && State() != TDataSetState::dsInsert)
        throw Exception(QStringLiteral("Érvénytelen hívás!"));
    TIBSQL &statement = Statement(editing ? TRole::Modify : TRole::Insert);
    TIBTransaction *transaction = EditTransaction();
    const bool selfStarted = BeginTransaction(transaction);
    bool ended = false;
    TScopeGuard undo([&] {
        if (statement.Open())
            statement.Close();
        if (!ended)
            EndTransaction(transaction, false, selfStarted);
    });
    statement.SetTransaction(transaction);
    TRecordStore::TRecord copy;
    SetParams(statement, ActiveRecord(copy));
    CheckParams(statement, editing ? TIBMemTableParamMode::pmUpdate : TIBMemTableParamMode::pmInsert);
    statement.ExecQuery();
    // With FCheckAffectedRows an edit must hit exactly one row: more than one throws, and zero
    // throws because the row was deleted.
    if (editing && FCheckAffectedRows) {
        const int rows = statement.RowsAffected();
        if (rows > 1)
            throw Exception(QStringLiteral("A post metódus %1 rekordot próbált módosítani!").arg(rows));
        if (rows == 0)
            throw Exception(QStringLiteral("A módosítandó rekordot valaki törölte!"));
    }
    // A statement that returns a row, such as a procedure handing back generated values, has that
    // row copied into the record before it is stored.
    if (statement.SQLType() == TIBSQLTypes::SQLSelect || statement.SQLType() == TIBSQLTypes::SQLExecProcedure)
        CopyRow(statement);
    statement.Close();
    EndTransaction(transaction, true, selfStarted);
    // Set after ending, so the guard does not end the transaction a second time when the row
    // refresh below throws.
    ended = true;
    if (FForcedRefresh)
        InternalRowRefresh();
    undo.Dismiss();
    // The memory store comes last, so a failed database write leaves the memory rows unchanged.
    TMemDataSet::InternalPost();
}

void TIBMemTable::InternalAddRecord(bool append)
{
    // Adding a record meets the same state check as a post.
    CheckEditState();
    TMemDataSet::InternalAddRecord(append);
}

void TIBMemTable::DoBeforeDelete()
{
    // Without a delete statement, a delete is refused before the delete events run, unless deletes
    // happen only in memory.
    if (!HasText(TRole::Delete) && !FDeleteOnlyInMemory)
        IBClientError(TIBClientError::CannotDelete);
    TMemDataSet::DoBeforeDelete();
}

void TIBMemTable::InternalDelete()
{
    if (!HasText(TRole::Delete) && !FDeleteOnlyInMemory)
        IBClientError(TIBClientError::CannotDelete);
    if (!FDeleteOnlyInMemory) {
        TIBSQL &statement = Statement(TRole::Delete);
        TIBTransaction *transaction = EditTransaction();
        const bool selfStarted = BeginTransaction(transaction);
        TScopeGuard rollback([&] { EndTransaction(transaction, false, selfStarted); });
        statement.SetTransaction(transaction);
        TRecordStore::TRecord copy;
    SetParams(statement, ActiveRecord(copy));
        CheckParams(statement, TIBMemTableParamMode::pmDelete);
        statement.ExecQuery();
        const int rows = statement.RowsAffected();
        // Zero deleted rows are accepted; only more than one throws.
        if (FCheckAffectedRows && rows > 1)
            throw Exception(QStringLiteral("A törlő utasítás egyszerre %1 rekordot próbált törölni!").arg(rows));
        EndTransaction(transaction, true, selfStarted);
        rollback.Dismiss();
    }
    TMemDataSet::InternalDelete();
}

void TIBMemTable::InternalRowRefresh()
{
    // Without refresh text, or during internal loading, the row is left as it is.
    if (!HasText(TRole::Refresh) || FSelfUpdating)
        return;
    // FSelfUpdating makes the Edit and Post below store in memory only, and makes a nested row
    // refresh return at once.
    FSelfUpdating = true;
    TIBTransaction *transaction = Transaction();
    bool selfStarted = false;
    bool startedEdit = false;
    TIBSQL &statement = Statement(TRole::Refresh);
    TScopeGuard undo([&] {
        FSelfUpdating = false;
        if (startedEdit)
            Cancel();
        if (statement.Open())
            statement.Close();
        if (selfStarted)
            EndTransaction(transaction, false, true);
    });
    selfStarted = BeginTransaction(transaction);
    statement.SetTransaction(transaction);
    TRecordStore::TRecord copy;
    SetParams(statement, ActiveRecord(copy));
    CheckParams(statement, TIBMemTableParamMode::pmRefresh);
    statement.ExecQuery();
    // No row: the record keeps its values.
    if (!statement.Eof()) {
        // In browse state the row is edited and posted in memory; in edit or insert state the
        // values go into the pending record.
        if (State() == TDataSetState::dsBrowse) {
            Edit();
            startedEdit = true;
            CopyRow(statement);
            Post();
            startedEdit = false;
        } else {
            CopyRow(statement);
        }
    }
    // A second result row means the refresh statement matched more than one row, which throws when
    // FCheckAffectedRows is set.
    if (FCheckAffectedRows && statement.Open() && statement.Next()) {
        statement.Close();
        throw Exception(QStringLiteral("A frissítő SQL nincsen eléggé konkrétizálva!"));
    }
    statement.Close();
    if (selfStarted)
        EndTransaction(transaction, true, true);
    undo.Dismiss();
    FSelfUpdating = false;
}

void TIBMemTable::CreateOwnFieldDefs()
{
    // Field definitions come from the prepared select's columns; the connection is opened first
    // when needed.
    TIBSQL &select = Statement(TRole::Select);
    if (!HasText(TRole::Select))
        IBClientError(TIBClientError::EmptySQLStatement);
    if (!FDatabase)
        IBClientError(TIBClientError::DatabaseNotAssigned);
    if (!FTransaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    if (!FDatabase->Connected())
        FDatabase->Open();
    const bool selfStarted = BeginTransaction(FTransaction);
    TScopeGuard rollback([&] { EndTransaction(FTransaction, false, selfStarted); });
    // Parameter checking is on for the prepare and goes back to FParamCheck afterwards.
    select.SetParamCheck(true);
    select.SetTransaction(FTransaction);
    select.Prepare();
    TFieldDefs columns;
    TIBQuery::ColumnFieldDefs(select, columns);
    FieldDefs().Clear();
    for (int i = 0; i < columns.Count(); ++i) {
        const TFieldDef &column = columns.Items(i);
        // A select carries the row key under this name for the data-access
        // layer's own use: it is no column of the table.
        if (column.Name() != QLatin1String("IBX_INTERNAL_DBKEY"))
            FieldDefs().Add(column.Name(), column.DataType(), column.Size(), column.Required());
    }
    select.SetParamCheck(FParamCheck);
    EndTransaction(FTransaction, true, selfStarted);
    rollback.Dismiss();
}

} // namespace tp
