/*
 * Drives TUserLogin against a seeded LoginDatabase and checks what each call leaves behind: the
 * session fields, the rights and shortcut lists, the global translator, and the rows in HOTNPL and
 * HOTUSR. CheckPsw is the login path, and its last argument decides whether a refusal clears the
 * session. CheckRight re-authenticates another user for one right. ChangePassword refuses with a
 * message or stores the new password and logs the user in. GetXTranslatedStr picks a text by a
 * named user's language. Every test builds its own LoginDatabase, and the two tests that change
 * the application's startup state restore it with a scope guard.
 */
#include "framework/support/LoginDatabase.h"

#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/ui/app/Application.h"
#include "support/ErrorOf.h"

#include <QApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace tp;
using tptest::ErrorOf;
using tptest::LoginDatabase;

namespace {

// Who the session says is logged in: "id/source/name/login/password".
QString Who()
{
    // Joins the five session fields in a fixed order, so one string comparison covers them all; an
    // untouched session reads "0/0///", and a refusal that clears the session reads "-1/1///".
    const TSession &s = Session();
    return QStringLiteral("%1/%2/%3/%4/%5").arg(s.UserId).arg(s.UserSource).arg(s.UserName, s.LoginName,
                                                                                   s.LoginPassword);
}

// Takes the HOTNPL row with the highest MEGJEG and joins five of its columns with '|', so a whole
// event is compared as one string; the expected text in the event test fixes the column order.
const QString LastEvent = QStringLiteral(
    "select cast(NAPDAT as varchar(10)) || '|' || MEGJEG || '|' || ALKKOD || '|' || ALREND || '|' || WINKOD "
    "from HOTNPL order by MEGJEG desc rows 1");
const QString OwnSessionRow =
    QStringLiteral("select ALKKOD || '/' || ALREND from HOTUSR where CURCON = (select CURRENT_CONNECTION from "
                   "RDB$DATABASE)");

} // namespace

// Each case gets a fresh database, so a success leaves exactly one HOTNPL row. Passing false means
// a refused login leaves the session untouched, which is why every failing case reads as a fresh
// session.
TEST(UserLogin, LoginTable)
{
    struct Case {
        const char *name;
        const char *password;
        bool ok;
        const char *who; // after a login without clearing
    };
    // Both the login and the password compare with case: user 1 fails with a capitalised password
    // and with a lower-case login. The apostrophes in user 5's login and password have to pass
    // through the queries unchanged.
    const Case cases[] = {
        {"ANNA", "titok", true, "1/1/Kovács Anna/ANNA/titok"},
        // The plain password in JELSZO.
        {"PETER", "plain1", true, "2/1/Nagy Péter/PETER/plain1"},
        {"ANNA", "Titok", false, "0/0///"},
        {"anna", "titok", false, "0/0///"},
        // Inactive.
        {"BELA", "regi", false, "0/0///"},
        // "mvs" in lower case is an ordinary user.
        {"mvs", "szerviz", true, "4/1/Kis Márta/mvs/szerviz"},
        {"O'BRIEN", "x'y", true, "5/1/Seán O'Brien/O'BRIEN/x'y"},
        // The service user without an access-code check.
        {"MVS", "123456", false, "0/0///"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoginDatabase db;
        EXPECT_EQ(TUserLogin::CheckPsw(QString::fromUtf8(c.name), QString::fromUtf8(c.password), false), c.ok);
        EXPECT_EQ(Who(), QString::fromUtf8(c.who));
        // Only a successful login writes to HOTNPL; a refusal writes nothing.
        EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), c.ok ? "1" : "0");
    }
}

