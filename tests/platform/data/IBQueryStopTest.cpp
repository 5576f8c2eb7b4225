#include "ItemsDatabase.h"

#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "support/ChildProcess.h"
#include "support/ErrorOf.h"
#include "support/Server.h"
#include "support/TcpProxy.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tp;
using tptest::ErrorOf;

namespace {

const QString Stopped = QStringLiteral("The transaction ended before every row was fetched");

// Busy on the server for 20 s or more before the first row: the plain one
// works towards its first row while the client fetches it, the sorted one
// reads both rows while the client library waits for the answer to the
// execute it sent along with the first fetch.
const QString Plain = QStringLiteral("select ID from SLOW(2, 30000)");
const QString Sorted = QStringLiteral("select ID from SLOW(2, 10000) order by ID desc");

// A database made for the test: a file the embedded engine opens, or the same
// kind of file on the loopback server. It has SLOW and the table NOTES (N).
class StopDatabase {
public:
    explicit StopDatabase(const QString &server)
    {
        const QString file = Dir.File(QStringLiteral("stop.fdb"));
        Db.SetDatabaseName(server.isEmpty() ? file : server + QLatin1Char(':') + file);
        Db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
        Db.CreateDatabase();
        Db.Params() << QStringLiteral("lc_ctype=UTF8");
        Db.SetDefaultTransaction(&Tr);
        Tr.SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        Db.Open();
        suitedb::Run(Db, tptest::SlowProcedure());
        suitedb::Run(Db, QStringLiteral("create table NOTES (N integer)"));
    }

    // Adds the note `n` in `transaction`, uncommitted.
    void Note(TIBTransaction &transaction, int n)
    {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TIBSQL insert;
        insert.SetDatabase(&Db);
        insert.SetTransaction(&transaction);
        insert.SetSQL(QStringLiteral("insert into NOTES values (%1)").arg(n));
        insert.ExecQuery();
    }

    // The committed notes, in order.
    QString Notes()
    {
        return suitedb::SelectValue(Db, QStringLiteral("select list(N, ',') from (select N from NOTES order by N)"))
            .AsString();
    }

    tptest::TempDir Dir;
    TIBDatabase Db;
    TIBTransaction Tr;
};

QList<int> Ids(TIBQuery &q)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("ID"))->AsInteger();
    return ids;
}

// The query's statement is at work on the server (the plain or the sorted
// one) when the user gives up, the query's transaction is committed, its
// connection closed or the query destroyed: the wait ends within a moment, the
// statement stops on the server (the connection's next statement runs at once,
// where it would queue behind it), and nothing else of the connection is lost:
// neither the work done before in the query's own transaction, nor that of
// another transaction.
void CheckStops(StopDatabase &d, const QStringList &statements, qint64 within)
{
    TIBTransaction other;
    other.SetDefaultDatabase(&d.Db);
    auto q = std::make_unique<TIBQuery>();
    const struct {
        const char *what;
        std::function<void()> stop;
        QString error;
    } stops[] = {
        {"giving up", [] { throw EAbort(QStringLiteral("Konvertálás megszakítva!")); },
         QStringLiteral("Konvertálás megszakítva!")},
        {"commit", [&d] { d.Tr.Commit(); }, Stopped},
        {"closing the connection", [&d] { d.Db.Close(); }, Stopped},
        // OpenWaiting returns without touching it.
        {"destroying the query", [&q] { q.reset(); }, QString()},
    };
    int note = 0;
    for (const QString &sql : statements) {
        for (const auto &s : stops) {
            const std::string name = sql.toStdString() + ", " + s.what;
            if (!q)
                q = std::make_unique<TIBQuery>();
            q->SetDatabase(&d.Db);
            // Work of the query's own transaction, and of another one.
            const int own = ++note;
            const int others = 100 + own;
            d.Note(d.Tr, own);
            d.Note(other, others);
            q->SetSQL(sql);
            const QPointer<TIBQuery> fetching = q.get();
            QElapsedTimer running;
            QElapsedTimer stopping;
            const QString error = ErrorOf([&] {
                fetching->OpenWaiting([&] {
                    if (!running.isValid()) {
                        running.start();
                    } else if (running.elapsed() >= 300 && !stopping.isValid()) {
                        stopping.start();
                        s.stop();
                    }
                });
            });
            EXPECT_EQ(error, s.error) << name;
            EXPECT_LT(stopping.elapsed(), within) << name;
            EXPECT_TRUE(!fetching || !fetching->Active()) << name;
            if (!q)
                q = std::make_unique<TIBQuery>();
            q->SetDatabase(&d.Db);
            // The connection's next statement runs at once.
            QElapsedTimer next;
            next.start();
            q->SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
            q->OpenWaiting([] {});
            EXPECT_LT(next.elapsed(), 3000) << name;
            EXPECT_EQ(Ids(*q), (QList<int>{1, 2})) << name;
            q->Close();
            // Both transactions' work is there: kept by the commit and the
            // close, and still open to commit after the other stops.
            if (d.Tr.InTransaction())
                d.Tr.Commit();
            if (other.InTransaction())
                other.Commit();
            const QStringList notes = d.Notes().split(QLatin1Char(','));
            EXPECT_TRUE(notes.contains(QString::number(own))) << name << ": " << d.Notes().toStdString();
            EXPECT_TRUE(notes.contains(QString::number(others))) << name << ": " << d.Notes().toStdString();
        }
    }
}

} // namespace

