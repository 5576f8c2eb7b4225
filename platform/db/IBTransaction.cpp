#include "platform/db/IBTransaction.h"

#include "platform/db/IBDatabase.h"
#include "platform/db/IBApi.h"
#include "platform/db/IBError.h"
#include "platform/db/IBParamBlock.h"

namespace tp {

TIBTransaction::TIBTransaction(QObject *owner) : TComponent(owner) {}

TIBTransaction::~TIBTransaction()
{
    try {
        EndByDefaultAction();
    } catch (const Exception &e) {
        // Nothing can be raised from here; the engine rolls back what is left on detach.
        qWarning("TIBTransaction: ending on destruction failed: %s", e.what());
    }
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase *database)
{
    if (database == FDefaultDatabase)
        return;
    if (InTransaction())
        IBClientError(TIBClientError::TransactionActive);
    if (FDefaultDatabase)
        disconnect(FDefaultDatabase, nullptr, this, nullptr);
    FDefaultDatabase = database;
    if (database)
        connect(database, &TIBDatabase::BeforeDisconnect, this, &TIBTransaction::EndByDefaultAction);
}

void TIBTransaction::StartTransaction()
{
    if (!FDefaultDatabase)
        IBClientError(TIBClientError::DatabaseNotAssigned);
    if (!FDefaultDatabase->Connected())
        IBClientError(TIBClientError::DatabaseClosed);
    if (InTransaction())
        IBClientError(TIBClientError::TransactionActive);
    const QByteArray tpb = IBParamBlock::TransactionParams(FParams);
    TIBStatus status;
    TIBHandle handle;
    isc_start_transaction(status, Raw(handle), 1, Raw(FDefaultDatabase->Handle()),
                          static_cast<unsigned short>(tpb.size()), tpb.constData());
    status.Check("start transaction");
    FHandle = handle;
}

void TIBTransaction::Commit()
{
    EndTransaction(TTransactionAction::TACommit);
}

void TIBTransaction::Rollback()
{
    EndTransaction(TTransactionAction::TARollback);
}

void TIBTransaction::CommitRetaining()
{
    EndTransaction(TTransactionAction::TACommitRetaining);
}

void TIBTransaction::RollbackRetaining()
{
    EndTransaction(TTransactionAction::TARollbackRetaining);
}

void TIBTransaction::CheckInTransaction() const
{
    if (!InTransaction())
        IBClientError(TIBClientError::TransactionNotActive);
}

void TIBTransaction::EndTransaction(TTransactionAction action)
{
    CheckInTransaction();
    TIBStatus status;
    switch (action) {
    case TTransactionAction::TACommitRetaining:
        isc_commit_retaining(status, Raw(FHandle));
        status.Check("commit retaining");
        break;
    case TTransactionAction::TARollbackRetaining:
        isc_rollback_retaining(status, Raw(FHandle));
        status.Check("rollback retaining");
        break;
    case TTransactionAction::TACommit:
        emit BeforeEnd();
        isc_commit_transaction(status, Raw(FHandle));
        status.Check("commit");
        break;
    case TTransactionAction::TARollback:
        emit BeforeEnd();
        isc_rollback_transaction(status, Raw(FHandle));
        status.Check("rollback");
        break;
    }
}

void TIBTransaction::EndByDefaultAction()
{
    if (!InTransaction())
        return;
    const bool commit = FDefaultAction == TTransactionAction::TACommit
                        || FDefaultAction == TTransactionAction::TACommitRetaining;
    EndTransaction(commit ? TTransactionAction::TACommit : TTransactionAction::TARollback);
}

} // namespace tp
