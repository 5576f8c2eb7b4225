/*
 * Supplies the work of the graphic login that needs no window: the connection's two credential
 * lines, each built from a string of the credential store plus a local value, the language setup
 * and the service login once the connection is open, the text of a connect error and the registry
 * value holding the last user name. Every member is static and stands alone. SetUpLanguages and
 * ServiceLogin write into the shared session object, so what they set is what later code reads
 * from it.
 */
#include "tallyport/framework/login/LoginStart.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/ConnectThread.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"

namespace tp {

namespace {

const QString MorvaneKey = QStringLiteral("\\Software\\Morvane");
const QString LastUserNameValue = QStringLiteral("LastUserName");

} // namespace

QString TLoginStart::LoginLine()
{
    return TMVRSACrypt::GetRSAString(20001) + GetWorkstationName();
}

QString TLoginStart::PasswordLine()
{
    return TMVRSACrypt::GetRSAString(20002) + ReadHiddenPasswordPart();
}

bool TLoginStart::SetUpLanguages(const QString &missingText)
{
    TSession &session = Session();
    // Without the lookup data module the value is empty, which leads to the same warning and
    // fallback as a missing setting.
    const QString hunLang = Hot_M() ? Hot_M()->GetSystemValue(QStringLiteral("HOT"), QStringLiteral("HUN_LANG"))
                                    : QString();
    // The text is trimmed first, so " 2 " gives 2; empty or non-numeric text gives -1, the marker
    // of a missing setting.
    session.BaseLanguageCode = StrToIntDef(Trim(hunLang), -1);
    if (session.BaseLanguageCode == -1) {
        MessageBox(missingText, Application().Title(), MB_OK | MB_ICONWARNING);
        session.BaseLanguageCode = 1;
    }
    // When there is no default row or its NYEKOD is no number, the built-in code is used, so
    // translation stays off; with a built-in code of 1 and a NYEKOD of 2 it turns on.
    session.LanguageCode =
        StrToIntDef(Trim(SelectValue(QStringLiteral("select NYEKOD from HOTNSZ where DEFNYE = 'I'"), QString())),
                    session.BaseLanguageCode);
    session.TranslateOn = session.LanguageCode != session.BaseLanguageCode;
    return session.TranslateOn;
}

void TLoginStart::ServiceLogin()
{
    TSession &session = Session();
    session.LoginName = ServiceLoginName;
    // Cleared so that no password of an earlier login stays in the session.
    session.LoginPassword.clear();
    session.UserId = ServiceUserId;
    session.UserName = QStringLiteral("Morvane service");
    RegisterUserConnection();
}

QString TLoginStart::ConnectErrorText(const std::exception_ptr &error,
                                      const std::function<QString(const QString &key)> &translate)
{
    try {
        // Rethrowing the stored exception lets the catch clauses pick its type, the first matching
        // clause winning; an exception of none of these types leaves this function.
        std::rethrow_exception(error);
    } catch (const ECustomException &custom) {
        return translate(custom.Message());
    } catch (const Exception &known) {
        return ExceptionClassName(known) + QStringLiteral(" :: ") + known.Message();
    } catch (const std::exception &other) {
        return ExceptionClassName(other) + QStringLiteral(" :: ") + QString::fromLocal8Bit(other.what());
    }
}

QString TLoginStart::LastUserName()
{
    TRegistry registry(HKEY_CURRENT_USER);
    return registry.OpenKeyReadOnly(MorvaneKey) ? registry.ReadString(LastUserNameValue) : QString();
}

void TLoginStart::SaveLastUserName(const QString &userName)
{
    TRegistry registry(HKEY_CURRENT_USER);
    // Passing true creates the key when missing; if it cannot be opened the name is simply not
    // written.
    if (registry.OpenKey(MorvaneKey, true))
        registry.WriteString(LastUserNameValue, userName);
}

} // namespace tp
