/*
 * Checks the start-up version check against a login database: CompareVersions and
 * VersionInformation on their own, then IsVersionOK and Run of a TStartVersionCheck whose program
 * version, path, server version and client version the fixture sets. Each case seeds HOTSYS
 * settings and HOTVHY registered versions and queues answers in a DialogAnswers. It then reads
 * back the dialogs' texts, the result code, the registered rows through Newest and Rows, and the
 * start log through Events. Translation rows turn every translated text into its key in angle
 * brackets, so the expected texts name the keys the check used and the order it joined them in.
 */
#include "tallyport/framework/startscreen/StartVersionCheck.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/VersionCheck.h"
#include "framework/support/DialogAnswers.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;
using tptest::DialogAnswers;

namespace {

// The user id the tests use for the service user: where an ordinary user (1) is stopped or
// registers silently, this one is asked, and the built-in texts start with the service-login
// prefix.
constexpr int ServiceUser = 100;

TEST(CompareVersions, IsTheSecondsPartMinusTheFirstsAtTheFirstDifference)
{
    struct Case {
        const char *A;
        const char *B;
        int Result;
    };
    const Case cases[] = {
        {"7.6.1.10", "7.6.1.9", -1},
        {"7.6.1.9", "7.6.1.10", 1},
        {"7.6", "7.6.1", 0},
        {"7.6.1", "7.6", 0},
        {"7.6.2", "7.6.1.10", -1},
        {"5.0.0.0", "7.1.0.0", 2},
        {"7.x.3", "7.0.5", 2},
        {"", "7.6", 7},
        {"7.6.1.10", "7.6.1.10", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Result) << c.A << " / " << c.B;
}

TEST(VersionInformation, ReadsTheVersionOfTheFilesVersionRecord)
{
    tptest::TempDir dir;
    const QString file = dir.File(QStringLiteral("program"));
    // The fields 07 00, 06 00, 01 00 and 0a 00 read little-endian as 7, 6, 1 and 10, the version
    // expected back; the text before and after the record makes the reader find it inside the file
    // rather than at its start.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The build's record: marker, format 1, four little-endian numbers, marker reversed.
    out.write(QByteArray("padding") + QByteArray("TPVER") + QByteArray("SION") +
              QByteArray::fromHex("01" "0700" "0600" "0100" "0a00") + QByteArray("NOISREVPT") + QByteArray("tail"));
    out.close();
    // Of the second arguments tried, only 3 and 9 are expected to give the version; every other
    // value tried, and a file that does not exist, gives the empty string.
    EXPECT_EQ(VersionInformation(file, 3), "7.6.1.10");
    EXPECT_EQ(VersionInformation(file, 9), "7.6.1.10");
    for (int which : {1, 2, 4, 8, 10, 11, 0, 12})
        EXPECT_EQ(VersionInformation(file, which), "") << which;
    EXPECT_EQ(VersionInformation(dir.File(QStringLiteral("missing")), 3), "");
}

// The login's database with the start screen's tables, system "HOT" and, as
// a suite's translation rows, the texts of the dialogs as keys in brackets, so
// each dialog tells what it said.
class StartVersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tptest::AddStartScreenTables(Db.Db());
        // The check reaches its settings through the global Hot_M, so it is pointed at this
        // fixture's module.
        Hot_M() = &HotM;
        TStringList rows;
        for (const char *key : {"STHRObj_1", "STHRObj_1a", "STHRObj_1b", "STHRObj_1c", "STHRObj_1d", "STHRObj_2",
                                "STHRObj_2a", "STHRObj_3", "STHRObj_3a", "STHRObj_4", "STHRObj_4a", "STHRObj_4b",
                                "STHRObj_4c", "STHRObj_5", "THISISWRONGVERSION", "STForce_2", "STForce_3"})
            rows.Add(QStringLiteral("RC_%1=<%2>").arg(QString::fromLatin1(key).toUpper(), QString::fromLatin1(key)));
        GlobalTransl()->SetList(rows);
        Session().TranslateOn = true;
        Session().UserId = 1;
        Session().UserSource = 1;
        Session().WorkstationId = 7;
        Check.ProgramVersion = QStringLiteral("7.6.1.10");
        Check.ProgramPath = QStringLiteral("/opt/suite/hotel");
        Check.ServerVersion = [] { return QStringLiteral("LI-V3.0.11.33637 Firebird 3.0"); };
        Check.ClientVersion = [] { return QStringLiteral("3.0"); };
    }
    // Clearing the global keeps a later test from reaching HotM after this fixture is gone.
    void TearDown() override { Hot_M() = nullptr; }

