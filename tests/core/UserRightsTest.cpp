#include "FrameworkDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tp;
using tptest::FrameworkDatabase;
using tptest::TFrameworkTables;

namespace {

// The fixture's user 1 (ANNA) as the logged-in user, with a login required.
void LogInAnna()
{
    Session().UserSource = 1;
    Session().UserId = 1;
    Session().LoginName = QStringLiteral("ANNA");
    Session().SystemCode = QStringLiteral("HOT");
}

// "code:HasRight/MaxRight" for every line of the rights list.
QString RightsText()
{
    QStringList lines;
    for (int i = 0; i < RightsList().Count(); ++i) {
        const TRight *right = RightsList().Find(RightsList().Code(i));
        lines << QStringLiteral("%1:%2/%3").arg(RightsList().Code(i)).arg(right->HasRight).arg(right->MaxRight);
    }
    return lines.join(QLatin1Char(' '));
}

} // namespace

TEST(UserRights, ReloadTakesTheUsersWindowRightsOfBothLevels)
{
    FrameworkDatabase db(TFrameworkTables::Login);
    LogInAnna();
    ReloadRights(nullptr);
    // Level 0, another source and a service that is no window are left out;
    // a level-2 code gets both flags.
    EXPECT_EQ(RightsText(), "FRO201:1/0 HOT101:1/0 HOT102:1/1 HOT192:1/0");

    // Another user replaces the list.
    Session().UserId = 2;
    ReloadRights(nullptr);
    EXPECT_EQ(RightsText(), "HOT101:1/0");
    Session().UserId = 99;
    ReloadRights(nullptr);
    EXPECT_EQ(RightsList().Count(), 0);
}

TEST(UserRights, ReloadRunsInTheCallersTransaction)
{
    FrameworkDatabase db(TFrameworkTables::Login);
    LogInAnna();
    std::unique_ptr<TIBTransaction> transaction(CreateTransaction(false));
    transaction->StartTransaction();
    ExecuteSqlInTransaction(QStringLiteral("insert into HOTSERRIGHT values (1, 1, 'delphi.GYO300', 2)"),
                            transaction.get());
    ReloadRights(transaction.get());
    ReloadShortCuts(transaction.get());
    // The uncommitted row is seen, and the transaction is left open.
    EXPECT_TRUE(RightsList().Find(QStringLiteral("GYO300")));
    EXPECT_TRUE(transaction->Active());
    transaction->Rollback();
}

TEST(UserRights, CheckRightAnswersFromTheListAndItsShortCuts)
{
    FrameworkDatabase db(TFrameworkTables::Login);
    LogInAnna();
    ReloadRights(nullptr);

    struct Case {
        const char *window;
        bool granted;
        bool max;
    };
    const Case cases[] = {
        {"HOT101", true, false}, {"hot102", true, true},  {"HOT103", false, false},
        {"FRO202", false, false}, {"HOT10", true, true},   {"HOT1011", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(CheckRight(QString::fromUtf8(c.window)), c.granted);
        bool max = !c.max;
        EXPECT_EQ(CheckWindowRightMax(QString::fromUtf8(c.window), max), c.granted);
        // An unlisted code leaves the flag alone.
        EXPECT_EQ(max, c.granted ? c.max : !c.max);
    }
    EXPECT_TRUE(CheckWindowRight(QStringLiteral("HOT101")));

    // Every right without a login requirement, for the service user and for
    // the systems of RightsSystemList.
    Session().LoginRequired = false;
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT103")));
    Session().LoginRequired = true;
    Session().LoginName = QStringLiteral("MVS");
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT103")));
    Session().LoginName = QStringLiteral("mvs");
    EXPECT_FALSE(CheckRight(QStringLiteral("HOT103")));
    RightsSystemList().Add(QStringLiteral("HOT"));
    bool max = false;
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT103"), max));
    EXPECT_TRUE(max);
    EXPECT_FALSE(CheckRight(QStringLiteral("FRO202")));
    ClearRights();
    EXPECT_EQ(RightsSystemList().Count(), 0);
    EXPECT_FALSE(CheckRight(QStringLiteral("HOT101")));
}

TEST(UserRights, OverrideWindowNameStandsForTheCurrentSystemsWindows)
{
    FrameworkDatabase db(TFrameworkTables::Login);
    LogInAnna();
    ReloadRights(nullptr);
    Session().OverrideWindowName = QStringLiteral("HOT102");
    bool max = false;
    // HOT103 (no right of its own) is checked as HOT102.
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT103"), max));
    EXPECT_TRUE(max);
    // Windows of another system keep their own code.
    EXPECT_FALSE(CheckRight(QStringLiteral("FRO202")));
    Session().SystemCode = QStringLiteral("FRO");
    EXPECT_TRUE(CheckRight(QStringLiteral("FRO202")));
    EXPECT_EQ(RightsWindowCode(QStringLiteral("HOT103")), "HOT103");
}

TEST(UserRights, ShortCutsAreFoundByTheirKeyValue)
{
    FrameworkDatabase db(TFrameworkTables::Login);
    LogInAnna();
    ReloadShortCuts(nullptr);
    EXPECT_EQ(ShortCutList().Text(), "16464=HOT101\r\n49232=FRO201\r\n");

    QString window = QStringLiteral("unchanged");
    EXPECT_TRUE(CheckShortCut(16464, window));
    EXPECT_EQ(window, "HOT101");
    // A key above 32767 is read as unsigned.
    EXPECT_TRUE(CheckShortCut(49232, window));
    EXPECT_EQ(window, "FRO201");
    window = QStringLiteral("unchanged");
    EXPECT_FALSE(CheckShortCut(113, window));
    EXPECT_EQ(window, "unchanged");

    ClearShortCuts();
    EXPECT_FALSE(CheckShortCut(16464, window));
}

TEST(UserRights, ResetSessionForgetsRightsShortCutsAndThePasswordWindow)
{
    {
        FrameworkDatabase db(TFrameworkTables::Login);
        LogInAnna();
        ReloadRights(nullptr);
        ReloadShortCuts(nullptr);
        SetPswWindowVisible(true);
        EXPECT_TRUE(IsPswWindowVisible());
    }
    EXPECT_EQ(RightsList().Count(), 0);
    EXPECT_EQ(ShortCutList().Count(), 0);
    EXPECT_FALSE(IsPswWindowVisible());
}
