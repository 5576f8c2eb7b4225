#include "tallyport/platform/db/IBSQLMonitor.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace tp;

namespace {

void ReportExecute(const QString &sql)
{
    TIBSQLMonitor::Report(TTraceFlag::tfQExecute, QStringLiteral("Worker"), QStringLiteral("Execute"), sql);
}

} // namespace

// A handler runs on a worker thread (a query's fetch) and takes its time:
// destroying or changing its monitor meanwhile returns only once it has ended,
// and it sees its monitor as it was.
TEST(IBSQLMonitorThreads, DestroyingOrChangingAMonitorWaitsForTheHandlerOfAnotherThread)
{
    const struct {
        const char *what;
        std::function<void(std::unique_ptr<TIBSQLMonitor> &)> change;
    } changes[] = {
        {"destroying", [](std::unique_ptr<TIBSQLMonitor> &monitor) { monitor.reset(); }},
        {"disabling", [](std::unique_ptr<TIBSQLMonitor> &monitor) { monitor->SetEnabled(false); }},
        {"another handler", [](std::unique_ptr<TIBSQLMonitor> &monitor) { monitor->SetOnSQL({}); }},
        {"other flags", [](std::unique_ptr<TIBSQLMonitor> &monitor) { monitor->SetTraceFlags(TTraceFlag::tfQPrepare); }},
    };
    for (const auto &c : changes) {
        auto monitor = std::make_unique<TIBSQLMonitor>();
        std::atomic<bool> entered{false};
        std::atomic<bool> finished{false};
        bool enabledThroughout = true;
        TIBSQLMonitor *const seen = monitor.get();
        monitor->SetOnSQL([&](const QString &, TDateTime) {
            entered = true;
            QThread::msleep(300);
            enabledThroughout = seen->Enabled() && seen->TraceFlags().Contains(TTraceFlag::tfQExecute);
            finished = true;
        });
        monitor->SetEnabled(true);
        std::thread worker([] { ReportExecute(QStringLiteral("select 1 from RDB$DATABASE")); });
        while (!entered)
            QThread::msleep(1);
        c.change(monitor);
        EXPECT_TRUE(finished) << c.what;
        worker.join();
        EXPECT_TRUE(enabledThroughout) << c.what;
    }
}

// Handlers on the reporting thread destroy or change monitors, their own
// among them: nothing waits for itself, and a monitor destroyed before its
// turn gets no call.
TEST(IBSQLMonitorThreads, AHandlerDestroysOrChangesMonitorsOnItsOwnThread)
{
    QStringList calls;
    auto *first = new TIBSQLMonitor;
    auto *second = new TIBSQLMonitor;
    auto *third = new TIBSQLMonitor;
    first->SetOnSQL([&](const QString &, TDateTime) {
        calls << QStringLiteral("first");
        delete second;
        first->SetOnSQL([&](const QString &, TDateTime) { calls << QStringLiteral("first again"); });
    });
    second->SetOnSQL([&](const QString &, TDateTime) { calls << QStringLiteral("second"); });
    third->SetOnSQL([&](const QString &, TDateTime) {
        calls << QStringLiteral("third");
        delete third;
    });
    for (TIBSQLMonitor *monitor : {first, second, third})
        monitor->SetEnabled(true);
    ReportExecute(QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    calls.clear();
    ReportExecute(QStringLiteral("select 2 from RDB$DATABASE"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("first again")});
    delete first;
}
