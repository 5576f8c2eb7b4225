#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace tp {

// The work of the graphic login around its connection, which needs no
// window: the login lines of the connection, the languages and the automatic
// service login once it is open, the text of a connect error and the name of
// the last user who logged in on this computer.
class TLoginStart {
public:
    TLoginStart() = delete;

    // The connection's user line: the credential store's user line start
    // followed by the workstation name.
    static QString LoginLine();
    // The password line: the store's password line start followed by the
    // machine-local password piece.
    static QString PasswordLine();

    // The built-in language from the system setting "HOT"/"HUN_LANG" (1,
    // after a warning with `missingText`, when it is missing or no number)
    // and the user's language from the default language row of HOTNSZ (the
    // built-in one when there is none); True when translation is on.
    static bool SetUpLanguages(const QString &missingText);
    // Logs the service user in without a password (for a program that needs
    // no login) and records the connection in HOTUSR.
    static void ServiceLogin();

    // The text shown for the error that ended a connect: an ECustomException
    // is a key whose text `translate` gives; any other is its class name,
    // " :: " and its message.
    static QString ConnectErrorText(const std::exception_ptr &error,
                                    const std::function<QString(const QString &key)> &translate);

    // "LastUserName" of the current user's key "\Software\Morvane": read
    // without creating the key (empty when there is none), written creating it.
    static QString LastUserName();
    static void SaveLastUserName(const QString &userName);
};

} // namespace tp
