/*
 * Extends the database connection so that each connect first learns the server's version text,
 * then swaps in the hidden parameter line that suits it and, on a Firebird 3 server, sets SQL
 * dialect 3. The version is read through the service manager with login lines decoded from the
 * credential store and is cached in the object; CopySettings passes that cache on to a copy of
 * this class.
 */
#include "tallyport/core/MVIBDatabase.h"

#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/platform/db/IBParamBlock.h"
#include "tallyport/platform/db/IBServerProperties.h"

namespace tp {

namespace {
// String table ids that GetRSAString decodes at the moment of use; none is kept decoded in this
// object.
enum : int {
    UserLinePrefix = 20001,
    PasswordLinePrefix = 20002,
    ServiceUser = 20005,
    ServicePassword = 20006,
    HiddenParameter = 20011,
    HiddenValueOther = 20012,
    HiddenValueFB3 = 20013,
};
const QString ConnectTimeoutLine = QStringLiteral("connect_timeout");
} // namespace

TMVIBDatabase::TMVIBDatabase(QObject *owner) : TIBDatabase(owner)
{
}

QString TMVIBDatabase::ServerVersion()
{
    // Only a non-empty answer is cached; an empty one is fetched again on the next call.
    if (FServerVersion.isEmpty())
        FServerVersion = FetchServerVersion().trimmed();
    return FServerVersion;
}

bool TMVIBDatabase::IsFB3()
{
    // A case-sensitive substring test on the trimmed text, so "WI-V3.0.10" counts and "WI-V2.5.9"
    // does not.
    return ServerVersion().contains(QLatin1String("V3.0"), Qt::CaseSensitive);
}

QString TMVIBDatabase::FetchServerVersion()
{
    // Each line joins a decoded line prefix with a decoded value; an id missing from the table
    // adds an empty part.
    QStringList lines{TMVRSACrypt::GetRSAString(UserLinePrefix) + TMVRSACrypt::GetRSAString(ServiceUser),
                      TMVRSACrypt::GetRSAString(PasswordLinePrefix) + TMVRSACrypt::GetRSAString(ServicePassword)};
    // The connection's own connect timeout holds for this first step of its connect too.
    const QString timeout = IBParamBlock::LineValue(Params(), ConnectTimeoutLine);
    if (!timeout.isEmpty())
        lines << ConnectTimeoutLine + QLatin1Char('=') + timeout;
    return TIBServerProperties::ServerVersionOf(DatabaseName(), lines);
}

void TMVIBDatabase::CopySettings(const TIBDatabase &source)
{
    TIBDatabase::CopySettings(source);
    // Only a source of this class carries a cached version, and it fills only an empty cache, so a
    // version already read here is kept.
    if (const auto *library = qobject_cast<const TMVIBDatabase *>(&source); library && FServerVersion.isEmpty())
        FServerVersion = library->FServerVersion;
}

void TMVIBDatabase::DoConnect()
{
    // Must come first: IsFB3 and the hidden value chosen below depend on the version, and this
    // call fills the cache.
    ServerVersion();
    const QString hidden = TMVRSACrypt::GetRSAString(HiddenParameter);
    // A param line equal to these 8 characters, case ignored, is removed (the first such line
    // only) before the new line is appended.
    const QString key = hidden.left(8);
    for (qsizetype i = 0; i < Params().size(); ++i) {
        if (Params()[i].compare(key, Qt::CaseInsensitive) == 0) {
            Params().removeAt(i);
            break;
        }
    }
    const bool fb3 = IsFB3();
    Params().append(hidden + TMVRSACrypt::GetRSAString(fb3 ? HiddenValueFB3 : HiddenValueOther));
    // Set before the base connect so that the connect uses dialect 3.
    if (fb3)
        SetSQLDialect(3);
    TIBDatabase::DoConnect();
}

} // namespace tp
