#include "tallyport/platform/db/IBParamBlock.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBServerProperties.h"
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <ibase.h>
#include <vector>

using namespace tp;

namespace {

const QStringList Sysdba{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};

// How long the attach took until it failed, in milliseconds; -1 when it did not fail.
qint64 FailsAfter(const std::function<void()> &attach)
{
    QElapsedTimer clock;
    clock.start();
    try {
        attach();
    } catch (const EIBError &) {
        return clock.elapsed();
    }
    return -1;
}

std::function<void()> DatabaseAttach(const QString &server, const QStringList &lines)
{
    return [server, lines] {
        TIBDatabase db;
        db.SetDatabaseName(server + QStringLiteral(":/nowhere/x.fdb"));
        db.SetParams(lines);
        db.Open();
    };
}

std::function<void()> ServiceAttach(const QString &server, const QStringList &lines)
{
    return [server, lines] {
        TIBServerProperties service;
        service.SetServerName(server);
        service.SetParams(lines);
        service.Attach();
    };
}

// The values of the block's items of the given tag, each a 4-byte number;
// the block's items follow its first `header` bytes, each as tag, length, data.
std::vector<int> IntItems(const QByteArray &block, qsizetype header, char tag)
{
    std::vector<int> values;
    for (qsizetype at = header; at + 2 <= block.size();) {
        const auto length = static_cast<unsigned char>(block[at + 1]);
        if (block[at] == tag && length == 4) {
            // Least significant byte first, as the engine reads the blocks' numbers.
            unsigned value = 0;
            for (int i = 3; i >= 0; --i)
                value = (value << 8) | static_cast<unsigned char>(block[at + 2 + i]);
            values.push_back(static_cast<int>(value));
        }
        at += 2 + length;
    }
    return values;
}

} // namespace

// A hung server: it accepts the connection and never answers. Both waits at
// once: each takes the whole timeout, here one of a second.
TEST(IBConnectTimeout, AServerThatNeverAnswersIsGivenUpAfterTheConnectTimeout)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    const QStringList login = Sysdba + QStringList{QStringLiteral("connect_timeout=1")};
    auto database = std::async(std::launch::async, FailsAfter, DatabaseAttach(silent.Address(), login));
    auto service = std::async(std::launch::async, FailsAfter, ServiceAttach(silent.Address(), login));
    for (auto *attach : {&database, &service}) {
        const qint64 elapsed = attach->get();
        EXPECT_GE(elapsed, 700);
        EXPECT_LT(elapsed, 15000);
    }
}

// Without a line of its own, an attach's block carries the default of 30
// seconds, once; a line's value takes its place.
TEST(IBConnectTimeout, EveryAttachWaitsTheDefaultUnlessALineSetsAnother)
{
    const QStringList own = Sysdba + QStringList{QStringLiteral("connect_timeout=5")};
    EXPECT_EQ(IntItems(IBParamBlock::DatabaseParams(Sysdba), 1, isc_dpb_connect_timeout), std::vector<int>{30});
    EXPECT_EQ(IntItems(IBParamBlock::ServiceParams(Sysdba), 2, isc_spb_connect_timeout), std::vector<int>{30});
    EXPECT_EQ(IntItems(IBParamBlock::DatabaseParams(own), 1, isc_dpb_connect_timeout), std::vector<int>{5});
    EXPECT_EQ(IntItems(IBParamBlock::ServiceParams(own), 2, isc_spb_connect_timeout), std::vector<int>{5});
}

TEST(IBConnectTimeout, AConnectionsLineSetsItsOwnTimeout)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    const QStringList login = Sysdba + QStringList{QStringLiteral("connect_timeout=2")};
    for (const auto &attach : {DatabaseAttach(silent.Address(), login), ServiceAttach(silent.Address(), login)}) {
        const qint64 elapsed = FailsAfter(attach);
        EXPECT_GE(elapsed, 1500);
        EXPECT_LT(elapsed, 15000);
    }
}


