#pragma once

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBHandle.h"
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QStringList>

namespace tp {


// How a transaction ends when nobody ends it: when it is freed, or when its
// connection closes, while still active. The retaining actions end it for good there.
enum class TTransactionAction { TARollback, TACommit, TARollbackRetaining, TACommitRetaining };

// A transaction on one connection. Params are lines like "read_committed",
// "rec_version", "nowait", "read" that become the transaction parameter block.
class TIBTransaction : public TComponent {
    Q_OBJECT
public:
    explicit TIBTransaction(QObject *owner = nullptr);
    ~TIBTransaction() override;

    TIBDatabase *DefaultDatabase() const { return FDefaultDatabase; }
    // Raises while active: the connection of a running transaction cannot change.
    void SetDefaultDatabase(TIBDatabase *database);
    QStringList &Params() { return FParams; }
    const QStringList &Params() const { return FParams; }
    void SetParams(const QStringList &lines) { FParams = lines; }
    TTransactionAction DefaultAction() const { return FDefaultAction; }
    void SetDefaultAction(TTransactionAction action) { FDefaultAction = action; }

    bool InTransaction() const { return FHandle.Assigned(); }
    bool Active() const { return InTransaction(); }

    // A lost connection is attached again first; one found gone by the start
    // itself too, once.
    void StartTransaction();
    void Commit();
    void Rollback();
    // Makes the work permanent (or undoes it) and goes on in the same
    // transaction: open cursors stay open, BeforeEnd is not sent.
    void CommitRetaining();
    void RollbackRetaining();

    TIBHandle &Handle() { return FHandle; }

signals:
    // Sent before a commit or rollback ends the transaction: statements close their cursors.
    void BeforeEnd();

private:
    void CheckInTransaction() const;
    void Begin();
    void EndTransaction(TTransactionAction action);
    void EndByDefaultAction();
    // The connection is gone, and the transaction with it: the handle goes.
    void Forget();

    QPointer<TIBDatabase> FDefaultDatabase;
    QStringList FParams;
    TTransactionAction FDefaultAction = TTransactionAction::TACommit;
    TIBHandle FHandle;
};

} // namespace tp
