#include "platform/db/IBSQLMonitor.h"

#include "platform/rtl/ScopeGuard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <vector>

namespace tp {

namespace {

QMutex &MonitorsLock()
{
    static QMutex lock;
    return lock;
}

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

QWaitCondition &HandlerCallEnded()
{
    static QWaitCondition ended;
    return ended;
}

void EndHandlerCall(THandlerCall *call)
{
    if (HandlerCalls().removeOne(call))
        HandlerCallEnded().wakeAll();
}

} // namespace

TIBSQLMonitor::TIBSQLMonitor(QObject *owner) : TComponent(owner) {}

TIBSQLMonitor::~TIBSQLMonitor()
{
    QMutexLocker locker(&MonitorsLock());
    WaitForHandlers();
    FEnabled = false;
    EnabledMonitors().removeAll(this);
    // Calls of this thread still to come (a handler destroys the monitor) are dropped.
    for (THandlerCall *call : HandlerCalls())
        if (call->Monitor == this)
            call->Monitor = nullptr;
}

void TIBSQLMonitor::WaitForHandlers()
{
    const Qt::HANDLE here = QThread::currentThreadId();
    const auto elsewhere = [this, here] {
        for (const THandlerCall *call : HandlerCalls())
            if (call->Monitor == this && call->Thread != here)
                return true;
        return false;
    };
    while (elsewhere())
        HandlerCallEnded().wait(&MonitorsLock());
}

void TIBSQLMonitor::SetEnabled(bool value)
{
    QMutexLocker locker(&MonitorsLock());
    if (value == FEnabled)
        return;
    WaitForHandlers();
    FEnabled = value;
    if (value)
        EnabledMonitors().append(this);
    else
        EnabledMonitors().removeAll(this);
}

void TIBSQLMonitor::SetTraceFlags(TTraceFlags flags)
{
    QMutexLocker locker(&MonitorsLock());
    WaitForHandlers();
    FTraceFlags = flags;
}

void TIBSQLMonitor::SetOnSQL(TSQLEvent handler)
{
    QMutexLocker locker(&MonitorsLock());
    WaitForHandlers();
    // The handler running on this thread (changing its own monitor) runs on from its copy.
    FOnSQL = std::move(handler);
}

void TIBSQLMonitor::Report(TTraceFlag flag, const QString &componentName, const QString &what, const QString &sql)
{
    // Promised under the lock, so that a monitor is not destroyed or changed
    // between the choice of the receivers and their calls.
    std::vector<THandlerCall> calls;
    {
        QMutexLocker locker(&MonitorsLock());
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
        QMutexLocker locker(&MonitorsLock());
        for (THandlerCall &call : calls)
            EndHandlerCall(&call);
    });
    const QString text = QStringLiteral("[Application: %1]\r\n%2: [%3] %4")
                             .arg(QCoreApplication::applicationName(), componentName, what, sql);
    const TDateTime now = TDateTime::FromDateTime(QDateTime::currentDateTime());
    for (THandlerCall &call : calls) {
        TSQLEvent handler;
        {
            QMutexLocker locker(&MonitorsLock());
            // An earlier handler on this thread may have destroyed or changed it.
            if (call.Monitor && call.Monitor->FEnabled && call.Monitor->FTraceFlags.Contains(flag))
                handler = call.Monitor->FOnSQL;
        }
        if (handler)
            handler(text, now);
        QMutexLocker locker(&MonitorsLock());
        EndHandlerCall(&call);
    }
}

} // namespace tp
