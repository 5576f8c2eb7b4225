#pragma once

#include "tallyport/core/IBMemTableParam.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tp {

class TIBSQL;

// When the table ends the transaction of one of its own statements.
enum class TAutoCommit { acNone, acCommit, acRetaining, acCommitSelfStarted };

// The library's editable table: a memory dataset that fills itself with every
// row of SelectSQL when it opens (or on Refresh) and writes each posted or
// deleted row back at once through InsertSQL, ModifySQL or DeleteSQL; with
// ForcedRefresh a written row is read again through RefreshSQL.
//
// Statement parameters (":NAME") take the field of that name of the row ("OLD_NAME":
// its value before the edit, NULL for an inserted row); auto-increment and
// calculated fields never feed one. Other names take the parameter object of
// that name (ParamByName, set before opening; closing drops them), else NULL.
//
// Reads run in Transaction, writes in EditTransaction (Transaction when
// unset). A statement starts its transaction when it is not active and ends
// it by AutoCommit: acNone never, acCommit and acRetaining always (commit or
// roll back, the latter retaining), acCommitSelfStarted only when the
// statement started it. A failed write leaves the row as it was in memory
// (still being edited after a failed post) and raises.
class TIBMemTable : public TMemDataSet {
    Q_OBJECT
public:
    explicit TIBMemTable(QObject *owner = nullptr);
    ~TIBMemTable() override;

    TIBDatabase *Database() const { return FDatabase; }
    void SetDatabase(TIBDatabase *database);
    TIBTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TIBTransaction *transaction);
    // Transaction while none is set.
    TIBTransaction *EditTransaction() const;
    void SetEditTransaction(TIBTransaction *transaction);

    QString SelectSQL() const;
    // A new text closes the table and drops the parameter objects.
    void SetSelectSQL(const QString &sql);
    QString InsertSQL() const;
    void SetInsertSQL(const QString &sql);
    QString ModifySQL() const;
    void SetModifySQL(const QString &sql);
    QString DeleteSQL() const;
    void SetDeleteSQL(const QString &sql);
    QString RefreshSQL() const;
    void SetRefreshSQL(const QString &sql);

    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool value) { FParamCheck = value; }
    bool ForcedRefresh() const { return FForcedRefresh; }
    void SetForcedRefresh(bool value) { FForcedRefresh = value; }
    TAutoCommit AutoCommit() const { return FAutoCommit; }
    void SetAutoCommit(TAutoCommit value) { FAutoCommit = value; }
    // Modify must touch exactly one row, delete at most one, refresh return at most one.
    bool CheckAffectedRows() const { return FCheckAffectedRows; }
    void SetCheckAffectedRows(bool value) { FCheckAffectedRows = value; }
    // ";"-separated fields whose values find the current row again after a reload.
    QString KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString &fields) { FKeyFields = fields; }
    bool DeleteOnlyInMemory() const { return FDeleteOnlyInMemory; }
    void SetDeleteOnlyInMemory(bool value) { FDeleteOnlyInMemory = value; }
    bool EditOnlyInMemory() const { return FEditOnlyInMemory; }
    void SetEditOnlyInMemory(bool value) { FEditOnlyInMemory = value; }
    // One-shot switches of the next parameter check: parameter objects of no
    // mode take part in every statement's check; every statement parameter
    // must have a parameter object.
    bool ParamCheckAllModes() const { return FSQLParamCheckAllModes; }
    void SetParamCheckAllModes(bool value) { FSQLParamCheckAllModes = value; }
    bool ParamCheckMissing() const { return FSQLParamCheckMissing; }
    void SetParamCheckMissing(bool value) { FSQLParamCheckMissing = value; }
    bool SelfUpdating() const { return FSelfUpdating; }
    // Kept with the table's settings; the table itself does not use it.
    bool HandleRoleError() const { return FHandleRoleError; }
    void SetHandleRoleError(bool value) { FHandleRoleError = value; }

    // Opens the table without loading rows: it stays empty until Refresh.
    void OpenOnly();

    // Reloads every row (opening the table and `attached` when closed) and goes
    // back to the row of the same KeyFields values, else to the first row.
    void Refresh() override { Refresh({}); }
    void Refresh(const QList<TIBMemTable *> &attached);
    // Reads the current row again through RefreshSQL.
    void RowRefresh() { InternalRowRefresh(); }

    // The parameter object of that name (letter case ignored), made on first
    // use with the parameter mode in force (empty after every parameter check).
    TIBMemTableParam &ParamByName(const QString &name);
    // Sets the parameter mode for the objects ParamByName makes next; with a
    // procedure, the mode holds while it runs and the mode before comes back.
    void ParamMode(TIBMemTableParamModes modes) { FSQLParamMode = modes; }
    void ParamMode(TIBMemTableParamModes modes, const std::function<void()> &paramProc);
    // The same, adding `modes` to the mode in force.
    void ParamModeAdd(TIBMemTableParamModes modes, const std::function<void()> &paramProc);
    TIBMemTableParam &ParamByIndex(int index);
    int ParamCount() const { return static_cast<int>(FSQLParams.size()); }
    void ClearParams();

    // Field definitions from the result columns of SelectSQL, but for a
    // column named IBX_INTERNAL_DBKEY (the row key RDB$DB_KEY under that alias).
    void CreateOwnFieldDefs();