// The client library calls the end of its wait for the first answer a
// rejected connection; the user reads that the server did not answer in time.
TEST(IBConnectTimeout, AnAttachThatGetsNoAnswerInTimeSaysSoAboveTheEnginesText)
{
    tptest::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    const QStringList login = Sysdba + QStringList{QStringLiteral("connect_timeout=1")};
    for (const auto &attach : {DatabaseAttach(silent.Address(), login), ServiceAttach(silent.Address(), login)}) {
        try {
            attach();
            ADD_FAILURE() << "the attach did not fail";
        } catch (const EIBConnectTimeout &e) {
            EXPECT_EQ(e.Seconds(), 1);
            EXPECT_EQ(e.IBErrorCode(), 335544421L);
            EXPECT_TRUE(e.Message().startsWith(
                QStringLiteral("A kiszolgáló nem válaszolt a kapcsolódási időkorláton (1 másodperc) belül.\n"
                               "connection rejected by remote interface")))
                << e.Message().toStdString();
        }
    }
}

// A server that answers the connect with a rejection (the protocol's
// op_reject) rejects it at once: that is no timeout.
TEST(IBConnectTimeout, AServerThatRejectsAtOnceIsNoTimeout)
{
    tptest::SilentServer rejecting(QByteArray("\0\0\0\4", 4));
    ASSERT_NE(rejecting.Port(), 0);
    const QStringList login = Sysdba + QStringList{QStringLiteral("connect_timeout=1")};
    for (const auto &attach :
         {DatabaseAttach(rejecting.Address(), login), ServiceAttach(rejecting.Address(), login)}) {
        try {
            attach();
            ADD_FAILURE() << "the attach did not fail";
        } catch (const EIBConnectTimeout &e) {
            ADD_FAILURE() << e.Message().toStdString();
        } catch (const EIBError &e) {
            EXPECT_EQ(e.IBErrorCode(), 335544421L) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QStringLiteral("connection rejected by remote interface"));
        }
    }
}

// A timeout set on lines that name their own, however they spell it, is the
// block's only one; the other lines stay.
TEST(IBConnectTimeout, ATimeoutSetOnLinesTakesThePlaceOfTheirOwn)
{
    const QStringList cases[] = {
        Sysdba,
        Sysdba + QStringList{QStringLiteral("isc_dpb_connect_timeout = 7")},
        QStringList{QStringLiteral("CONNECT_TIMEOUT=1")} + Sysdba + QStringList{QStringLiteral("connect_timeout=9")},
    };
    for (const QStringList &lines : cases) {
        const QStringList set = IBParamBlock::WithConnectTimeout(lines, 2);
        EXPECT_EQ(IBParamBlock::ConnectTimeoutOf(set), 2) << lines.join(u'|').toStdString();
        EXPECT_EQ(IntItems(IBParamBlock::DatabaseParams(set), 1, isc_dpb_connect_timeout), std::vector<int>{2})
            << lines.join(u'|').toStdString();
        for (const QString &line : Sysdba)
            EXPECT_TRUE(set.contains(line)) << lines.join(u'|').toStdString();
    }
}

// The client library takes any number; one below 1 would wait for ever.
TEST(IBConnectTimeout, AConnectTimeoutBelowOneSecondOrNoNumberIsRefused)
{
    EXPECT_EQ(IBParamBlock::ConnectTimeoutOf(Sysdba), 30);
    EXPECT_EQ(IBParamBlock::ConnectTimeoutOf(Sysdba + QStringList{QStringLiteral("isc_dpb_connect_timeout = 7")}), 7);
    EXPECT_EQ(IBParamBlock::ConnectTimeoutOf({QStringLiteral("isc_spb_connect_timeout=1")}), 1);
    for (const char *value : {"0", "-1", "-30", "abc", "", "1.5", "2s"}) {
        const QString line = QStringLiteral("connect_timeout=") + QLatin1String(value);
        const QString expected = QStringLiteral("Invalid connect timeout (%1): give a whole number of seconds, 1 or more")
                                     .arg(line);
        const std::function<void()> uses[] = {
            [&] { IBParamBlock::DatabaseParams(Sysdba + QStringList{line}); },
            [&] { IBParamBlock::ServiceParams(Sysdba + QStringList{line}); },
            [&] { IBParamBlock::ConnectTimeoutOf(Sysdba + QStringList{line}); },
            // Refused before the server is asked.
            DatabaseAttach(QStringLiteral("127.0.0.1/1"), Sysdba + QStringList{line}),
        };
        for (const auto &use : uses) {
            try {
                use();
                ADD_FAILURE() << value;
            } catch (const EIBClientError &e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
}
