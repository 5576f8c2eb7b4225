/*
 * Starts and ends one engine transaction on its default connection. StartTransaction opens the
 * connection and begins, and retries once after a lost-connection error. EndTransaction sends a
 * commit or a rollback, retaining or not. On a lost connection it forgets the handle and tells the
 * database before raising. EndByDefaultAction runs both on destruction and on the connection's
 * BeforeDisconnect signal, and turns the default action into a full commit or rollback.
 */
#include "tallyport/platform/db/IBTransaction.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBApi.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBParamBlock.h"

namespace tp {

TIBTransaction::TIBTransaction(QObject *owner) : TComponent(owner) {}

TIBTransaction::~TIBTransaction()
{
    try {
        // Only Exception is caught; the warning is the only trace of a failure here.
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
    // A running transaction stays on its connection; changing the connection raises.
    if (InTransaction())
        IBClientError(TIBClientError::TransactionActive);
    // Drops the BeforeDisconnect link to the previous connection, so its closing no longer ends
    // this transaction.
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
    // A connection marked lost passes this check and goes on to Open below.
    if (!FDefaultDatabase->Connected() && !FDefaultDatabase->Lost())
        IBClientError(TIBClientError::DatabaseClosed);
    if (InTransaction())
        IBClientError(TIBClientError::TransactionActive);
    FDefaultDatabase->Open();
    try {
        // A second lost-connection failure, raised by the Begin in the catch block, reaches the
        // caller.
        Begin();
    } catch (const EIBConnectionLost &) {
        // Gone while nobody used it: nothing of this transaction was done yet.
        FDefaultDatabase->ConnectionLost();
        FDefaultDatabase->Open();
        Begin();
    }
}

void TIBTransaction::Begin()
{
    const QByteArray tpb = IBParamBlock::TransactionParams(FParams);
    TIBStatus status;
    // The handle is started in a local and stored only after Check succeeds, so a failed start
    // leaves FHandle untouched.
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
    // The operation text is used only in the error that Check raises.
    const char *operation = "";
    switch (action) {
    // The retaining variants keep the transaction going, so BeforeEnd is not emitted and
    // statements keep their cursors.
    case TTransactionAction::TACommitRetaining:
        isc_commit_retaining(status, Raw(FHandle));
        operation = "commit retaining";
        break;
    case TTransactionAction::TARollbackRetaining:
        isc_rollback_retaining(status, Raw(FHandle));
        operation = "rollback retaining";
        break;
    case TTransactionAction::TACommit:
        // BeforeEnd comes before the engine call, so statements let go of their cursors while the
        // handle is still valid.
        emit BeforeEnd();
        isc_commit_transaction(status, Raw(FHandle));
        operation = "commit";
        break;
    case TTransactionAction::TARollback:
        emit BeforeEnd();
        isc_rollback_transaction(status, Raw(FHandle));
        operation = "rollback";
        break;
    }
    // The handle is forgotten before Check raises, so the transaction no longer holds the dead
    // handle, and the database is told the connection is gone.
    if (status.ConnectionLost()) {
        Forget();
        if (FDefaultDatabase)
            FDefaultDatabase->ConnectionLost();
    }
    status.Check(operation);
}

void TIBTransaction::EndByDefaultAction()
{
    if (!InTransaction())
        return;
    // Its connection is being let go of as gone: there is no server to ask.
    if (FDefaultDatabase && FDefaultDatabase->Lost()) {
        emit BeforeEnd();
        Forget();
        return;
    }
    // A retaining default action still becomes a full end. For example, TACommitRetaining commits,
    // and TARollbackRetaining rolls back.
    const bool commit = FDefaultAction == TTransactionAction::TACommit
                        || FDefaultAction == TTransactionAction::TACommitRetaining;
    try {
        // Only a lost connection is caught; any other error reaches the caller, including the
        // destructor.
        EndTransaction(commit ? TTransactionAction::TACommit : TTransactionAction::TARollback);
    } catch (const EIBConnectionLost &e) {
        // Ended with its connection; the closing goes on.
        qWarning("TIBTransaction: %s", e.what());
    }
}

void TIBTransaction::Forget()
{
    // What the client library keeps of it goes; the server ended it with the connection.
    TIBStatus ignored;
    // The status is ignored, and the handle is cleared whatever the call returns.
    isc_rollback_transaction(ignored, Raw(FHandle));
    FHandle.Clear();
}

} // namespace tp
