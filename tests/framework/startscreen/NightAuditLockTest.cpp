/*
 * Checks the night audit lock stored under the UPD_LOCK key of HOTSYS. NightAuditTimeLeft turns a
 * stored end time into the time still left as hours, minutes and seconds. NightAuditRunning reads
 * the lock, warns the user and reports whether entry is barred. Both take the current time as a
 * parameter, so every test uses one fixed time. The fixture gives each test a login database and
 * records message boxes instead of showing them, with answers set in advance.
 */
#include "tallyport/framework/startscreen/NightAuditLock.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// The fixed current time that every lock end below is measured from.
const QDateTime Now(QDate(2024, 3, 15), QTime(22, 10, 0));

TEST(NightAuditTimeLeft, CountsHoursPastADay)
{
    struct Case {
        const char *Until;
        const char *Left;
    };
    // Hours are not wrapped at 24: from 22:10 to 23:25 on the next day is 25:15:00, four days and
    // four hours ahead is 100:00:00, and an end already past gives 00:00:00.
    const Case cases[] = {
        {"2024.03.15. 23:10:00", "01:00:00"},
        {"2024.03.15. 22:10:05", "00:00:05"},
        {"2024.03.16. 01:45:30", "03:35:30"},
        {"2024.03.16. 23:25:00", "25:15:00"},
        {"2024.03.20. 02:10:00", "100:00:00"},
        {"2024.03.15. 22:00:00", "00:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NightAuditTimeLeft(QString::fromLatin1(c.Until), Now), c.Left) << c.Until;
}

// The end is written in the lock's own format, whatever the user's date format is.
TEST(NightAuditTimeLeft, ReadsTheStoredFormatWhateverTheUsersFormat)
{
    // The user's date order and separator are changed, and the stored end still parses, so the
    // lock's format does not follow the user's.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings().DateSeparator = QLatin1Char('/');
    EXPECT_EQ(NightAuditTimeLeft(QStringLiteral("2024.03.16. 00:10:00"), Now), "02:00:00");
    // Restored before the bad cases, so each one fails for its own fault and not because of the
    // changed format.
    RestoreStartupFormatSettings();
    // The user's order, a date with no time, an empty string and month 13 all throw EConvertError.
    for (const char *bad : {"16/03/2024 00:10:00", "2024.03.16.", "", "2024.13.01. 00:00:00"})
        EXPECT_THROW(NightAuditTimeLeft(QString::fromLatin1(bad), Now), EConvertError) << bad;
}

class NightAuditLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Session().LoginName = QStringLiteral("ANNA");
    }
    void Lock(const QString &value)
    {
        // Update or insert writes the row whether or not it exists, so a test can change the lock
        // several times.
        Db.Exec(QStringLiteral("update or insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'UPD_LOCK', '%1')")
                    .arg(value));
    }
    QString LockValue() { return Db.Value(QStringLiteral("select ERTEKE from HOTSYS where SYSKOD = 'UPD_LOCK'")); }

    tptest::LoginDatabase Db;
    tptest::MessageBoxRecorder Boxes;
};

TEST_F(NightAuditLockTest, NoLockOrARunOutLockLetsEveryoneIn)
{
    EXPECT_FALSE(NightAuditRunning(Now));
    // An empty value, an end equal to now, an end already past and a value with no machine part
    // all let the user in, and no box is shown.
    for (const char *value : {"", "2024.03.15. 22:10:00;SERVER", "2024.03.15. 21:00:00;SERVER;x", "2023.12.31. 23:59:59"}) {
        Lock(QString::fromLatin1(value));
        EXPECT_FALSE(NightAuditRunning(Now)) << value;
    }
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(NightAuditLockTest, AnOrdinaryUserIsToldAndKeptOut)
{
    Lock(QStringLiteral("2024.03.16. 23:40:00;ZARO-GEP;42"));
    // From 22:10 to 23:40 on the next day leaves 25:30:00; the box names the machine from the part
    // after the first semicolon and the stored value is left as it was.
    EXPECT_TRUE(NightAuditRunning(Now));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Shown()[0].Text, QStringLiteral("A zárás folyamatban van! \r\n\r\nVárható hátralévő idő: 25:30:00 "
                                                    "\r\nZárást végző gép: ZARO-GEP"));
    EXPECT_EQ(Boxes.Shown()[0].Icon, TMessageIcon::Warning);
    EXPECT_EQ(LockValue(), "2024.03.16. 23:40:00;ZARO-GEP;42");
}

TEST_F(NightAuditLockTest, TheServiceUserMayBreakTheLock)
{
    Session().LoginName = QStringLiteral("MVS");
    Lock(QStringLiteral("2024.03.15. 23:10:00;SERVER"));
    // The MVS login gets a Yes/No box; answering No keeps it out and leaves the lock in place.
    Boxes.Answer(IDNO);
    EXPECT_TRUE(NightAuditRunning(Now));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Shown()[0].Buttons, TMessageButtons::YesNo);
    EXPECT_TRUE(Boxes.Shown()[0].Text.endsWith(
        QStringLiteral("01:00:00 \r\nZárást végző gép: SERVER\r\n\r\nEnnek ellenére mégis belép?")))
        << Boxes.Shown()[0].Text.toStdString();
    EXPECT_EQ(LockValue(), "2024.03.15. 23:10:00;SERVER");

    // Answering Yes lets it in and empties the lock, so the next check finds no lock and shows no
    // box.
    Boxes.Answer(IDYES);
    EXPECT_FALSE(NightAuditRunning(Now));
    EXPECT_EQ(LockValue(), "");
    EXPECT_FALSE(NightAuditRunning(Now));
    EXPECT_EQ(Boxes.Count(), 2);
}

TEST_F(NightAuditLockTest, ALowerCaseMvsIsAnOrdinaryUser)
{
    // The match is case-sensitive: "mvs" gets only the OK box of an ordinary user.
    Session().LoginName = QStringLiteral("mvs");
    Lock(QStringLiteral("2024.03.15. 23:10:00;SERVER"));
    EXPECT_TRUE(NightAuditRunning(Now));
    EXPECT_EQ(Boxes.Shown()[0].Buttons, TMessageButtons::OK);
}

TEST_F(NightAuditLockTest, AnEndThatIsNoTimeReachesTheCaller)
{
    // An end that is no time throws EConvertError to the caller before any box is shown.
    Lock(QStringLiteral("9999 soon;SERVER"));
    EXPECT_THROW(NightAuditRunning(Now), EConvertError);
    EXPECT_EQ(Boxes.Count(), 0);
}

} // namespace