// The first three passwords pass: the correct one, one that changes its last two of five
// characters, and the stored JELSZO value itself. Changing the third character, replacing the last
// two with one character, or adding a character each fails. Passing true on the refusals clears
// the session each time, but only the result is checked.
TEST(UserLogin, TheSuitesHashCoversTheFirstHalfOfThePasswordAndTheStoredHashPasses)
{
    // What the README says of the check the suite's stored passwords depend on.
    LoginDatabase db;
    for (const char *password : {"titQQ", "titok", "715FC8AB0F38D83BF7A416D762311E34"}) {
        EXPECT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QString::fromLatin1(password), false)) << password;
        EXPECT_EQ(Session().UserId, 1) << password;
    }
    for (const char *password : {"tiQok", "titQ", "titokk"})
        EXPECT_FALSE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QString::fromLatin1(password), true)) << password;
}

// Three logins in one database, each one replacing the session fields, rights and shortcuts of the
// one before. A language other than 1 switches TranslateOn on, and a user with no language gets
// language 1.
TEST(UserLogin, LoginFillsTheSessionRightsAndShortCuts)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    EXPECT_EQ(Session().UserSzigsz, "AB123456");
    EXPECT_EQ(Session().UserAlcnum, 5);
    EXPECT_EQ(Session().LanguageCode, 1);
    EXPECT_FALSE(Session().TranslateOn);
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT101")));
    EXPECT_FALSE(CheckRight(QStringLiteral("HOT103")));
    QString window;
    // When CheckShortCut returns true, it fills window with the window bound to that key code.
    EXPECT_TRUE(CheckShortCut(16464, window));
    EXPECT_EQ(window, "HOT101");

    // Missing ALCNUM and a language other than the built-in one.
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
    EXPECT_EQ(Session().UserSzigsz, "");
    EXPECT_EQ(Session().UserAlcnum, 0);
    EXPECT_EQ(Session().LanguageCode, 2);
    EXPECT_TRUE(Session().TranslateOn);
    EXPECT_FALSE(CheckRight(QStringLiteral("FRO201")));
    EXPECT_TRUE(CheckShortCut(113, window));
    EXPECT_EQ(window, "HOT102");
    // Shortcuts are replaced rather than added to: key 16464 belonged to the previous user.
    EXPECT_FALSE(CheckShortCut(16464, window));

    // No language: the first one.
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("mvs"), QStringLiteral("szerviz"), true));
    EXPECT_EQ(Session().LanguageCode, 1);
}

// With false, a refusal keeps the last successful login's names, rights and two shortcuts. With
// true, the session drops to id -1, source 1 and empty names, and the rights and shortcut lists
// are emptied. Neither mode removes the HOTNPL event or the connection's HOTUSR row.
TEST(UserLogin, AFailedLoginKeepsOrClearsTheSession)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    const QString anna = Who();

    EXPECT_FALSE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("rossz"), false));
    EXPECT_EQ(Who(), anna);
    EXPECT_TRUE(CheckRight(QStringLiteral("HOT101")));
    EXPECT_EQ(ShortCutList().Count(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "1");

    EXPECT_FALSE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("rossz"), true));
    EXPECT_EQ(Who(), "-1/1///");
    EXPECT_EQ(RightsList().Count(), 0);
    EXPECT_EQ(ShortCutList().Count(), 0);
    EXPECT_FALSE(CheckRight(QStringLiteral("HOT101")));
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "1");
    // The session row of the connection stays the last successful login's.
    EXPECT_EQ(db.Value(OwnSessionRow), "1/HOT");
}

// A successful login adds one HOTNPL event with WINKOD LOGIN whose text includes
// GetWorkstationName(), and keeps one HOTUSR row for the connection. Apostrophes in the user name
// and in SystemCode must reach both rows unchanged.
TEST(UserLogin, LoginWritesTheEventAndOneSessionRow)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("O'BRIEN"), QStringLiteral("x'y"), true));
    EXPECT_EQ(db.Value(LastEvent),
              QStringLiteral("2024-03-15|Seán O'Brien felhasználó belép %1 nevű gépen|5|HOT|LOGIN")
                  .arg(GetWorkstationName()));
    EXPECT_EQ(db.Value(OwnSessionRow), "5/HOT");

    // ALREND of the session row comes from the session's SystemCode, so setting it before the
    // second login shows in OwnSessionRow.
    Session().SystemCode = QStringLiteral("FR'O");
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "2");
    // Still one HOTUSR row, because the old row of this connection is removed before the new one
    // is inserted.
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTUSR")), "1");
    EXPECT_EQ(db.Value(OwnSessionRow), "1/FR'O");
}

