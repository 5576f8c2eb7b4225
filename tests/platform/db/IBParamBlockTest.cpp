#include "platform/db/IBParamBlock.h"

#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBServerProperties.h"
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