    // Adds one HOTSYS setting of a system code; a registered row stores the SQL_PATCH value as
    // VERPTC, so SQL_PATCH 12 reads p12 in Newest.
    void SystemValue(const char *alrend, const char *syskod, const char *value)
    {
        Db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('%1', '%2', '%3')")
                    .arg(QString::fromLatin1(alrend), QString::fromLatin1(syskod), QString::fromLatin1(value)));
    }
    // Adds a registered version of a system, numbered by the HOTVHY_VHYNUM_G generator, with
    // `when` as its KEZDAT; Newest sorts by that time, not by the order of the calls.
    void Registered(const char *alrend, int major, int minor, int release, int build, int patch, const char *when)
    {
        Db.Exec(QStringLiteral("insert into HOTVHY (VHYNUM, KEZDAT, VERMAJ, VERMIN, VERREL, VERBLD, VERPTC, ALREND) "
                               "values (gen_id(HOTVHY_VHYNUM_G, 1), '%1', %2, %3, %4, %5, %6, '%7')")
                    .arg(QString::fromLatin1(when))
                    .arg(major)
                    .arg(minor)
                    .arg(release)
                    .arg(build)
                    .arg(patch)
                    .arg(QString::fromLatin1(alrend)));
    }
    QString Rows() { return Db.Value(QStringLiteral("select count(*) from HOTVHY")); }
    // The latest row by KEZDAT, the higher VHYNUM deciding a tie, given as system, version, patch,
    // ALKSRC/ALKNUM of the user and WSTKOD of the workstation.
    QString Newest()
    {
        return Db.Value(QStringLiteral("select first 1 ALREND||' '||VERMAJ||'.'||VERMIN||'.'||VERREL||'.'||VERBLD||"
                                       "' p'||VERPTC||' by '||ALKSRC||'/'||ALKNUM||' at '||WSTKOD from HOTVHY "
                                       "order by KEZDAT desc, VHYNUM desc"));
    }
    // All HOTNPL rows in one string joined by '|', each as window code, note, user, system and
    // whether SYSDAT was filled; with no rows list() gives null, which Value reports as "<null>".
    QString Events()
    {
        return Db.Value(QStringLiteral("select list(WINKOD||':'||MEGJEG||':'||ALKKOD||':'||ALREND||':'||"
                                       "trim(iif(SYSDAT is null, 'no time', 'time')), '|') from HOTNPL"));
    }

    tptest::LoginDatabase Db;
    // Declared after Db, so the database it is built on already exists: members are made in the
    // order they are declared.
    THot_M HotM{&Db.Db()};
    TStartVersionCheck Check;
};

TEST_F(StartVersionCheckTest, TheFirstStartOfASystemRegistersTheRunningVersion)
{
    SystemValue("HOT", "SQL_PATCH", "12");
    QString registeredFor;
    Check.OnNewVersionRegistered = [&registeredFor](const QString &code) { registeredFor = code; };
    DialogAnswers dialogs;
    // With no HOTVHY row yet, the check registers the running version silently, with the patch
    // from SQL_PATCH and the session's user and workstation. It reports the system code to
    // OnNewVersionRegistered and records the version in the session.
    EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_EQ(Newest(), "HOT 7.6.1.10 p12 by 1/1 at 7");
    EXPECT_EQ(registeredFor, "HOT");
    EXPECT_EQ(Session().RunningVersion, "7.6.1.10");
}