// The trigger makes every HOTUSR insert raise, so the second login fails at the session row. The
// EIBError leaves CheckPsw, and the event write and the removal of the old row are undone along
// with the failed insert.
TEST(UserLogin, AFailedEventRowUndoesTheLogin)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    db.Exec(QStringLiteral("create exception NO_LOGIN 'no logins today'"));
    db.Exec(QStringLiteral("create trigger HOTUSR_NO for HOTUSR before insert position 1 as begin "
                           "exception NO_LOGIN; end"));
    EXPECT_THROW(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true), EIBError);
    // Neither the event nor the removal of the old session row stays.
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "1");
    EXPECT_EQ(db.Value(OwnSessionRow), "1/HOT");
}

// SetServiceAccessCheck decides which code the upper-case MVS login accepts. An accepted code logs
// in as id 100, source 0, language 2 and ALCNUM 7. The name is read from HOTALK row 100 at each
// login, as the rename before the second login shows.
TEST(UserLogin, ServiceUserWithTheDaysAccessCode)
{
    LoginDatabase db;
    TUserLogin::SetServiceAccessCheck([](const QString &code) { return code == QLatin1String("K7Q2X9"); });
    EXPECT_FALSE(TUserLogin::CheckPsw(QStringLiteral("MVS"), QStringLiteral("K7Q2X8"), false));
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("MVS"), QStringLiteral("K7Q2X9"), true));
    EXPECT_EQ(Who(), "100/0/Morvane service/MVS/K7Q2X9");
    EXPECT_EQ(Session().LanguageCode, 2);
    EXPECT_EQ(Session().UserAlcnum, 7);
    // No rights list, yet every window is granted; the shortcuts are loaded.
    EXPECT_EQ(RightsList().Count(), 0);
    EXPECT_TRUE(CheckRight(QStringLiteral("GYO999")));
    QString window;
    EXPECT_TRUE(CheckShortCut(123, window));
    EXPECT_EQ(window, "HOT999");
    EXPECT_EQ(db.Value(OwnSessionRow), "100/HOT");

    db.Exec(QStringLiteral("update HOTALK set ALKNEV = 'Szerviz' where ALKKOD = 100"));
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("MVS"), QStringLiteral("K7Q2X9"), true));
    EXPECT_EQ(Session().UserName, "Szerviz");
}

// A null ALKSRC cannot be read as an integer, so CheckPsw throws EConvertError before it fills
// anything. The session stays fresh even though true was passed.
TEST(UserLogin, AUserRowThatIsNoIntegerRaisesAndChangesNothing)
{
    LoginDatabase db;
    db.Exec(QStringLiteral("update HOTALK set ALKSRC = null where ALKKOD = 1"));
    EXPECT_THROW(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true), EConvertError);
    EXPECT_EQ(Who(), "0/0///");
}

// A night-audit test that reports true makes CheckPsw return true but terminate the application,
// with no HOTNPL event and no session row written. The guard restores the startup state so the
// terminated flag does not reach later tests.
TEST(UserLogin, NightAuditStopsTheLogin)
{
    LoginDatabase db;
    const auto restore = qScopeGuard([] { Application().RestoreStartupState(); });
    TUserLogin::SetNightAuditTest([] { return true; });
    EXPECT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "0");
    EXPECT_EQ(db.Value(OwnSessionRow), "<none>");
}

