/*
 * Builds the client's start form. The constructor adds a documents menu item named HOT470 to the
 * main menu. CanStart opens the native database named on the form with fixed connection
 * parameters, then returns the result of checking the stored user and password.
 */
#include "ClientStartForm.h"

#include "tallyport/core/Hot.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/MenuItem.h"

TClientStartForm::TClientStartForm(const QString &database, const QString &user, const QString &password)
    : FDatabase(database), FUser(user), FPassword(password)
{
    auto *documents = new tp::TMenuItem(this);
    documents->SetName(QStringLiteral("HOT470"));
    documents->SetCaption(QStringLiteral("Dokumentumok"));
    MainMenu->Items()->Add(documents);
}

bool TClientStartForm::CanStart()
{
    tp::TMVIBDatabase *db = tp::Hot()->NativeDB;
    // Params is cleared first because the operator<< calls below append, so repeated calls would
    // pile up duplicate entries.
    db->Params().clear();
    db->Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey")
                 << QStringLiteral("lc_ctype=UTF8");
    db->SetDatabaseName(FDatabase);
    db->Open();
    return tp::TUserLogin::CheckPsw(FUser, FPassword, true);
}