TEST_F(StartVersionCheckTest, TheSameVersionAndPatchAsRegisteredChangeNothing)
{
    SystemValue("HOT", "SQL_PATCH", "12");
    Registered("HOT", 7, 6, 1, 10, 12, "2024-02-01 10:00");
    bool called = false;
    Check.OnNewVersionRegistered = [&called](const QString &) { called = true; };
    DialogAnswers dialogs;
    // A registered row with the same four numbers and patch 12 leaves the table at its one row,
    // shows nothing and does not call OnNewVersionRegistered.
    EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_EQ(Rows(), "1");
    EXPECT_FALSE(called);
}

// The rows stored the first five characters of a longer system code; the
// lookup asks for the same five, so a second start finds its own row.
TEST_F(StartVersionCheckTest, ALongSystemCodeFindsTheRowsItStored)
{
    Session().SystemCode = QStringLiteral("HOTEL12");
    QString registeredFor;
    Check.OnNewVersionRegistered = [&registeredFor](const QString &code) { registeredFor = code; };
    EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
    EXPECT_EQ(registeredFor, "HOTEL");
    // The second run must match the row of the first, or it would register again and Rows would
    // read 2.
    EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
    EXPECT_EQ(Rows(), "1");
    Session().RunningVersion = QStringLiteral("7.6.1.9");
    EXPECT_TRUE(IsNewVersion());
}

TEST_F(StartVersionCheckTest, ANewerProgramOrPatchIsRegistered)
{
    struct Case {
        const char *Version;
        const char *Patch;
        const char *Newest;
    };
    // A higher build (11 against 10), a higher minor version, and the same version with patch 13
    // against the registered 12 each count as newer.
    const Case cases[] = {
        {"7.6.1.11", "12", "HOT 7.6.1.11 p12 by 1/1 at 7"},
        {"7.7.0.0", "12", "HOT 7.7.0.0 p12 by 1/1 at 7"},
        {"7.6.1.10", "13", "HOT 7.6.1.10 p13 by 1/1 at 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Version);
        // Each case empties both tables and makes a data module of its own, so no row or setting
        // of an earlier case is left over.
        Db.Exec(QStringLiteral("delete from HOTVHY"));
        Db.Exec(QStringLiteral("delete from HOTSYS"));
        THot_M hotM(&Db.Db());
        Hot_M() = &hotM;
        SystemValue("HOT", "SQL_PATCH", c.Patch);
        Registered("HOT", 7, 6, 1, 10, 12, "2024-02-01 10:00");
        Registered("HOT", 7, 6, 1, 2, 11, "2024-01-01 10:00");
        // The FRO row belongs to another system and carries both the highest version and the
        // latest KEZDAT, yet each case still goes on and adds a fourth row for HOT.
        Registered("FRO", 9, 0, 0, 0, 12, "2024-03-01 10:00");
        Check.ProgramVersion = QString::fromLatin1(c.Version);
        DialogAnswers dialogs;
        EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
        EXPECT_EQ(dialogs.Count(), 0);
        EXPECT_EQ(Rows(), "4");
        // The new row sorts above the FRO row, so its KEZDAT is later than that of every seeded
        // row.
        EXPECT_EQ(Newest(), c.Newest);
    }
}

TEST_F(StartVersionCheckTest, TheServiceUserRegistersOnlyWhenHeSaysYes)
{
    Session().UserId = ServiceUser;
    Registered("HOT", 7, 6, 1, 9, 0, "2024-02-01 10:00");
    {
        DialogAnswers dialogs;
        // No keeps the single row and still goes on; the question carries the information caption.
        dialogs.Answer(mrNo);
        EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.Shown()[0].contains("<STHRObj_3> <STHRObj_3a>")) << dialogs.Shown()[0].toStdString();
        EXPECT_TRUE(dialogs.Shown()[0].contains("Információ"));
        EXPECT_EQ(Rows(), "1");
    }
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    EXPECT_EQ(Check.IsVersionOK(), vcGoOn);
    EXPECT_EQ(Rows(), "2");
    // Without a SQL_PATCH setting the patch is 0, and ALKNUM is the service user's id.
    EXPECT_EQ(Newest(), "HOT 7.6.1.10 p0 by 1/100 at 7");
}