TEST(IBQueryStop, AStopEndsTheWaitAtOnceAndKeepsTheWorkOfTheConnectionEmbedded)
{
    StopDatabase d{QString()};
    CheckStops(d, {Plain, Sorted}, 3000);
}

TEST(IBQueryStop, AStopEndsTheWaitAtOnceAndKeepsTheWorkOfTheConnectionOverAServer)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    StopDatabase d(tptest::ServerAddress());
    CheckStops(d, {Plain, Sorted}, 3000);
}

// A user who may not delete from MON$STATEMENTS cannot have the sorted
// statement cancelled through another connection: the stop waits for the
// statement's end, and then everything goes on as after any stop.
TEST(IBQueryStop, WithoutTheRightToCancelThroughAnotherConnectionAStopWaitsForTheStatementsEnd)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    StopDatabase d(tptest::ServerAddress());
    // A user of the test server's own, of this test only.
    const QString user = QStringLiteral("TPSTOP%1").arg(QCoreApplication::applicationPid());
    suitedb::Run(d.Db, QStringLiteral("create user %1 password 'plain1'").arg(user));
    const TScopeGuard dropped([&] {
        d.Db.Close();
        d.Db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + tptest::SysdbaPassword()});
        d.Db.Open();
        suitedb::Run(d.Db, QStringLiteral("drop user %1").arg(user));
    });
    suitedb::Run(d.Db, QStringLiteral("grant execute on procedure SLOW to %1").arg(user));
    suitedb::Run(d.Db, QStringLiteral("grant all on NOTES to %1").arg(user));
    d.Db.Close();
    d.Db.SetParams({QStringLiteral("user_name=") + user, QStringLiteral("password=plain1"),
                    QStringLiteral("lc_ctype=UTF8")});
    d.Db.Open();
    CheckStops(d, {QStringLiteral("select ID from SLOW(2, 1000) order by ID desc")}, 10000);
}

// A program on the library gets a termination signal while its query's sorted
// statement is at work on a server: the query gives up as the export run does
// (its waiting handler raises), and the program is free to end within a
// moment, although its connection to cancel the statement through is made
// after the signal.
TP_CHILD_ENTRY(SortedFetchUntilTermination)
{
    TIBDatabase db;
    TIBTransaction tr;
    db.SetDatabaseName(arguments.value(0));
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + arguments.value(1)});
    db.SetDefaultTransaction(&tr);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetSQL(Sorted);
    QElapsedTimer stopping;
    bool told = false;
    const QString error = ErrorOf([&] {
        q.OpenWaiting([&] {
            if (!stopping.isValid() && TerminationRequested()) {
                stopping.start();
                throw EAbort(QStringLiteral("Konvertálás megszakítva!"));
            }
            if (!std::exchange(told, true))
                tptest::Tell("fetching");
        });
    });
    if (error != QStringLiteral("Konvertálás megszakítva!"))
        return 2;
    tptest::Tell(stopping.elapsed() < 3000 ? "stopped" : "stopped late");
    return 0;
}

