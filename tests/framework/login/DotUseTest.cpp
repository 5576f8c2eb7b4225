/*
 * Tests TDotUse, which writes a user's new password as a digest into the DOTUSE row of the web
 * user linked to an employee key. UpdatePassword returns 0 when it updates or has nothing to do,
 * and -1 after showing a message box and leaving the table as it was. The static SyncPassword also
 * reports a connection that cannot be opened. The last two tests go through
 * TUserLogin::ChangePassword. They show that the program's own password change does the same web
 * update, skips databases without the web tables, and still succeeds when the web connection
 * fails.
 */
#include "framework/support/LoginDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/DotUse.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/MessageBoxRecorder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;
using tptest::LoginDatabase;
using tptest::MessageBoxRecorder;
using tptest::TFrameworkTables;

namespace {

// The web users' stored digests, "login=digest" in key order.
QString WebPasswords(LoginDatabase &db)
{
    // Firebird's list() joins the rows with a space. The inner order by PKID gives the order the
    // expected strings are written in.
    return db.Value(QStringLiteral("select list(LOGINNAME || '=' || USERPASSWORD, ' ') from (select LOGINNAME, "
                                   "USERPASSWORD from DOTUSE order by PKID)"));
}

// The fixture's starting state: every web user's stored value is "old".
const char *const Untouched = "anna=old bela=old peter=old";

} // namespace

TEST(DotUse, UpdatesTheLinkedWebUserOnly)
{
    // The fixture variant that also creates the DOTUSE table and its links to employee keys.
    LoginDatabase db(TFrameworkTables::LoginWithWebUsers);
    // Records every message box shown while it lives, so a test can check that none appeared or
    // read the one that did.
    MessageBoxRecorder boxes;
    TDotUse dotUse(db.Db());
    EXPECT_EQ(dotUse.UpdatePassword(1, QStringLiteral("uj")), 0);
    // Key 1 is linked to anna, so only anna's value changes; bela and peter keep "old".
    EXPECT_EQ(WebPasswords(db), "anna=eylTkT2+3HuU+wYYWC+QriQVNSA= bela=old peter=old");
    // A key holding an apostrophe and bytes above 127.
    EXPECT_EQ(dotUse.UpdatePassword(2, QStringLiteral("uj")), 0);
    EXPECT_EQ(WebPasswords(db),
              "anna=eylTkT2+3HuU+wYYWC+QriQVNSA= bela=old peter=DfsyEMhElSVwZ83DKR5RMxbLA5c=");
    // A key of blanks and an empty salt.
    EXPECT_EQ(dotUse.UpdatePassword(3, QStringLiteral("pw")), 0);
    // The expected value is the same string as the digest vector for "pw" with an empty salt in
    // the encoding tests.
    EXPECT_EQ(db.Value(QStringLiteral("select USERPASSWORD from DOTUSE where LOGINNAME = 'bela'")),
              "M0266abaWYl88WQsJ15pTHqJuD4=");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DotUse, NothingToDoWithoutALinkedWebUser)
{
    LoginDatabase db(TFrameworkTables::LoginWithWebUsers);
    MessageBoxRecorder boxes;
    TDotUse dotUse(db.Db());
    // No link, a key without a web user, no employee.
    for (const int alkkod : {4, 5, 99})
        EXPECT_EQ(dotUse.UpdatePassword(alkkod, QStringLiteral("uj")), 0);
    EXPECT_EQ(WebPasswords(db), Untouched);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DotUse, AnUpdateErrorIsShownAndUndone)
{
    LoginDatabase db(TFrameworkTables::LoginWithWebUsers);
    db.Exec(QStringLiteral("create exception WEB_LOCKED 'web users are locked'"));
    // A before-update trigger raises on every update of DOTUSE, so the write itself fails after
    // the row has been found.
    db.Exec(QStringLiteral("create trigger DOTUSE_BU for DOTUSE before update as begin exception WEB_LOCKED; end"));
    MessageBoxRecorder boxes;
    TDotUse dotUse(db.Db());
    EXPECT_EQ(dotUse.UpdatePassword(1, QStringLiteral("uj")), -1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Hiba a DOTUSE rögzitésnél: ")));
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("web users are locked")));
    // After the failure the table still reads as at the start, so the failed update left nothing
    // behind.
    EXPECT_EQ(WebPasswords(db), Untouched);
}

TEST(DotUse, AConnectionThatCannotBeOpenedRaises)
{
    TIBDatabase missing;
    missing.SetDatabaseName(QStringLiteral("/nonexistent/folder/none.fdb"));
    // The constructor opens the connection and lets the open's exception through.
    EXPECT_THROW(TDotUse dotUse(missing), Exception);

    MessageBoxRecorder boxes;
    // SyncPassword catches the same failure and turns it into -1 plus one message box with the
    // usual prefix.
    EXPECT_EQ(TDotUse::SyncPassword(missing, 1, QStringLiteral("uj")), -1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Hiba a DOTUSE rögzitésnél: ")));
}

TEST(DotUse, PasswordChangeUpdatesTheWebUserWhenTheTablesExist)
{
    LoginDatabase db(TFrameworkTables::LoginWithWebUsers);
    MessageBoxRecorder boxes;
    EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("ANNA"), QStringLiteral("titok"), QStringLiteral("uj"),
                                           QStringLiteral("uj")));
    // The program's password change writes the same digest for anna as UpdatePassword(1, "uj")
    // does above.
    EXPECT_EQ(WebPasswords(db), "anna=eylTkT2+3HuU+wYYWC+QriQVNSA= bela=old peter=old");
    // A key without a web user: the password changes, nothing else.
    EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("O'BRIEN"), QStringLiteral("x'y"), QStringLiteral("uj"),
                                           QStringLiteral("uj")));
    EXPECT_EQ(boxes.Count(), 0);

    // A database without the web users' tables is not asked.
    LoginDatabase plain;
    // This fixture has no web users' tables. The change is checked to show no box, so the web
    // update is not tried there.
    EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("ANNA"), QStringLiteral("titok"), QStringLiteral("uj"),
                                           QStringLiteral("uj")));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DotUse, AWebConnectionFailureAfterTheChangeIsReported)
{
    // The suite's connection goes through a link that is gone when the web
    // users' connection is made.
    LoginDatabase db(TFrameworkTables::LoginWithWebUsers);
    const QString link = db.Path() + QStringLiteral(".link");
    // The suite's connection is opened through a symbolic link and the link is then removed. The
    // already-open connection keeps working, but a new connection made by the link's name cannot
    // be opened.
    ASSERT_TRUE(QFile::link(db.Path(), link));
    TIBDatabase viaLink;
    viaLink.SetDatabaseName(link);
    viaLink.SetParams(db.Db().Params());
    viaLink.Open();
    ASSERT_TRUE(QFile::remove(link));
    // Points the program's connection at the one opened through the link, so ChangePassword works
    // through it.
    NativeDatabase() = &viaLink;

    MessageBoxRecorder boxes;
    EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("ANNA"), QStringLiteral("titok"), QStringLiteral("uj"),
                                           QStringLiteral("uj")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Hiba a DOTUSE rögzitésnél: ")));
    // The suite's password is changed all the same.
    EXPECT_EQ(db.Value(QStringLiteral("select JELSZO from HOTALK where ALKKOD = 1")), "uj");
    EXPECT_EQ(Session().UserId, 1);
    // Restores the program's connection before viaLink goes out of scope.
    NativeDatabase() = &db.Db();
}