TEST_F(StartVersionCheckTest, AProgramOlderThanRequiredStopsOrGoesOnWhenAllowed)
{
    struct Case {
        const char *Name;
        int UserId;
        bool Override;
        TModalResult Answer;
        int Result;
    };
    // The required 7.6.2 is above the running 7.6.1.10. An ordinary user without the
    // VER_FELULBIRAL override only sees an error and stops. With the override, or as the service
    // user, he is asked: Yes goes on with vcWrongVersion and No stops.
    const Case cases[] = {
        {"ordinary user", 1, false, mrNone, vcStop},
        {"override, yes", 1, true, mrYes, vcWrongVersion},
        {"override, no", 1, true, mrNo, vcStop},
        {"service user, yes", ServiceUser, false, mrYes, vcWrongVersion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Db.Exec(QStringLiteral("delete from HOTSYS"));
        THot_M hotM(&Db.Db());
        Hot_M() = &hotM;
        SystemValue("HOT", "EXE_VERSION", "7.6.2");
        if (c.Override)
            SystemValue("HOT", "VER_FELULBIRAL", "I");
        Session().UserId = c.UserId;
        DialogAnswers dialogs;
        // No queued answer for the ordinary user: DialogAnswers closes an OK-only dialog itself
        // and fails the test on a question, so this case also checks that no question is put.
        if (c.Answer != mrNone)
            dialogs.Answer(c.Answer);
        EXPECT_EQ(Check.IsVersionOK(), c.Result);
        ASSERT_EQ(dialogs.Count(), 1);
        const QString &text = dialogs.Shown()[0];
        EXPECT_TRUE(text.contains("Hiba")) << text.toStdString();
        // The override chooses the closing text STHRObj_1d over STHRObj_1a; the service user
        // without it gets STHRObj_1a even though he is asked.
        EXPECT_TRUE(text.contains(QStringLiteral("<STHRObj_1> 7.6.2 %1\r\n<STHRObj_1b>7.6.1.10<STHRObj_1c>")
                                      .arg(c.Override ? "<STHRObj_1d>" : "<STHRObj_1a>")))
            << text.toStdString();
        // STHRObj_2a appears exactly when a question is put.
        EXPECT_EQ(text.contains("<STHRObj_2a>"), c.Answer != mrNone);
        // No version is registered, whatever the answer.
        EXPECT_EQ(Rows(), "0");
    }
}

TEST_F(StartVersionCheckTest, AProgramOlderThanTheRegisteredOneIsComplainedAbout)
{
    Registered("HOT", 7, 6, 1, 12, 0, "2024-02-01 10:00");
    Registered("HOT", 7, 6, 1, 1, 0, "2024-01-01 10:00");
    DialogAnswers dialogs;
    EXPECT_EQ(Check.IsVersionOK(), vcStop);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown()[0].contains("<STHRObj_1> 7.6.1.12 <STHRObj_1a>")) << dialogs.Shown()[0].toStdString();
    EXPECT_EQ(Rows(), "2");
}

