/*
 * Implements the login checks against HOTALK: the login that fills the session, the
 * re-authentication that guards one operation and the password change, with the password hash and
 * a translated-text lookup beside them. Every user lookup goes through FindUserRow, which tries
 * the hashed and then the plain password, so rows stored either way match. The writes of a login
 * run in one transaction, rolled back by a scope guard when a step fails. Two process-wide hooks,
 * the service access check and the night audit test, are set by the program. ChangePassword
 * commits the new password first, then logs in with it through CheckPsw.
 */
#include "tallyport/framework/login/UserLogin.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Query.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"
#include "tallyport/framework/login/DotUse.h"
#include "tallyport/framework/login/EncodePassword.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QCryptographicHash>
#include <memory>

namespace tp {

namespace {

// The right to change one's password.
const QString PasswordChangeWindow = QStringLiteral("HOT192");

// A function-local static is built on its first call, so the hook is ready even when set during
// another file's static initialization; an empty function means no check was set.
TUserLogin::TServiceAccessCheck &ServiceAccessCheck()
{
    static TUserLogin::TServiceAccessCheck check;
    return check;
}

// Empty until SetNightAuditTest is called, and CheckPsw then skips the test.
TUserLogin::TNightAuditTest &NightAuditTest()
{
    static TUserLogin::TNightAuditTest test;
    return test;
}

// The first row of `sql` (with %1 for the quoted login name and %2 for the
// quoted password) as name=value lines, tried with the password's hash first
// and then with the plain password; no lines when neither finds an ALKKOD.
void FindUserRow(const QString &sql, const QString &userName, const QString &password,
                 TIBTransaction *transaction, TStringList &row)
{
    // For a password "abc" the first query compares JELSZO with the 32-digit hash, the second with
    // "abc" itself; the loop stops at the first row that has an ALKKOD, and the list is cleared
    // before each try so nothing of the previous one remains.
    for (const QString &stored : {HashPassword(password), password}) {
        row.Clear();
        SelectFirstRowAsListInTransaction(sql.arg(QuotedStr(userName), QuotedStr(stored)), row, transaction);
        if (!row.Values(QStringLiteral("ALKKOD")).isEmpty())
            return;
    }
    // Callers read an empty list (Count() of 0) as "no such user".
    row.Clear();
}

QString GlobalText(const QString &key)
{
    // Without the global translation object the text is empty, so the exceptions raised with it
    // carry an empty message.
    return GlobalTransl() ? GlobalTransl()->GetRes(key) : QString();
}

// The refusal of a re-authentication: the suite's own wording of the user's
// language when there is one, else the built-in text, so that the refusal
// never reads as an empty message.
QString NoRightMessage(const QString &userName)
{
    const QString text = TUserLogin::GetXTranslatedStr(QStringLiteral("RC_NINCS_JOG_A_MUVELETHEZ"), userName);
    return text.isEmpty() ? TranslateByKey(QStringLiteral("NINCS_JOG_A_MUVELETHEZ")) : text;
}

// The login event and the session row of this connection.
void RecordLogin(TIBTransaction *transaction)
{
    const TSession &session = Session();
    // The insert runs in the caller's transaction, so the commit or rollback covers it together
    // with the HOTUSR row written after it.
    TIBSQL insert;
    insert.SetDatabase(NativeDatabase());
    insert.SetTransaction(transaction);
    // Names go in as parameters: an apostrophe in one is just a character.
    insert.SetSQL(QStringLiteral("insert into HOTNPL(NAPDAT, MEGJEG, ALKKOD, ALREND, WINKOD) "
                                 "values (:NAPDAT, :MEGJEG, :ALKKOD, :ALREND, 'LOGIN')"));
    // The date is the date part of the session's Rendszerdatum, not the computer clock.
    insert.ParamByName(QStringLiteral("NAPDAT")).SetValue(TDateTime::FromDate(session.Rendszerdatum.Date()));
    insert.ParamByName(QStringLiteral("MEGJEG"))
        .SetValue(session.UserName + QStringLiteral(" felhasználó belép ") + GetWorkstationName() +
                  QStringLiteral(" nevű gépen"));
    insert.ParamByName(QStringLiteral("ALKKOD")).SetValue(session.UserId);
    insert.ParamByName(QStringLiteral("ALREND")).SetValue(session.SystemCode);
    RunQueryWithWaitCursor(insert);
    RegisterUserConnection(transaction);
}

// The ordinary login: the active user with that name and password.
bool LogInUser(const QString &userName, const QString &userPassword, TIBTransaction *transaction)
{
    TStringList row;
    FindUserRow(QStringLiteral("select ALKSRC, ALKKOD, ALKNEV, SZIGSZ, ALCNUM, NYEKOD from HOTALK where "
                               "(AKTIVE = 'I') and (LOGNEV = %1) AND (JELSZO = %2)"),
                userName, userPassword, transaction, row);
    // Returning here leaves the session untouched.
    if (row.Count() == 0)
        return false;
    // Converted before anything is set, so a bad row leaves the session alone.
    const int userSource = StrToInt(row.Values(QStringLiteral("ALKSRC")));
    const int userId = StrToInt(row.Values(QStringLiteral("ALKKOD")));
    TSession &session = Session();
    session.LoginName = userName;
    session.LoginPassword = userPassword;
    session.UserSource = userSource;
    session.UserId = userId;
    session.UserName = row.Values(QStringLiteral("ALKNEV"));
    session.UserSzigsz = row.Values(QStringLiteral("SZIGSZ"));
    // An empty or non-numeric ALCNUM gives 0 and NYEKOD gives 1.
    session.UserAlcnum = StrToIntDef(row.Values(QStringLiteral("ALCNUM")), 0);
    session.LanguageCode = StrToIntDef(row.Values(QStringLiteral("NYEKOD")), 1);
    // Rights and shortcuts are reloaded in the same transaction for the UserSource and UserId just
    // set.
    ReloadRights(transaction);
    ReloadShortCuts(transaction);
    return true;
}

// The service user with the day's access code.
bool LogInServiceUser(const QString &userPassword, TIBTransaction *transaction)
{
    // The code is checked before the session is touched, so a wrong code leaves the current login
    // as it was.
    if (!TUserLogin::IsServiceAccessCode(userPassword))
        return false;
    TSession &session = Session();
    session.LoginName = ServiceLoginName;
    session.LoginPassword = userPassword;
    session.UserId = ServiceUserId;
    TStringList row;
    SelectFirstRowAsListInTransaction(
        FormatSql(QStringLiteral("select ALKNEV, NYEKOD, ALCNUM from HOTALK where ALKKOD = %d"), {ServiceUserId}),
        row, transaction);
    const QString name = row.Values(QStringLiteral("ALKNEV"));
    // Without a HOTALK row for ServiceUserId the fixed name is used.
    session.UserName = name.isEmpty() ? QStringLiteral("Morvane service") : name;
    session.LanguageCode = StrToIntDef(row.Values(QStringLiteral("NYEKOD")), 1);
    session.UserAlcnum = StrToIntDef(row.Values(QStringLiteral("ALCNUM")), 0);
    // No rights are loaded: every check grants the service user.
    ReloadShortCuts(transaction);
    return true;
}

} // namespace

QString HashPassword(const QString &password)
{
    // Only the first n bytes of the 2n-byte UTF-16LE text are hashed: for "ab" the bytes 61 00 62
    // 00 are cut to 61 00, and that pair is the MD5 input.
    const QByteArray bytes = Utf16LeBytes(password).left(password.size());
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

void TUserLogin::SetServiceAccessCheck(TServiceAccessCheck check)
{
    ServiceAccessCheck() = std::move(check);
}

bool TUserLogin::IsServiceAccessCode(const QString &password)
{
    // With no check set the call is skipped and the code is refused.
    return ServiceAccessCheck() && ServiceAccessCheck()(password);
}

void TUserLogin::SetNightAuditTest(TNightAuditTest test)
{
    NightAuditTest() = std::move(test);
}

bool TUserLogin::CheckPsw(const QString &userName, const QString &userPassword, bool clearOnError)
{
    std::unique_ptr<TIBTransaction> transaction(CreateTransaction(false));
    transaction->StartTransaction();
    // Committed when the login has been dealt with; a failed step undoes the
    // rest, so the event row never stays without the session row.
    TScopeGuard undo([&transaction] {
        // After a Commit the transaction is no longer active, so the guard rolls back only when a
        // step raised first.
        if (transaction->Active())
            transaction->Rollback();
    });

    // The service login name never goes through the HOTALK password lookup.
    const bool result = userName != ServiceLoginName ? LogInUser(userName, userPassword, transaction.get())
                                                     : LogInServiceUser(userPassword, transaction.get());
    // Both login paths write the session only on success, so committing here leaves the previous
    // login in place.
    if (!result && !clearOnError) {
        transaction->Commit();
        return false;
    }

    TSession &session = Session();
    // Recomputed from the language the login set: base 1 and user 2 turn translation on, which
    // posts the retranslate message and starts the global translation; this also runs for a failed
    // login with clearOnError.
    session.TranslateOn = session.BaseLanguageCode != session.LanguageCode;
    if (Application().MainForm() && session.TranslateOn) {
        PostMessage(Application().MainForm(), WM_STARTFORMTRANSLATE, 0, 0);
        InitGlobalTranslation();
    }
    // While the night audit runs the application is told to end, and the login is not written to
    // HOTNPL or HOTUSR.
    if (NightAuditTest() && NightAuditTest()()) {
        Application().Terminate();
        transaction->Commit();
        return result;
    }
    if (result) {
        RecordLogin(transaction.get());
    } else {
        // With clearOnError a failed login empties the session identity, rights and shortcuts, so
        // nobody stays logged in.
        session.LoginPassword.clear();
        session.UserId = -1;
        session.UserName.clear();
        session.LoginName.clear();
        ClearRights();
        ClearShortCuts();
    }
    transaction->Commit();
    return result;
}

bool TUserLogin::CheckRight(const QString &userName, const QString &userPassword, const QString &windowName)
{
    const QString code = RightsWindowCode(windowName);
    int userSource = -1;
    int userId = -1;
    bool known = false;
    // The lookup has no AKTIVE condition and runs outside any transaction.
    if (userName != ServiceLoginName) {
        TStringList row;
        FindUserRow(QStringLiteral("select ALKSRC, ALKKOD from HOTALK where (LOGNEV = %1) AND (JELSZO = %2)"),
                    userName, userPassword, nullptr, row);
        known = row.Count() > 0;
        // An unknown name or wrong password gives an empty row, so the defaults make userId 0, not
        // -1; that reaches the rights check and raises there. Only the service name with a wrong
        // code keeps -1 and returns False.
        userSource = StrToIntDef(row.Values(QStringLiteral("ALKSRC")), 0);
        userId = StrToIntDef(row.Values(QStringLiteral("ALKKOD")), 0);
    } else if (IsServiceAccessCode(userPassword)) {
        known = true;
        userSource = 1;
        userId = ServiceUserId;
    }
    if (userId == -1)
        return false;

    // The rights are read aside: a wrong password or a missing right must not
    // change who is logged in.
    TRightsList rights;
    if (known)
        rights.Load(userSource, userId, nullptr);
    // The code is looked for anywhere in the rights text; an unknown user has an empty list, so
    // the check raises.
    if (!rights.Text().contains(code))
        throw Exception(NoRightMessage(userName));
    // The session changes only after the right is confirmed.
    Session().UserSource = userSource;
    Session().UserId = userId;
    ReloadRights(nullptr);
    return true;
}

bool TUserLogin::ChangePassword(const QString &userName, const QString &userPassword, const QString &newPassword,
                                const QString &newPasswordChk)
{
    // Trimmed first, so a new password of spaces only counts as empty.
    if (Trim(newPassword).isEmpty())
        throw Exception(GlobalText(QStringLiteral("PW_CANNOT_EMPTY")));
    // CheckRight raises its own refusal for a missing right, so this message appears only when it
    // returns False, that is for the service name with a wrong code.
    if (!CheckRight(userName, userPassword, PasswordChangeWindow))
        throw Exception(GlobalText(QStringLiteral("PW_NOT_ALLOWED")));
    // The comparison is exact, letter case included.
    if (newPassword != newPasswordChk)
        throw Exception(GlobalText(QStringLiteral("PW_CONFIRM_ERROR")));

    {
        std::unique_ptr<TIBTransaction> transaction(CreateTransaction(false));
        transaction->StartTransaction();
        TScopeGuard undo([&transaction] {
            if (transaction->Active())
                transaction->Rollback();
        });
        // Only an active user's password changes: an inactive one could not
        // log in with it anyway.
        TStringList row;
        // FindUserRow tries the old password hashed and plain here too.
        FindUserRow(QStringLiteral("select alkkod from hotalk where LOGNEV = %1 and JELSZO = %2 and AKTIVE = 'I'"),
                    userName, userPassword, transaction.get(), row);
        if (row.Count() == 0)
            return false;
        // With the option off the new password is stored as typed; FindUserRow finds it either
        // way.
        const QString stored = SecurePasswordsOn() ? HashPassword(newPassword) : newPassword;
        const int changed = ExecuteSqlInTransaction(QStringLiteral("update HOTALK set JELSZO = %1 where ALKKOD = %2")
                                                        .arg(QuotedStr(stored), row.Values(QStringLiteral("ALKKOD"))),
                                                    transaction.get());
        // Any count other than one returns without committing, and the guard rolls the update
        // back.
        if (changed != 1)
            return false;
        // Committed before CheckPsw opens its own transaction, so the new password is visible to
        // that login.
        transaction->Commit();
    }

    // clearOnError is true, so a failing login here leaves nobody logged in.
    const bool result = CheckPsw(userName, newPassword, true);
    // Yields "DOT" when any non-system table name begins with those three letters, which is taken
    // as the sign of a web user table.
    const QString webUsers = SelectValue(
        QStringLiteral("select distinct(cast(substring(RDB$RELATION_NAME from 1 for 3) as char(3))) from RDB$RELATIONS "
                       "where RDB$SYSTEM_FLAG = 0 and substring(RDB$RELATION_NAME from 1 for 3) = 'DOT' "),
        QString());
    if (webUsers == QLatin1String("DOT"))
        TDotUse::SyncPassword(*NativeDatabase(), Session().UserId, newPassword);
    return result;
}

QString TUserLogin::GetXTranslatedStr(const QString &comNam, const QString &userName)
{
    // When no active user has that login name, alk.nyekod is null and coalesce takes the default
    // language of the HOTNSZ row whose DEFNYE is 'I'; without any matching HOTTRL row the empty
    // default is returned.
    return TQuery::GetValue(
        NativeDatabase().data(),
        {"select", "  trl.transl", "from", "  hotnsz nsz", "left join",
         "  hotalk alk on alk.lognev = :lognev and alk.aktive = :alk_aktive", "left join",
         "  hotsys sys on sys.alrend = 'HOT' and sys.syskod = :syskod", "join",
         "  hottrl trl on trl.nyekod = coalesce(alk.nyekod, nsz.nyekod) and trl.comnam = :comnam and frmnam = "
         ":frmnam ",
         "where", "  nsz.defnye = :defnye"},
        [&](const TParamLookup &params) {
            params(QStringLiteral("lognev")).SetValue(userName);
            params(QStringLiteral("alk_aktive")).SetValue(QStringLiteral("I"));
            params(QStringLiteral("comnam")).SetValue(comNam);
            params(QStringLiteral("syskod")).SetValue(QStringLiteral("RE_HOSLNG"));
            params(QStringLiteral("frmnam")).SetValue(QStringLiteral("XRESTRL"));
            params(QStringLiteral("defnye")).SetValue(QStringLiteral("I"));
        },
        QString());
}

bool TUserLogin::SecurePasswordsOn()
{
    // Only "I" turns the option on; any other value, including the default "N", leaves it off.
    return GetRuntimeParam(QStringLiteral("HotX19"), QStringLiteral("SysPar"), QStringLiteral("SecPwd"),
                           QStringLiteral("N"), nullptr) == QLatin1String("I");
}

} // namespace tp