// A success followed by a refusal must not add the two night-audit texts to the constant list a
// second time, so its count stays the size of BuiltInTexts(). The values keep their %s
// placeholders and \r\n breaks.
TEST(UserLogin, TheNightAuditTextsAreThereOnce)
{
    LoginDatabase db;
    TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true);
    TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("rossz"), true);
    TStringList &texts = GlobalTransl()->ListConst();
    EXPECT_EQ(texts.Count(), int(BuiltInTexts().size()));
    EXPECT_EQ(texts.Values(QStringLiteral("HRobj_NightAuditRunning")),
              QString::fromUtf8("A zárás folyamatban van! \r\n\r\nVárható hátralévő idő: %s \r\n"
                                "Zárást végző gép: %s"));
    EXPECT_EQ(texts.Values(QStringLiteral("HRobj_NightAuditRunningQ")),
              QString::fromUtf8("Ennek ellenére mégis belép?"));
}

// The key is looked up in the named user's language, with a fallback to the default language for
// an unknown or inactive user; an unknown key gives an empty string. Giving inactive user 3
// language 2 shows that inactivity, not a missing language, causes the fallback.
TEST(UserLogin, XTranslatedTextInTheUsersOrTheDefaultLanguage)
{
    LoginDatabase db;
    const QString key = QStringLiteral("RC_NINCS_JOG_A_MUVELETHEZ");
    const QString hungarian = QString::fromUtf8("Nincs joga a művelethez!");
    EXPECT_EQ(TUserLogin::GetXTranslatedStr(key, QStringLiteral("PETER")), "You have no right to this operation!");
    EXPECT_EQ(TUserLogin::GetXTranslatedStr(key, QStringLiteral("ANNA")), hungarian);
    EXPECT_EQ(TUserLogin::GetXTranslatedStr(key, QStringLiteral("NOBODY")), hungarian);
    // An inactive user's language is not used.
    db.Exec(QStringLiteral("update HOTALK set NYEKOD = 2 where ALKKOD = 3"));
    EXPECT_EQ(TUserLogin::GetXTranslatedStr(key, QStringLiteral("BELA")), hungarian);
    EXPECT_EQ(TUserLogin::GetXTranslatedStr(QStringLiteral("RC_NINCS"), QStringLiteral("ANNA")), "");
}

// A granted CheckRight puts the other user's id and rights into the session, while LoginName keeps
// the logged-in name. User 1's rights include FRO201, which user 2's did not. Unlike CheckPsw,
// this accepts an inactive user.
TEST(UserLogin, ReAuthenticationChecksOneRight)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
    EXPECT_TRUE(TUserLogin::CheckRight(QStringLiteral("ANNA"), QStringLiteral("titok"), QStringLiteral("HOT192")));
    // The session's user and rights are now ANNA's; the names stay.
    EXPECT_EQ(Session().UserId, 1);
    EXPECT_EQ(Session().LoginName, "PETER");
    EXPECT_TRUE(CheckRight(QStringLiteral("FRO201")));

    // An inactive user passes the re-authentication.
    EXPECT_TRUE(TUserLogin::CheckRight(QStringLiteral("BELA"), QStringLiteral("regi"), QStringLiteral("HOT192")));
    EXPECT_EQ(Session().UserId, 3);
}

// Each refusal throws the no-right text and leaves the earlier login's session and rights as they
// were. The text is in the named user's language only when that user authenticates.
TEST(UserLogin, ARefusedReAuthenticationKeepsTheSession)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    const QString anna = Who();
    struct Case {
        const char *name;
        const char *password;
        const char *message;
    };
    const Case cases[] = {
        // A wrong password is nobody: not user 0, who holds the right.
        {"ANNA", "rossz", "Nincs joga a művelethez!"},
        {"NOBODY", "x", "Nincs joga a művelethez!"},
        // PETER has no right to HOT192; his text is in his language.
        {"PETER", "plain1", "You have no right to this operation!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] {
                      TUserLogin::CheckRight(QString::fromUtf8(c.name), QString::fromUtf8(c.password),
                                             QStringLiteral("HOT192"));
                  }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(Who(), anna);
        EXPECT_TRUE(CheckRight(QStringLiteral("FRO201")));
    }
}