TEST_F(StartVersionCheckTest, APatchOlderThanTheRegisteredOneAsks)
{
    // SQL_PATCH 10 is below the patch 12 registered for the same version.
    SystemValue("HOT", "SQL_PATCH", "10");
    Registered("HOT", 7, 6, 1, 10, 12, "2024-02-01 10:00");
    {
        DialogAnswers dialogs;
        dialogs.Answer(mrNo);
        // No stops, under a warning caption, and registers nothing.
        EXPECT_EQ(Check.IsVersionOK(), vcStop);
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.Shown()[0].contains("<STHRObj_2>\r\n<STHRObj_2a>"));
        EXPECT_TRUE(dialogs.Shown()[0].contains("Figyelmeztetés"));
        EXPECT_EQ(Rows(), "1");
    }
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    // Yes goes on as vcNewerPatch and registers the same version again with the database's patch
    // 10.
    EXPECT_EQ(Check.IsVersionOK(), vcNewerPatch);
    EXPECT_EQ(Newest(), "HOT 7.6.1.10 p10 by 1/1 at 7");
}

TEST_F(StartVersionCheckTest, TheVersionTextTellsVersionPatchAndServer)
{
    struct Case {
        const char *Path;
        const char *Patch;
        const char *Server;
        const char *Versio;
    };
    // The text holds the program version, then "(p12)" for patch 12, though a missing setting, x
    // and 0 leave it out. Next comes the server's major version in brackets: V3.0 gives 3, while
    // V2.5, an empty string and a read that throws give 2. A program path with Demo in it adds the
    // DEMO prefix.
    const Case cases[] = {
        {"/opt/suite/hotel", "12", "LI-V3.0.11.33637 Firebird 3.0", "Verzió: 7.6.1.10 (p12) [3]"},
        {"/opt/Demo/hotel", "", "WI-V2.5.9.27139 Firebird 2.5", "DEMO Verzió: 7.6.1.10 [2]"},
        {"/opt/suite/hotel", "x", "", "Verzió: 7.6.1.10 [2]"},
        {"/opt/suite/hotel", "0", "error", "Verzió: 7.6.1.10 [2]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Versio);
        Db.Exec(QStringLiteral("delete from HOTSYS"));
        Db.Exec(QStringLiteral("delete from HOTVHY"));
        THot_M hotM(&Db.Db());
        Hot_M() = &hotM;
        if (*c.Patch)
            SystemValue("HOT", "SQL_PATCH", c.Patch);
        Check.ProgramPath = QString::fromLatin1(c.Path);
        const QString server = QString::fromLatin1(c.Server);
        // Throwing here stands for a server whose version cannot be read; Run still succeeds
        // without a dialog.
        Check.ServerVersion = [server] {
            if (server == QLatin1String("error"))
                throw Exception(QStringLiteral("no service manager"));
            return server;
        };
        // A client as old as the oldest server: no complaint either way.
        Check.ClientVersion = [] { return QStringLiteral("3.0"); };
        DialogAnswers dialogs;
        EXPECT_TRUE(Check.Run());
        EXPECT_EQ(Check.Versio(), QString::fromUtf8(c.Versio));
        EXPECT_EQ(dialogs.Count(), 0);
    }
}

TEST_F(StartVersionCheckTest, AnOlderClientThanTheServerStopsAnOrdinaryUser)
{
    Check.ClientVersion = [] { return QStringLiteral("2.5.9"); };
    DialogAnswers dialogs;
    // A 2.5.9 client under the 3.0 server stops an ordinary user with an error, Run returns false
    // and no version is registered; the client's version appears shortened to 2.5.
    EXPECT_FALSE(Check.Run());
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown()[0].contains("Hiba"));
    EXPECT_TRUE(dialogs.Shown()[0].contains("<STHRObj_4>\r\n<STHRObj_4a> 3.0.\r\n<STHRObj_4b> 2.5."))
        << dialogs.Shown()[0].toStdString();
    EXPECT_EQ(Rows(), "0");
}