protected:
    void CheckActive() const override;
    void DoAfterOpen() override;
    void DoAfterClose() override;
    void DoOnNewRecord() override;
    void DoBeforePost() override;
    void DoAfterPost() override;
    void DoBeforeDelete() override;
    void InternalPost() override;
    // Only checks the state and the insert statement: the record stays in memory.
    void InternalAddRecord(bool append) override;
    void InternalDelete() override;
    virtual void InternalRowRefresh();
    // Fills the statement's parameters from `record` (the active record), the parameter objects or NULL.
    virtual void SetParams(TIBSQL &statement, const TRecordStore::TRecord *record);

private:
    enum class TRole { Select, Insert, Modify, Delete, Refresh };

    TIBSQL &Statement(TRole role);
    TIBTransaction *RoleTransaction(TRole role) const;
    void SetText(TRole role, const QString &sql);
    QString Text(TRole role) const;
    bool HasText(TRole role) const;
    void FreeHandles();
    // Starts `transaction` when it is not active; answers whether it did.
    bool BeginTransaction(TIBTransaction *transaction);
    void EndTransaction(TIBTransaction *transaction, bool success, bool selfStarted);
    void CheckParams(TIBSQL &statement, TIBMemTableParamMode mode);
    void CheckEditState() const;
    void CopyRow(const TIBSQL &statement);
    TIBMemTableParam *FindParam(const QString &name) const;
    void LoadRows();

    bool FForcedRefresh = false;
    TAutoCommit FAutoCommit = TAutoCommit::acCommitSelfStarted;
    bool FParamCheck = true;
    bool FHandleRoleError = false;
    bool FSelfUpdating = false;
    bool FCheckAffectedRows = true;
    bool FDeleteOnlyInMemory = false;
    bool FEditOnlyInMemory = false;
    // The next open loads no rows (OpenOnly).
    bool FDisableInternalRefresh = false;
    QString FKeyFields;
    TIBMemTableParamModes FSQLParamMode;
    bool FSQLParamCheckAllModes = false;
    bool FSQLParamCheckMissing = false;
    TIBSQL *FStatements[5] = {};
    std::vector<std::unique_ptr<TIBMemTableParam>> FSQLParams;
    QPointer<TIBDatabase> FDatabase;
    QPointer<TIBTransaction> FTransaction;
    QPointer<TIBTransaction> FEditTransaction;
};

} // namespace tp
