#include "tallyport/framework/login/ConnectThread.h"

#include "tallyport/platform/db/IBAttachWait.h"
#include "tallyport/platform/db/IBDatabase.h"

#include <utility>

namespace tp {

namespace {

TConnectThread::TConnectStep &ConnectStep()
{
    static TConnectThread::TConnectStep step;
    return step;
}

} // namespace

TConnectThread::TConnectThread(std::unique_ptr<TIBDatabase> connection, const QString &databaseName)
    : FConnection(std::move(connection)), FDatabaseName(databaseName),
      FCanceller(std::make_shared<TIBAttachCanceller>()), FStep(ConnectStep())
{
}

TConnectThread::~TConnectThread()
{
    // Deleted once it has ended; this only makes sure no thread outlives its object.
    wait();
    // What the thread left goes with the object once its last write is seen.
    const std::lock_guard lock(FResultLock);
}

std::exception_ptr TConnectThread::FatalException() const
{
    const std::lock_guard lock(FResultLock);
    return FFatalException;
}

TIBDatabase &TConnectThread::Connection() const
{
    const std::lock_guard lock(FResultLock);
    return *FConnection;
}

TConnectThread::TConnectStep TConnectThread::SetConnectStep(TConnectStep step)
{
    return std::exchange(ConnectStep(), std::move(step));
}

void TConnectThread::LetGo()
{
    disconnect();
    FCanceller->Cancel();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!isRunning())
        deleteLater();
}

void TConnectThread::run()
{
    const TIBAttachWait wait(FCanceller);
    std::exception_ptr error;
    try {
        FConnection->SetParams({sLogin, sPass});
        FConnection->SetDatabaseName(FDatabaseName);
        FConnection->SetSQLDialect(3);
        if (FStep)
            FStep(*FConnection);
        else
            FConnection->Open();
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard lock(FResultLock);
    FFatalException = error;
}

} // namespace tp
