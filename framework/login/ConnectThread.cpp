#include "framework/login/ConnectThread.h"

#include "core/MVRSACrypt.h"
#include "core/Session.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/ScopeGuard.h"

#include <QCoreApplication>
#include <utility>

namespace tp {

namespace {

TConnectThread::TConnectStep &ConnectStep()
{
    static TConnectThread::TConnectStep step;
    return step;
}

} // namespace

TConnectThread::TConnectThread(TIBDatabase *database, QObject *parent) : QThread(parent), FDatabase(database) {}

TConnectThread::~TConnectThread()
{
    // The owner waits for the run first (serving its calls); this only makes
    // sure no thread outlives its object.
    wait();
}

TConnectThread::TConnectStep TConnectThread::SetConnectStep(TConnectStep step)
{
    return std::exchange(ConnectStep(), std::move(step));
}

void TConnectThread::run()
{
    try {
        Connect();
    } catch (...) {
        FFatalException = std::current_exception();
    }
}

void TConnectThread::Connect()
{
    Session().HiddenPasswordPart = ReadHiddenPasswordPart();
    FDatabase->Params().clear();
    FDatabase->Params() << sLogin << sPass;
    FDatabase->SetDatabaseName(Session().DatabasePath);
    Event = std::exchange(FDatabase->AfterConnect, nullptr);
    const TScopeGuard restore([this] {
        if (Event)
            FDatabase->AfterConnect = Event;
    });
    FDatabase->SetSQLDialect(3);
    if (ConnectStep())
        ConnectStep()(*FDatabase);
    else
        FDatabase->Open();
    if (Event)
        CallAfterConnect();
}

void TConnectThread::CallAfterConnect()
{
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, &error] {
            try {
                Event(FDatabase);
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

} // namespace tp