// With no access check set, the service login is refused by returning false, and user 1 stays.
// Once the code is accepted, the session becomes id 100 but keeps source 1 from the earlier login,
// whereas a service login through CheckPsw sets source 0.
TEST(UserLogin, ReAuthenticationOfTheServiceUser)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    // A wrong code is a plain refusal.
    EXPECT_FALSE(TUserLogin::CheckRight(QStringLiteral("MVS"), QStringLiteral("K7Q2X9"), QStringLiteral("HOT192")));
    EXPECT_EQ(Session().UserId, 1);
    TUserLogin::SetServiceAccessCheck([](const QString &code) { return code == QLatin1String("K7Q2X9"); });
    EXPECT_TRUE(TUserLogin::CheckRight(QStringLiteral("MVS"), QStringLiteral("K7Q2X9"), QStringLiteral("HOT192")));
    EXPECT_EQ(Session().UserId, 100);
    EXPECT_EQ(Session().UserSource, 1);
}

namespace {

// Reads JELSZO as text, so a test can see whether a change stored the password plain or hashed.
QString StoredPassword(LoginDatabase &db, int alkkod)
{
    return db.Value(QStringLiteral("select JELSZO from HOTALK where ALKKOD = %1").arg(alkkod));
}

// The option row that ChangePassword consults: "I" gives the hashed form, as the storing test
// shows.
const QString SecPwd =
    QStringLiteral("select COMVAL from HOTPRM where WINDOW = 'HotX19' and PARNAM = 'SysPar' and COMNAM = 'SecPwd'");

} // namespace

// Each case meets a different refusal: a new password of only whitespace, a confirmation that
// differs in case, a wrong old password, and a user without the right, whose text comes in that
// user's language.
TEST(UserLogin, PasswordChangeRefusals)
{
    LoginDatabase db;
    struct Case {
        const char *name;
        const char *password;
        const char *newPassword;
        const char *check;
        const char *message;
    };
    const Case cases[] = {
        {"ANNA", "titok", "  \t ", "  \t ", "Az új jelszó nem lehet üres!"},
        {"ANNA", "titok", "Uj", "uj", "Az új jelszó és a megerősítése nem egyezik!"},
        {"ANNA", "rossz", "uj", "uj", "Nincs joga a művelethez!"},
        {"PETER", "plain1", "uj", "uj", "You have no right to this operation!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newPassword);
        EXPECT_EQ(ErrorOf([&] {
                      TUserLogin::ChangePassword(QString::fromUtf8(c.name), QString::fromUtf8(c.password),
                                                 QString::fromUtf8(c.newPassword),
                                                 QString::fromUtf8(c.check));
                  }),
                  QString::fromUtf8(c.message));
    }
    // A service user with a wrong code is not allowed.
    EXPECT_EQ(ErrorOf([] {
                  TUserLogin::ChangePassword(QStringLiteral("MVS"), QStringLiteral("x"), QStringLiteral("uj"),
                                             QStringLiteral("uj"));
              }),
              QString::fromUtf8("A jelszó módosítása nem engedélyezett!"));
    // Without the suite's wording of the refusal the built-in text stands.
    db.Exec(QStringLiteral("delete from HOTTRL where COMNAM = 'RC_NINCS_JOG_A_MUVELETHEZ'"));
    EXPECT_EQ(ErrorOf([] {
                  TUserLogin::ChangePassword(QStringLiteral("ANNA"), QStringLiteral("rossz"), QStringLiteral("uj"),
                                             QStringLiteral("uj"));
              }),
              QString::fromUtf8("Nincs jogosultsága a művelethez!"));
    // None of the refusals touched the seeded passwords: user 1's hashed value and user 2's plain
    // one.
    EXPECT_EQ(StoredPassword(db, 1), "715FC8AB0F38D83BF7A416D762311E34");
    EXPECT_EQ(StoredPassword(db, 2), "plain1");
}

// Runs once with the default option and once with SecPwd set to "I" through SetRuntimeParam.
// Either way the change logs the user in with the new password, writes one HOTNPL event, and makes
// the old password fail. The non-ASCII new password checks that both forms of storage keep its
// characters.
TEST(UserLogin, PasswordChangeStoresPlainOrHashedAndLogsIn)
{
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure);
        LoginDatabase db;
        if (secure)
            SetRuntimeParam(QStringLiteral("HotX19"), QStringLiteral("SysPar"), QStringLiteral("SecPwd"),
                            QStringLiteral("I"), nullptr);
        EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("ANNA"), QStringLiteral("titok"),
                                               QString::fromUtf8("Új!"), QString::fromUtf8("Új!")));
        EXPECT_EQ(StoredPassword(db, 1), secure ? QStringLiteral("15B7B974DD9A0CAE02461934BADD84B2")
                                                : QString::fromUtf8("Új!"));
        // The option's row is made with "N" when missing.
        EXPECT_EQ(db.Value(SecPwd), secure ? "I" : "N");
        EXPECT_EQ(Who(), QString::fromUtf8("1/1/Kovács Anna/ANNA/Új!"));
        EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "1");
        EXPECT_FALSE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), false));
        EXPECT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QString::fromUtf8("Új!"), false));
    }
}

