#include "tallyport/platform/db/IBSQLMonitor.h"

#include "tallyport/platform/rtl/ScopeGuard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tp {

namespace {

// The standard library's lock and condition rather than Qt's: a wait on Qt's
// condition releases the lock where the thread checker cannot see it.
std::mutex &MonitorsLock()
{
    static std::mutex lock;
    return lock;
}

using TMonitorsLocker = std::unique_lock<std::mutex>;

QList<TIBSQLMonitor *> &EnabledMonitors()
{
    static QList<TIBSQLMonitor *> monitors;
    return monitors;
}

// A handler call that a report has promised and not yet finished. The monitor
// is null once a handler on the same thread destroyed it.
struct THandlerCall {
    TIBSQLMonitor *Monitor;
    Qt::HANDLE Thread;
};

// Under the lock.
QList<THandlerCall *> &HandlerCalls()
{
    static QList<THandlerCall *> calls;
    return calls;
}

std::condition_variable &HandlerCallEnded()
{
    static std::condition_variable ended;
    return ended;
}

void EndHandlerCall(THandlerCall *call)
{
    if (HandlerCalls().removeOne(call))
        HandlerCallEnded().notify_all();
}

// With the monitors' lock held: waits until no other thread runs or is about
// to run the monitor's handler.
void WaitForHandlers(const TIBSQLMonitor *monitor, TMonitorsLocker &locker)
{
    const Qt::HANDLE here = QThread::currentThreadId();
    HandlerCallEnded().wait(locker, [monitor, here] {
        for (const THandlerCall *call : HandlerCalls())
            if (call->Monitor == monitor && call->Thread != here)
                return false;
        return true;
    });
}

} // namespace

TIBSQLMonitor::TIBSQLMonitor(QObject *owner) : TComponent(owner) {}

TIBSQLMonitor::~TIBSQLMonitor()
{
    TMonitorsLocker locker(MonitorsLock());
    WaitForHandlers(this, locker);
    FEnabled = false;
    EnabledMonitors().removeAll(this);
    // Calls of this thread still to come (a handler destroys the monitor) are dropped.
    for (THandlerCall *call : HandlerCalls())
        if (call->Monitor == this)
            call->Monitor = nullptr;
}

void TIBSQLMonitor::SetEnabled(bool value)
{
    TMonitorsLocker locker(MonitorsLock());
    if (value == FEnabled)
        return;
    WaitForHandlers(this, locker);
    FEnabled = value;
    if (value)
        EnabledMonitors().append(this);
    else
        EnabledMonitors().removeAll(this);
}

void TIBSQLMonitor::SetTraceFlags(TTraceFlags flags)
{
    TMonitorsLocker locker(MonitorsLock());
    WaitForHandlers(this, locker);
    FTraceFlags = flags;
}

void TIBSQLMonitor::SetOnSQL(TSQLEvent handler)
{
    TMonitorsLocker locker(MonitorsLock());
    WaitForHandlers(this, locker);
    // The handler running on this thread (changing its own monitor) runs on from its copy.
    FOnSQL = std::move(handler);
}

void TIBSQLMonitor::Report(TTraceFlag flag, const QString &componentName, const QString &what, const QString &sql)
{
    // Promised under the lock, so that a monitor is not destroyed or changed
    // between the choice of the receivers and their calls.
    std::vector<THandlerCall> calls;
    {
        TMonitorsLocker locker(MonitorsLock());
        calls.reserve(static_cast<std::size_t>(EnabledMonitors().size()));
        for (TIBSQLMonitor *monitor : EnabledMonitors())
            if (monitor->FTraceFlags.Contains(flag) && monitor->FOnSQL)
                calls.push_back({monitor, QThread::currentThreadId()});
        for (THandlerCall &call : calls)
            HandlerCalls().append(&call);
    }
    if (calls.empty())
        return;
    // A handler that raises leaves no promise behind.
    const TScopeGuard ended([&calls] {
        TMonitorsLocker locker(MonitorsLock());
        for (THandlerCall &call : calls)
            EndHandlerCall(&call);
    });
    const QString text = QStringLiteral("[Application: %1]\r\n%2: [%3] %4")
                             .arg(QCoreApplication::applicationName(), componentName, what, sql);
    const TDateTime now = TDateTime::FromDateTime(QDateTime::currentDateTime());
    for (THandlerCall &call : calls) {
        TSQLEvent handler;
        {
            TMonitorsLocker locker(MonitorsLock());
            // An earlier handler on this thread may have destroyed or changed it.
            if (call.Monitor && call.Monitor->FEnabled && call.Monitor->FTraceFlags.Contains(flag))
                handler = call.Monitor->FOnSQL;
        }
        if (handler)
            handler(text, now);
        TMonitorsLocker locker(MonitorsLock());
        EndHandlerCall(&call);
    }
}

} // namespace tp