TEST(IBQueryStop, ATerminationSignalStopsASortedStatementOnAServerAtOnce)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const StopDatabase d(tptest::ServerAddress());
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("SortedFetchUntilTermination"),
                                                      {d.Db.DatabaseName(), tptest::SysdbaPassword()}));
    ASSERT_TRUE(child.Says("fetching")) << child.Output().constData();
    // Well into the statement's work on the server.
    QThread::msleep(300);
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.Says("stopped")) << child.Output().constData();
    EXPECT_EQ(child.Ended(), 0);
}

namespace {

// The ways the cancel's connection can find no answer: the name service stops
// answering (a name server that takes the question and never answers, a hosts
// file that never comes) once the query's connection is made, or the server
// takes the new connection, answers its first packet and hangs; in the last,
// a termination signal may come in while the connection waits.
enum class TStall { NameServer, HostsFile, Server, ServerAndSignal };

// The server's name, which the child's own hosts file gives until it stalls.
const QString ServerName = QStringLiteral("tallyport-server");

// A sorted statement of three seconds before its first row.
const QString ThreeSeconds = QStringLiteral("select ID from SLOW(2, 1500) order by ID desc");

// What the stop wrote last as a warning.
QString LastWarning;

} // namespace

// A program's query runs the sorted statement on the server at `arguments`
// 0 ("host/port") in the file 1, logged in as SYSDBA with the password 2;
// the stall 3 comes once the statement is at work, and the user gives up
// 300 ms into it. Says how long the stop took, and whether that was within
// the cancel's bound and a moment.
TP_CHILD_ENTRY(StopWhileTheCancelsConnectStalls)
{
    const QString server = arguments.value(0);
    const auto stall = static_cast<TStall>(arguments.value(3).toInt());
    std::optional<tptest::TcpProxy> relay;
    QString database = ServerName + u'/' + server.section(u'/', 1) + u':' + arguments.value(1);
    if (stall == TStall::Server || stall == TStall::ServerAndSignal) {
        relay.emplace(server);
        database = relay->Address() + u':' + arguments.value(1);
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) { LastWarning = message; });
    TIBDatabase db;
    TIBTransaction tr;
    db.SetDatabaseName(database);
    db.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + arguments.value(2)});
    db.SetDefaultTransaction(&tr);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetSQL(ThreeSeconds);
    std::thread watching;
    const auto stalled = [&] {
        switch (stall) {
        case TStall::NameServer:
            // The name is no longer in the hosts file: the name server is asked.
            return ::mount("/dev/null", "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
        case TStall::HostsFile:
            return ::mount(QFile::encodeName(arguments.value(4)).constData(), "/etc/hosts", nullptr, MS_BIND, nullptr)
                   == 0;
        case TStall::ServerAndSignal:
            watching = std::thread([&relay] {
                const QDeadlineTimer deadline(30000);
                while (relay->Clients() < 2 && !deadline.hasExpired())
                    QThread::msleep(5);
                if (relay->Clients() >= 2)
                    tptest::Tell("connecting again");
            });
            [[fallthrough]];
        case TStall::Server:
            relay->StallNew();
            return true;
        }
        return false;
    };
    QElapsedTimer running;
    QElapsedTimer stopping;
    const QString error = ErrorOf([&] {
        q.OpenWaiting([&] {
            if (!running.isValid()) {
                running.start();
                if (!stalled())
                    throw Exception(QStringLiteral("no stall"));
            } else if (running.elapsed() >= 300 && !stopping.isValid()) {
                stopping.start();
                throw EAbort(QStringLiteral("Konvertálás megszakítva!"));
            }
        });
    });
    const qint64 took = stopping.elapsed();
    if (watching.joinable())
        watching.join();
    if (error != QStringLiteral("Konvertálás megszakítva!")) {
        tptest::Tell(qPrintable(error));
        return 2;
    }
    tptest::Tell(qPrintable(QStringLiteral("the stop took %1 ms").arg(took)));
    if (LastWarning.contains(QStringLiteral("(%1 másodperc)").arg(TIBDatabase::CancelConnectTimeout)))
        tptest::Tell("the warning names the bound");
    tptest::Tell(took < TIBDatabase::CancelConnectTimeout * 1000 + 1500 ? "stopped" : "stopped late");
    return 0;
}