// Apostrophes in the login and in both passwords must survive the update, and a successful change
// also logs in user 5.
TEST(UserLogin, PasswordChangeOfNamesWithApostrophes)
{
    LoginDatabase db;
    EXPECT_TRUE(TUserLogin::ChangePassword(QStringLiteral("O'BRIEN"), QStringLiteral("x'y"), QStringLiteral("a'b "),
                                           QStringLiteral("a'b ")));
    // Stored untrimmed.
    EXPECT_EQ(StoredPassword(db, 5), "a'b ");
    EXPECT_EQ(Session().UserId, 5);
}

// For an inactive user, ChangePassword returns false rather than throwing. The stored value and
// the HOTNPL count of the earlier login stay as they were.
TEST(UserLogin, AnInactiveUsersPasswordIsNotChanged)
{
    LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    EXPECT_FALSE(TUserLogin::ChangePassword(QStringLiteral("BELA"), QStringLiteral("regi"), QStringLiteral("uj"),
                                            QStringLiteral("uj")));
    EXPECT_EQ(StoredPassword(db, 3), "B0ED36CC5AFF3CAC70C5E02F11D695FA");
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTNPL")), "1");
}

namespace {

// A main window that keeps the numbers of the window messages it gets.
class TMessageLog : public TForm {
public:
    // Message numbers in arrival order, so the whole sequence can be compared.
    QList<unsigned> Messages;

protected:
    // Records only TMessageEvent deliveries, then passes every event on to TForm.
    bool event(QEvent *event) override
    {
        if (event->type() == TMessageEvent::EventType())
            Messages << static_cast<TMessageEvent *>(event)->Msg();
        return TForm::event(event);
    }
};

} // namespace

// With a THot_M over the test database and this form as the main form, a login in the default
// language posts nothing. A login in language 2 posts WM_STARTFORMTRANSLATE and loads that
// language into the global translator. processEvents delivers the posted message before the
// checks. The guard also clears the translator list so later tests see the default texts.
TEST(UserLogin, ALoginInAnotherLanguageTranslatesTheProgram)
{
    LoginDatabase db;
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    TMessageLog mainForm;
    Application().SetMainForm(&mainForm);
    const auto restore = qScopeGuard([] {
        Application().RestoreStartupState();
        GlobalTransl()->List().Clear();
    });

    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    QApplication::processEvents();
    EXPECT_TRUE(mainForm.Messages.isEmpty());

    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
    QApplication::processEvents();
    EXPECT_EQ(mainForm.Messages, QList<unsigned>{WM_STARTFORMTRANSLATE});
    // The global translator now holds the texts of language 2.
    EXPECT_EQ(GlobalTransl()->GetRes(QStringLiteral("NINCS_JOG_A_MUVELETHEZ")), "You have no right to this operation!");
}
