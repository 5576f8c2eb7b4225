#pragma once

#include "tallyport/platform/ui/app/Messages.h"

#include <QString>
#include <functional>

namespace tp {

// Posted to the main window after a login in a language other than the
// built-in one: the start screen translates itself again.
inline constexpr unsigned WM_STARTFORMTRANSLATE = WM_USER + 252;

// The service user: its login name and its user code.
inline const QString ServiceLoginName = QStringLiteral("MVS");
inline constexpr int ServiceUserId = 100;

// The suite's password hash, as the user table stores it: the MD5 digest of
// the first n bytes (not 2n) of the UTF-16LE text of an n-character
// password, as 32 upper-case hexadecimal digits.
QString HashPassword(const QString &password);

// Who is logged in: the login check against HOTALK, the re-authentication
// that guards an operation, and the password change. The login dialogs call
// these; they need no window.
class TUserLogin {
public:
    TUserLogin() = delete;

    using TServiceAccessCheck = std::function<bool(const QString &password)>;
    using TNightAuditTest = std::function<bool()>;

    // The test of the service user's daily access code. Until a program sets
    // one every code is refused, so "MVS" cannot log in.
    static void SetServiceAccessCheck(TServiceAccessCheck check);
    static bool IsServiceAccessCode(const QString &password);
    // The start screen's question whether the night audit is running; until
    // one is set it never is.
    static void SetNightAuditTest(TNightAuditTest test);

    // Logs the user in: the active HOTALK row whose JELSZO holds the hash or
    // the plain password ("MVS" with the daily access code is the service
    // user) fills the session, the rights and the shortcuts, and the login is
    // written to HOTNPL and HOTUSR. A failure changes nothing, or, with
    // clearOnError, leaves nobody logged in.
    static bool CheckPsw(const QString &userName, const QString &userPassword, bool clearOnError);
    // Re-authenticates a user for one operation: True when the name and
    // password are right and the user holds the window's right; the session
    // then belongs to that user. A refused right raises with the
    // translated "RC_NINCS_JOG_A_MUVELETHEZ" text; the session is then left
    // as it was. False, without raising, for "MVS" with a wrong code.
    static bool CheckRight(const QString &userName, const QString &userPassword, const QString &windowName);
    // Changes an active user's password (hashed when the "SecPwd" option is
    // on), logs in with it and updates the web user when the database has
    // one. Raises for an empty new password, a user without the right to
    // change it and a confirmation that differs; False when the old password
    // is wrong or the user is inactive (nothing changes then).
    static bool ChangePassword(const QString &userName, const QString &userPassword, const QString &newPassword,
                               const QString &newPasswordChk);
    // The HOTTRL text of a message of no window ("XRESTRL") in the language
    // of the active user of that login name, else in the default language;
    // empty when there is none.
    static QString GetXTranslatedStr(const QString &comNam, const QString &userName);
    // The runtime parameter "HotX19"/"SysPar"/"SecPwd" is "I" (created as
    // "N" when missing): new passwords are stored hashed.
    static bool SecurePasswordsOn();
};

} // namespace tp
