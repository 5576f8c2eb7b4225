#include "platform/db/IBAttachWait.h"

#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBServerProperties.h"
#include "platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/EmbeddedDatabase.h"
#include "support/Server.h"
#include "support/SignalState.h"
#include "support/SilentServer.h"
#include "support/TcpProxy.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include <csignal>

using namespace tp;

namespace {

QStringList Sysdba(const QString &password)
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password};
}

// Attachments to the database of other connections than this one.
int OtherAttachments(TIBDatabase &db)
{
    return suitedb::SelectValue(db, QStringLiteral("select count(*) from mon$attachments where mon$attachment_id "
                                                   "<> current_connection and mon$remote_protocol is not null"))
        .AsInteger();
}

} // namespace

// The process's first attach goes through a relay that holds the server's
// answer until the test has signalled; then the relay lets it through.
TP_CHILD_ENTRY(SlowFirstAttach)
{
    const QString server = arguments.value(0);
    const QString file = arguments.value(1);
    const QStringList login = Sysdba(arguments.value(2));
    tptest::TcpProxy relay(server);
    relay.Hold();
    std::thread held([&relay] {
        const QDeadlineTimer deadline(30000);
        while (relay.Clients() == 0 && !deadline.hasExpired())
            QThread::msleep(5);
        tptest::Tell("held");
    });
    TIBDatabase first;
    first.SetDatabaseName(relay.Address() + QLatin1Char(':') + file);
    first.SetParams(login);
    try {
        first.Open();
        tptest::Tell("attached");
    } catch (const EAbort &) {
        tptest::Tell("given up");
    }
    held.join();
    if (!TerminationRequested())
        return 2;
    ForgetTerminationRequest();
    relay.Release();
    TIBDatabase again;
    again.SetDatabaseName(server + QLatin1Char(':') + file);
    again.SetParams(login);
    again.Open();
    tptest::Tell("attached again");
    // The attach let go of gets its answer now, and lets its connection go:
    // first its relayed connection ends, then the server forgets it.
    const QDeadlineTimer deadline(30000);
    while (relay.Connected() > 0 && !deadline.hasExpired())
        QThread::msleep(20);
    while (OtherAttachments(again) > 0 && !deadline.hasExpired())
        QThread::msleep(20);
    tptest::Tell(OtherAttachments(again) == 0 ? "released" : "kept");
    return 0;
}

TEST(IBAttachWait, ASignalDuringTheFirstAttachGivesItUpAndLeavesTheClientLibraryUsable)
{
    const QString server = tptest::ServerAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    tptest::TempDir dir;
    const QString file = dir.File(QStringLiteral("first.fdb"));
    {
        TIBDatabase db;
        db.SetDatabaseName(server + QLatin1Char(':') + file);
        db.SetParams(Sysdba(tptest::SysdbaPassword()));
        db.CreateDatabase();
    }
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("SlowFirstAttach"), {server, file, tptest::SysdbaPassword()}));
    ASSERT_TRUE(child.Says("held"));
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.Says("given up")) << child.Output().constData();
    EXPECT_TRUE(child.Says("attached again")) << child.Output().constData();
    EXPECT_TRUE(child.Says("released")) << child.Output().constData();
    EXPECT_EQ(child.Ended(), 0);
}

namespace {

// An attach of a thread of its own is let go of: the thread gets on at once,
// and the program ends while the attach still waits for its answer.
int LetAnAttachGo()
{
    // It outlasts the program: the attach let go of still waits for an answer when the program ends.
    const auto *silent = new tptest::SilentServer;
    const auto canceller = std::make_shared<TIBAttachCanceller>();
    bool gaveUp = false;
    std::thread attaching([&] {
        const TIBAttachWait wait(canceller);
        try {
            TIBDatabase db;
            db.SetDatabaseName(silent->Address() + QStringLiteral(":/nowhere/x.fdb"));
            db.Open();
        } catch (const EAbort &) {
            gaveUp = true;
        }
    });
    if (!silent->WaitForClients())
        return 2;
    QElapsedTimer clock;
    clock.start();
    canceller->Cancel();
    attaching.join();
    if (!gaveUp || clock.elapsed() > 3000)
        return 3;
    tptest::Tell("let go");
    return 0;
}

} // namespace

TP_CHILD_ENTRY(LetGoAtExit)
{
    return LetAnAttachGo();
}

TEST(IBAttachWait, AnAttachLetGoOfNeitherHoldsItsThreadNorTheProgramsEnd)
{
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("LetGoAtExit")));
    EXPECT_TRUE(child.Says("let go"));
    EXPECT_EQ(child.Ended(), 0);
}

// A program with exit work of its own (an exit handler, a static object's
// destructor, a buffered file) lets an attach go and ends while the attach
// still waits for its answer.
TP_CHILD_ENTRY(ExitWorkWhileLetGo)
{
    static std::ofstream file(arguments.value(0).toStdString());
    file << "twenty-eight bytes, buffered";
    std::atexit([] { tptest::Tell("exit handler"); });
    struct TSaysGoodbye {
        ~TSaysGoodbye() { tptest::Tell("static destructor"); }
    };
    static const TSaysGoodbye goodbye;
    return LetAnAttachGo();
}

TEST(IBAttachWait, AProgramEndingWhileAnAttachItLetGoOfRunsDoesItsOwnExitWorkAndEndsAtOnce)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("buffered.txt"));
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("ExitWorkWhileLetGo"), {path}));
    ASSERT_TRUE(child.Says("let go"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(child.Ended(), 0);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(child.Says("exit handler")) << child.Output().constData();
    EXPECT_TRUE(child.Says("static destructor")) << child.Output().constData();
    EXPECT_EQ(QFileInfo(path).size(), 28);
}

// The client library's handlers for the signals never run: every thread it
// starts holds them back, those of the embedded engine included.
TEST(IBAttachWait, TheClientLibrarysThreadsHoldTheTerminationSignalsBack)
{
    tptest::EmbeddedDatabase made;
    made.Db().Open();
    made.Exec(QStringLiteral("create table T (A integer)"));
    TIBServerProperties local;
    local.SetParams(Sysdba(QStringLiteral("masterkey")));
    local.Attach();
    const QList<QByteArray> threads = tptest::ThreadStatuses();
    EXPECT_GE(threads.size(), 3);
    for (const QByteArray &status : threads)
        EXPECT_EQ(tptest::SignalMask(status, "SigBlk:") & tptest::TerminationBits(), tptest::TerminationBits())
            << status.constData();
}