TEST_F(StartVersionCheckTest, AnOlderClientIsOnlyAWarningForTheServiceUserOrWithTheOverride)
{
    for (bool service : {true, false}) {
        SCOPED_TRACE(service ? "service user" : "override");
        Db.Exec(QStringLiteral("delete from HOTSYS"));
        THot_M hotM(&Db.Db());
        Hot_M() = &hotM;
        Session().UserId = service ? ServiceUser : 1;
        // For the ordinary user the FB_FELULBIRAL setting turns the stop into the warning with
        // STHRObj_4c.
        if (!service)
            SystemValue("HOT", "FB_FELULBIRAL", "I");
        Check.ClientVersion = [] { return QStringLiteral("2.5"); };
        DialogAnswers dialogs;
        if (service)
            dialogs.Answer(mrNo); // not registering the version
        EXPECT_TRUE(Check.Run());
        // At least one dialog: after the client warning the service user is also asked about
        // registering.
        ASSERT_GE(dialogs.Count(), 1);
        // Only the service user's text starts with STHRObj_3.
        const QString expected = QStringLiteral("%1<STHRObj_4>\r\n<STHRObj_4c>\r\n<STHRObj_4a> 3.0.\r\n<STHRObj_4b> 2.5.")
                                     .arg(service ? "<STHRObj_3> " : "");
        EXPECT_TRUE(dialogs.Shown()[0].contains(expected)) << dialogs.Shown()[0].toStdString();
        EXPECT_TRUE(dialogs.Shown()[0].contains("Figyelmeztetés"));
    }
}

TEST_F(StartVersionCheckTest, AnUnknownClientIsWarnedAbout)
{
    // A client library whose version cannot be read only warns, with STHRObj_5, and the start goes
    // on.
    Check.ClientVersion = []() -> QString { throw Exception(QStringLiteral("no client library")); };
    DialogAnswers dialogs;
    EXPECT_TRUE(Check.Run());
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown()[0].contains("<STHRObj_5>"));
}

TEST_F(StartVersionCheckTest, GoingOnWithAWrongVersionMarksItAndLogsTheStart)
{
    SystemValue("HOT", "EXE_VERSION", "7.6.2");
    SystemValue("HOT", "VER_FELULBIRAL", "I");
    Session().VersionWarning = QStringLiteral("left over");
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    // After Yes to the override's question, Run goes on and the version text gets the
    // wrong-version prefix, replacing whatever VersionWarning held. One HOTNPL row logs the start
    // with STForce_2, user 1, system HOT and a start time.
    EXPECT_TRUE(Check.Run());
    EXPECT_EQ(Check.Versio(), "<THISISWRONGVERSION> Verzió: 7.6.1.10 [3]");
    EXPECT_EQ(Session().VersionWarning, Check.Versio());
    EXPECT_EQ(Events().toStdString(), "VERZIO:<STForce_2>:1:HOT:time");
    // The transaction the log row was written in is no longer open after Run.
    EXPECT_FALSE(Check.NativeTr()->Active());
}

TEST_F(StartVersionCheckTest, GoingOnWithANewerPatchLogsTheStart)
{
    SystemValue("HOT", "SQL_PATCH", "3");
    Registered("HOT", 7, 6, 1, 10, 4, "2024-02-01 10:00");
    Session().VersionWarning = QStringLiteral("left over");
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    EXPECT_TRUE(Check.Run());
    // Going on after the patch question clears the leftover warning instead of setting one, and
    // logs STForce_3.
    EXPECT_EQ(Session().VersionWarning, "");
    EXPECT_EQ(Events().toStdString(), "VERZIO:<STForce_3>:1:HOT:time");
}

