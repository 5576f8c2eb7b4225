#include "tallyport/framework/login/DotUse.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/framework/login/EncodePassword.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/ui/app/MessageBox.h"

namespace tp {

namespace {

// The credential-store entries of the service login.
constexpr int ServiceUser = 20005;
constexpr int ServicePassword = 20006;

int ReportError(const std::exception &error)
{
    ShowMessage(QStringLiteral("Hiba a DOTUSE rögzitésnél: ") + ExceptionText(error));
    return -1;
}

} // namespace

TDotUse::TDotUse(const TIBDatabase &database) : FConnection(std::make_unique<TIBDatabase>())
{
    FConnection->SetDatabaseName(database.DatabaseName());
    FConnection->SetParams({QStringLiteral("user_name=") + TMVRSACrypt::GetRSAString(ServiceUser),
                            QStringLiteral("password=") + TMVRSACrypt::GetRSAString(ServicePassword),
                            QStringLiteral("lc_ctype=UTF8")});
    FConnection->Open();
}

TDotUse::~TDotUse()
{
    FConnection->Close();
}

int TDotUse::UpdatePassword(int alkkod, const QString &password)
{
    try {
        TIBTransaction transaction;
        // Whatever leaves the block unfinished is undone.
        transaction.SetDefaultAction(TTransactionAction::TARollback);
        transaction.SetDefaultDatabase(FConnection.get());
        transaction.StartTransaction();
        TIBSQL link;
        link.SetDatabase(FConnection.get());
        link.SetTransaction(&transaction);
        link.SetSQL(FormatSql(QStringLiteral("select   ALK.DOTUSE,   USE.PASSWORDSALT from   HOTALK ALK join   "
                                             "DOTUSE USE on (ALK.DOTUSE = USE.PKID) where   ALK.ALKKOD = %d"),
                              {alkkod}));
        link.ExecQuery();
        if (!link.Eof() && !link.Fields(0).IsNull()) {
            const QString salt = link.Fields(1).IsNull() ? QString() : link.Fields(1).AsString();
            TIBSQL update;
            update.SetDatabase(FConnection.get());
            update.SetTransaction(&transaction);
            update.SetSQL(QStringLiteral("update DOTUSE set USERPASSWORD = :USERPASSWORD where PKID = :PKID"));
            update.ParamByName(QStringLiteral("USERPASSWORD"))
                .SetValue(TEncodePassword::EncodePassword(password, salt));
            // The key is a byte string: it goes back as the bytes it came as.
            update.ParamByName(QStringLiteral("PKID")).SetValue(link.Fields(0).AsString());
            update.ExecQuery();
        }
        transaction.Commit();
        return 0;
    } catch (const std::exception &error) {
        return ReportError(error);
    }
}

int TDotUse::SyncPassword(const TIBDatabase &database, int alkkod, const QString &password)
{
    std::unique_ptr<TDotUse> dotUse;
    try {
        dotUse = std::make_unique<TDotUse>(database);
    } catch (const std::exception &error) {
        return ReportError(error);
    }
    return dotUse->UpdatePassword(alkkod, password);
}

} // namespace tp