namespace {

// A name server on an address of 127.0.0.0/8 of its own that takes every
// question and never answers; -1 where this process may not listen on the
// name servers' port (only root may).
int SilentNameServer(QString &address)
{
    const int server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    // Another test run on the computer has another.
    at.sin_addr.s_addr = htonl(0x7f350000U | QRandomGenerator::global()->bounded(1U, 0xffffU));
    if (::bind(server, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
        ::close(server);
        return -1;
    }
    char text[INET_ADDRSTRLEN];
    address = QString::fromLatin1(::inet_ntop(AF_INET, &at.sin_addr, text, sizeof text));
    return server;
}

} // namespace

// However the cancel's connection stalls, the stop returns within the
// cancel's bound and a moment; where only the name service stalls, the cancel
// goes to the address the query's connection uses and acts at once. A
// termination signal while the connection waits gives it up, and the program
// ends.
TEST(IBQueryStop, AStopReturnsWithinTheCancelsBoundWhateverStallsTheCancelsConnection)
{
    if (tptest::ServerAddress().isEmpty())
        GTEST_SKIP() << "TP_FB_SERVER is not set: no loopback Firebird server";
    const StopDatabase d(tptest::ServerAddress());
    const QString file = d.Db.DatabaseName().section(u':', 1);
    const struct {
        const char *what;
        TStall stall;
        qint64 within;
    } cases[] = {
        {"a name server that stops answering", TStall::NameServer, 1000},
        {"a hosts file that never comes", TStall::HostsFile, 1000},
        {"a server that answers the connect and hangs", TStall::Server, 0},
        {"a termination signal while the server hangs", TStall::ServerAndSignal, 0},
    };
    // The rows this computer cannot run; the others run all the same.
    QStringList notRun;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tptest::TempDir dir;
        const QStringList command = tptest::ChildCommand(
            QStringLiteral("StopWhileTheCancelsConnectStalls"),
            {tptest::ServerAddress(), file, tptest::SysdbaPassword(), QString::number(static_cast<int>(c.stall)),
             dir.File(QStringLiteral("never"))});
        std::optional<tptest::RunningProgram> child;
        int nameServer = -1;
        const TScopeGuard closed([&nameServer] {
            if (nameServer >= 0)
                ::close(nameServer);
        });
        if (c.stall == TStall::NameServer || c.stall == TStall::HostsFile) {
            if (!tptest::OwnFilesAndNetworkPossible()) {
                notRun << QStringLiteral("%1 (no mount namespace of a child's own here)").arg(QLatin1String(c.what));
                continue;
            }
            QString address;
            if (c.stall == TStall::NameServer && (nameServer = SilentNameServer(address)) < 0) {
                notRun << QStringLiteral("%1 (its port is root's)").arg(QLatin1String(c.what));
                continue;
            }
            ASSERT_EQ(::mkfifo(QFile::encodeName(dir.File(QStringLiteral("never"))).constData(), 0644), 0);
            const QString hosts = dir.Write(QStringLiteral("hosts"), "127.0.0.1 " + ServerName.toLatin1() + "\n");
            const QString sources = dir.Write(QStringLiteral("nsswitch.conf"), "hosts: files dns\n");
            const QString resolver = dir.Write(QStringLiteral("resolv.conf"),
                                               "nameserver " + address.toLatin1() + "\noptions timeout:5 attempts:2\n");
            child.emplace(tptest::WithFilesInPlace({{hosts, QStringLiteral("/etc/hosts")},
                                                    {sources, QStringLiteral("/etc/nsswitch.conf")},
                                                    {resolver, QStringLiteral("/etc/resolv.conf")}},
                                                   command, false));
        } else {
            child.emplace(command);
        }
        if (c.stall == TStall::ServerAndSignal) {
            ASSERT_TRUE(child->Says("connecting again")) << child->Output().constData();
            child->Signal(SIGTERM);
        }
        EXPECT_TRUE(child->Says("stopped")) << child->Output().constData();
        if (c.stall == TStall::Server) {
            EXPECT_TRUE(child->Output().contains("the warning names the bound\n")) << child->Output().constData();
        }
        EXPECT_EQ(child->Ended(), 0);
        // The cancel acted: the stop took no longer than the cancel's wait on the connection and its own.
        const QRegularExpressionMatch took
            = QRegularExpression(QStringLiteral("the stop took (\\d+) ms")).match(QString::fromUtf8(child->Output()));
        if (c.within > 0) {
            EXPECT_LT(took.captured(1).toLongLong(), c.within) << child->Output().constData();
        }
    }
    if (!notRun.isEmpty())
        GTEST_SKIP() << "not run here: " << notRun.join(QStringLiteral("; ")).toStdString();
}
