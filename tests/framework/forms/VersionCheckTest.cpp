/*
 * These tests check IsLaterVersion, which compares dotted version strings part by part as numbers,
 * and IsNewVersion. IsNewVersion reads the newest release of the session's SystemCode from HOTVHY
 * into NewestVersion, only on the first call and again after ten more calls, and compares it with
 * RunningVersion. A failing read raises and leaves the next call to ask again. ApplyVersionCaption
 * appends either the session's VersionWarning or a note of a newer version to a window's caption.
 */
#include "tallyport/framework/forms/VersionCheck.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Form.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// The framework's database with the program versions of two systems; the
// newest release of "HOT" by start date is 5.2.0.14.
class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db.AddVersionTable();
        Db.Exec(QStringLiteral("insert into HOTVHY values ('HOT', 5, 2, 0, 9, '2024-01-10')"));
        Db.Exec(QStringLiteral("insert into HOTVHY values ('HOT', 5, 2, 0, 14, '2024-02-10')"));
        // A HOT row with a null part and an older start date; it must not become the newest.
        Db.Exec(QStringLiteral("insert into HOTVHY values ('HOT', 5, 1, null, 3, '2023-05-01')"));
        // A row of another system, which is ignored while SystemCode is "HOT".
        Db.Exec(QStringLiteral("insert into HOTVHY values ('FRO', 7, 0, 0, 1, '2024-03-01')"));
        Session().SystemCode = QStringLiteral("HOT");
    }

    tptest::LoginDatabase Db{tptest::TFrameworkTables::Session};
};

} // namespace

TEST(VersionCompare, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char *Running;
        const char *Newest;
        bool Later;
    };
    const Case cases[] = {
        {"5.2.0.9", "5.2.0.14", true},
        {"5.2.0.14", "5.2.0.9", false},
        {"5.2.0.14", "5.2.0.14", false},
        {"5.10.0.0", "5.9.9.9", false},
        {"4.99.99.99", "5.0.0.0", true},
        {"5.2", "5.2.0.1", true},
        {"5.2.0.0", "5.2", false},
        {" 5.2.0.1 ", "5.2.0.2", true},
        // Nothing known of the running or the newest version: nothing newer.
        {"", "5.2.0.14", false},
        {"unknown", "5.2.0.14", false},
        {"5.2.0.9", "", false},
        {"5.2.0.9", "5.2.x.14", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsLaterVersion(QString::fromLatin1(c.Running), QString::fromLatin1(c.Newest)), c.Later)
            << c.Running << " / " << c.Newest;
}

TEST_F(VersionCheckTest, ReadsTheNewestReleaseOfTheRunningSystem)
{
    Session().RunningVersion = QStringLiteral("5.2.0.9");
    EXPECT_TRUE(IsNewVersion());
    // The newest version read is left in the session.
    EXPECT_EQ(Session().NewestVersion, "5.2.0.14");
    Session().RunningVersion = QStringLiteral("5.2.0.14");
    EXPECT_FALSE(IsNewVersion());
    Session().RunningVersion.clear();
    // With no running version nothing is newer, even though a newer release exists.
    EXPECT_FALSE(IsNewVersion());
}

TEST_F(VersionCheckTest, AsksTheDatabaseOnTheFirstCallAndEveryTenthAfterIt)
{
    Session().RunningVersion = QStringLiteral("5.2.0.14");
    EXPECT_FALSE(IsNewVersion());
    // A newer release arrives: calls 2 to 10 still compare with what was read.
    Db.Exec(QStringLiteral("insert into HOTVHY values ('HOT', 5, 3, 0, 0, '2024-06-01')"));
    // Calls 2 to 10 keep the value read on the first call, so the inserted release is not seen
    // yet.
    for (int call = 2; call <= 10; ++call)
        EXPECT_FALSE(IsNewVersion()) << call;
    EXPECT_EQ(Session().NewestVersionChecks, 0);
    EXPECT_TRUE(IsNewVersion());
    EXPECT_EQ(Session().NewestVersion, "5.3.0.0");
    EXPECT_EQ(Session().NewestVersionChecks, 1);
}

TEST_F(VersionCheckTest, AFailingQueryRaisesAndIsAskedAgainNextTime)
{
    Db.Exec(QStringLiteral("drop table HOTVHY"));
    // The database error passes out of IsNewVersion, and the counter is not advanced.
    EXPECT_THROW(IsNewVersion(), EIBError);
    EXPECT_EQ(Session().NewestVersionChecks, 0);
}

TEST_F(VersionCheckTest, TheCaptionCarriesTheWarningOrTheNoteOfANewerVersion)
{
    TForm window;
    struct Case {
        const char *Warning;
        const char *Running;
        QString Expected;
    };
    // A warning wins over the note of a newer version; with neither, the caption is left as it is.
    const Case cases[] = {
        {"Lejárt licenc", "5.2.0.9", QStringLiteral("Számlák >>> Lejárt licenc")},
        {"", "5.2.0.9", QStringLiteral("Számlák >>> Új programverzió érhető el!")},
        {"", "5.2.0.14", QStringLiteral("Számlák")},
    };
    for (const Case &c : cases) {
        Session().VersionWarning = QString::fromUtf8(c.Warning);
        Session().RunningVersion = QString::fromLatin1(c.Running);
        // The caption is reset before each case because ApplyVersionCaption appends to the current
        // caption.
        window.SetCaption(QStringLiteral("Számlák"));
        ApplyVersionCaption(window);
        EXPECT_EQ(window.Caption(), c.Expected) << c.Warning << " " << c.Running;
    }
}