TEST_F(StartVersionCheckTest, AFailedLogRowRollsItsTransactionBack)
{
    SystemValue("HOT", "EXE_VERSION", "7.6.2");
    SystemValue("HOT", "VER_FELULBIRAL", "I");
    Db.Exec(QStringLiteral("create exception NO_LOG 'the event log is closed'"));
    // The trigger makes every insert into HOTNPL fail, so writing the log row throws.
    Db.Exec(QStringLiteral("create trigger HOTNPL_CLOSED for HOTNPL before insert as begin exception NO_LOG; end"));
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    // Run passes the failure on; its transaction is left closed and no log row remains, which
    // list() reports as null.
    EXPECT_THROW(Check.Run(), std::exception);
    EXPECT_FALSE(Check.NativeTr()->Active());
    EXPECT_EQ(Events(), "<null>");
}

// A suite without translation rows reads the built-in texts: whole sentences
// with the versions in their places.
TEST_F(StartVersionCheckTest, WithoutTranslationRowsTheMessagesReadAsSentences)
{
    // Without the suite's rows and with translation off, the check's own texts are used instead of
    // the keys.
    ResetGlobalTranslator();
    Session().TranslateOn = false;
    SystemValue("HOT", "EXE_VERSION", "7.6.2");
    {
        DialogAnswers dialogs;
        // No override yet: the OK-only error, with the required and running versions put into its
        // sentence, stops the start.
        EXPECT_FALSE(Check.Run());
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_TRUE(dialogs.Shown()[0].contains(
            QStringLiteral("A rendszerhez legalább a(z) 7.6.2 verziójú program szükséges!\r\n"
                           "A futó program verziója: 7.6.1.10.")))
            << dialogs.Shown()[0].toStdString();
    }
    SystemValue("HOT", "VER_FELULBIRAL", "I");
    THot_M hotM(&Db.Db());
    Hot_M() = &hotM;
    DialogAnswers dialogs;
    dialogs.Answer(mrYes);
    // With the override the sentence changes and asks whether to go on; the built-in texts also
    // supply the wrong-version prefix and the log note.
    EXPECT_TRUE(Check.Run());
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown()[0].contains(
        QStringLiteral("A rendszerhez legalább a(z) 7.6.2 verziójú program ajánlott.\r\n"
                       "A futó program verziója: 7.6.1.10.\r\nFolytatja a belépést?")))
        << dialogs.Shown()[0].toStdString();
    EXPECT_EQ(Check.Versio(), "ELAVULT VERZIÓ! Verzió: 7.6.1.10 [3]");
    EXPECT_EQ(Events(), "VERZIO:Indítás elavult programverzióval:1:HOT:time");
}

TEST_F(StartVersionCheckTest, WithoutTranslationRowsTheClientWarningReadsAsSentences)
{
    ResetGlobalTranslator();
    Session().TranslateOn = false;
    Session().UserId = ServiceUser;
    Check.ClientVersion = [] { return QStringLiteral("2.5"); };
    DialogAnswers dialogs;
    dialogs.Answer(mrNo);
    EXPECT_TRUE(Check.Run());
    // Two dialogs in this order, both with the service-login prefix: the client warning first,
    // then the question whether to register the version.
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_TRUE(dialogs.Shown()[0].contains(
        QStringLiteral("Szervizbelépés: Az adatbázis-kliens régebbi, mint az adatbázis-szerver!\r\n"
                       "A program ennek ellenére elindul.\r\nA szerver verziója: 3.0.\r\nA kliens verziója: 2.5.")))
        << dialogs.Shown()[0].toStdString();
    EXPECT_TRUE(dialogs.Shown()[1].contains(QStringLiteral("Szervizbelépés: Bejegyzi a program új verzióját?")))
        << dialogs.Shown()[1].toStdString();
}

TEST_F(StartVersionCheckTest, TheClientVersionIsTheLoadedClientLibrarysOwn)
{
    // A check of its own, so ClientVersion is its default and not the fixture's function; its
    // answer is expected to be three characters starting with a digit, as 3.0 is.
    TStartVersionCheck check;
    const QString client = check.ClientVersion();
    EXPECT_EQ(client.size(), 3);
    EXPECT_TRUE(client.front().isDigit()) << client.toStdString();
}

} // namespace
