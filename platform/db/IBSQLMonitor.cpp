#include "platform/db/IBSQLMonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMutex>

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

} // namespace

TIBSQLMonitor::TIBSQLMonitor(QObject *owner) : TComponent(owner) {}

TIBSQLMonitor::~TIBSQLMonitor()
{
    SetEnabled(false);
}

void TIBSQLMonitor::SetEnabled(bool value)
{
    QMutexLocker locker(&MonitorsLock());
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (value)
        EnabledMonitors().append(this);
    else
        EnabledMonitors().removeAll(this);
}

void TIBSQLMonitor::Report(TTraceFlag flag, const QString &componentName, const QString &what, const QString &sql)
{
    QList<TIBSQLMonitor *> receivers;
    {
        QMutexLocker locker(&MonitorsLock());
        for (TIBSQLMonitor *monitor : EnabledMonitors())
            if (monitor->FTraceFlags.Contains(flag) && monitor->FOnSQL)
                receivers.append(monitor);
    }
    if (receivers.isEmpty())
        return;
    const QString text = QStringLiteral("[Application: %1]\r\n%2: [%3] %4")
                             .arg(QCoreApplication::applicationName(), componentName, what, sql);
    const TDateTime now = TDateTime::FromDateTime(QDateTime::currentDateTime());
    for (TIBSQLMonitor *monitor : receivers)
        monitor->FOnSQL(text, now);
}

} // namespace tp
