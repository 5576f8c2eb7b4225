/*
 * Checks that TScopeGuard runs its restore action whenever its scope ends, by normal exit or by
 * exception, unless Dismiss was called first. It also checks that a failing restore is raised only
 * when no other exception is already on its way.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <QStringList>
#include <functional>

#include <gtest/gtest.h>

using namespace tp;

namespace {

// Runs work under a guard that logs "restore"; `dismiss` dismisses it once the work is done.
QStringList RunGuarded(const std::function<void(QStringList &)> &work, bool dismiss)
{
    QStringList log;
    try {
        // The guard is built before the work, so a throw from the work still runs the restore.
        TScopeGuard guard([&log] { log << QStringLiteral("restore"); });
        work(log);
        if (dismiss)
            guard.Dismiss();
        // Logged before "restore" because the guard's destructor runs only as the try block
        // closes.
        log << QStringLiteral("end of scope");
    } catch (const Exception &e) {
        // The message lands after "restore" because unwinding destroys the guard before the
        // handler runs.
        log << e.Message();
    }
    return log;
}

TEST(ScopeGuardTest, RestoresOnEveryExitUnlessDismissed)
{
    auto succeed = [](QStringList &log) { log << QStringLiteral("work"); };
    auto fail = [](QStringList &log) {
        log << QStringLiteral("work");
        throw Exception(QStringLiteral("failed"));
    };
    struct Case {
        const char *what;
        std::function<void(QStringList &)> work;
        bool dismiss;
        QStringList expected;
    };
    const Case cases[] = {
        {"normal exit", succeed, false, {"work", "end of scope", "restore"}},
        {"exception", fail, false, {"work", "restore", "failed"}},
        {"dismissed after success", succeed, true, {"work", "end of scope"}},
        {"failure before dismiss", fail, true, {"work", "restore", "failed"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunGuarded(c.work, c.dismiss), c.expected) << c.what;
}

TEST(ScopeGuardTest, FailingRestoreKeepsTheFirstErrorAndRaisesOnANormalExit)
{
    auto failingRestore = [] { throw Exception(QStringLiteral("restore failed")); };
    QString seen;
    try {
        // During unwinding, a throwing restore is dropped and "work failed" reaches the handler;
        // throwing from a destructor while another exception propagates would terminate the
        // program.
        TScopeGuard guard(failingRestore);
        throw Exception(QStringLiteral("work failed"));
    } catch (const Exception &e) {
        seen = e.Message();
    }
    EXPECT_EQ(seen, QStringLiteral("work failed"));

    seen.clear();
    try {
        // On a normal exit the restore error escapes the destructor, so that destructor must be
        // declared able to throw.
        TScopeGuard guard(failingRestore);
    } catch (const Exception &e) {
        seen = e.Message();
    }
    EXPECT_EQ(seen, QStringLiteral("restore failed"));
}

TEST(ScopeGuardTest, GuardInsideAHandlerRestoresNormally)
{
    // Already inside a catch block no exception is on its way: a failing restore is raised.
    QString seen;
    try {
        throw Exception(QStringLiteral("outer"));
    } catch (const Exception &) {
        try {
            TScopeGuard guard([] { throw Exception(QStringLiteral("restore failed")); });
        } catch (const Exception &e) {
            seen = e.Message();
        }
    }
    EXPECT_EQ(seen, QStringLiteral("restore failed"));
}

} // namespace
