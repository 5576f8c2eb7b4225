/*
 * Runs the start-up version checks that come after the login. Run first builds the about-box text,
 * then checks the database client library against the server generation, and then calls
 * IsVersionOK, which weighs the program's version against the system's required version and the
 * newest row in HOTVHY. IsVersionOK may register the running version through RegisterVersion, and
 * Run writes outdated or newer-patch starts to HOTNPL through LogVersionEvent. The checks read
 * system values through Hot_M and keep the session's RunningVersion and VersionWarning up to date.
 * LogVersionEvent reuses the object's own transaction, and RegisterVersion opens a separate one
 * for each insert.
 */
#include "tallyport/framework/startscreen/StartVersionCheck.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVFileVersion.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/forms/VersionCheck.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/db/IBClientVersion.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBServerProperties.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"

#include <QStringList>
#include <exception>

namespace tp {

namespace {

// Server generation assumed when the server does not say.
const QString UnknownServerGeneration = QStringLiteral("2.5");

// Keys of the stored strings that DatabaseServerVersion joins, in pairs, into the two login lines
// it passes to the server query.
enum : int {
    UserLinePrefix = 20001,
    PasswordLinePrefix = 20002,
    DatabaseUser = 20003,
    DatabasePassword = 20004,
};

const QString Crlf = QStringLiteral("\r\n");

QString Text(const char *key)
{
    return TranslateByKey(QString::fromLatin1(key));
}

// Without Hot_M every system value reads as empty, so every check that compares one against "I"
// comes out false.
QString SystemValue(const QString &alrend, const QString &syskod)
{
    return Hot_M() ? Hot_M()->GetSystemValue(alrend, syskod) : QString();
}

// A missing or non-numeric SQL_PATCH counts as patch 0.
int SqlPatch()
{
    return StrToIntDef(SystemValue(Session().SystemCode, QStringLiteral("SQL_PATCH")), 0);
}

bool IsServiceUser()
{
    return Session().UserId == ServiceUserId;
}

bool Ask(const QString &text, TMsgDlgType type)
{
    return ShowMessageDialog(text, type, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) == mrYes;
}

void Tell(const QString &text, TMsgDlgType type)
{
    ShowMessageDialog(text, type, {TMsgDlgBtn::OK});
}

QString DatabaseServerVersion()
{
    return TIBServerProperties::ServerVersionOf(
        Session().DatabasePath,
        {TMVRSACrypt::GetRSAString(UserLinePrefix) + TMVRSACrypt::GetRSAString(DatabaseUser),
         TMVRSACrypt::GetRSAString(PasswordLinePrefix) + TMVRSACrypt::GetRSAString(DatabasePassword)});
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    const QStringList aParts = a.split(QLatin1Char('.'));
    const QStringList bParts = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < aParts.size() && i < bParts.size(); ++i) {
        // Example: a = "7.6", b = "7.5.9" gives 5 - 6 = -1, so a negative result means b is older
        // than a.
        const int difference = StrToIntDef(bParts[i], 0) - StrToIntDef(aParts[i], 0);
        if (difference != 0)
            return difference;
    }
    return 0;
}

QString VersionInformation(const QString &fileName, int which)
{
    enum : int { FileVersion = 3, ProductVersion = 9 };
    // Only FileVersion and ProductVersion give a text, and both give the same whole version
    // string.
    if (which != FileVersion && which != ProductVersion)
        return QString();
    return TMVFileVersion(fileName).Version().trimmed();
}

// ServerVersion and ClientVersion start as the real queries, and callers may replace them before
// Run. The transaction is owned here and deleted in the destructor, which is why copying is
// forbidden.
TStartVersionCheck::TStartVersionCheck()
    : ProgramVersion(GetExeVersion()), ProgramPath(tp::ProgramPath()), ServerVersion(DatabaseServerVersion),
      ClientVersion(ClientLibraryVersion), FNativeTr(CreateTransaction(false))
{
}

TStartVersionCheck::~TStartVersionCheck()
{
    delete FNativeTr;
}

QString TStartVersionCheck::VersionText() const
{
    const int patch = SqlPatch();
    QString text = Text("VERSION") + ProgramVersion;
    if (patch != 0)
        text += QStringLiteral(" (p%1)").arg(patch);
    if (ProgramPath.toUpper().contains(QLatin1String("DEMO")))
        text = QStringLiteral("DEMO ") + text;
    return text;
}

QString TStartVersionCheck::ServerGeneration() const
{
    try {
        const QString version = ServerVersion().trimmed();
        // The generation is the last three characters of the trimmed text, so a text ending "3.0"
        // gives "3.0".
        return version.size() < 3 ? UnknownServerGeneration : version.right(3);
    } catch (const std::exception &) {
        // Not told: the oldest generation the suite runs on.
        return UnknownServerGeneration;
    }
}

bool TStartVersionCheck::ClientVersionAccepted(const QString &server, const QString &client) const
{
    if (client.isEmpty()) {
        Tell(Text("STHRObj_5"), TMsgDlgType::Warning);
        return true;
    }
    // The comparison is textual, character by character: client "3.0" against server "2.5" passes.
    if (client >= server)
        return true;
    const QString versions = Text("STHRObj_4a") + QLatin1Char(' ') + server + QLatin1Char('.') + Crlf +
                             Text("STHRObj_4b") + QLatin1Char(' ') + client + QLatin1Char('.');
    // The value "I" of HOT/FB_FELULBIRAL lets anyone go on with the older client. Without it, only
    // the service user may go on, and that user's warning also carries the STHRObj_3 prefix.
    const bool override = SystemValue(QStringLiteral("HOT"), QStringLiteral("FB_FELULBIRAL")) == QLatin1String("I");
    if (!IsServiceUser() && !override) {
        Tell(Text("STHRObj_4") + Crlf + versions, TMsgDlgType::Error);
        return false;
    }
    const QString prefix = IsServiceUser() ? Text("STHRObj_3") + QLatin1Char(' ') : QString();
    Tell(prefix + Text("STHRObj_4") + Crlf + Text("STHRObj_4c") + Crlf + versions, TMsgDlgType::Warning);
    return true;
}

bool TStartVersionCheck::Run()
{
    FVersio = VersionText();
    const QString server = ServerGeneration();
    // Only the first character of the generation is shown, so "3.0" appends " [3]".
    FVersio += QStringLiteral(" [") + server.left(1) + QLatin1Char(']');
    QString client;
    try {
        client = ClientVersion().left(3);
    } catch (const std::exception &) {
        // A client library that cannot be asked gives an empty version, which
        // ClientVersionAccepted only warns about.
        client.clear();
    }
    if (!ClientVersionAccepted(server, client))
        return false;
    // Cleared before the check, so only a start that goes on as vcWrongVersion leaves a warning in
    // the session.
    Session().VersionWarning.clear();
    switch (IsVersionOK()) {
    case vcStop:
        return false;
    case vcWrongVersion:
        FVersio = Text("THISISWRONGVERSION") + QLatin1Char(' ') + FVersio;
        Session().VersionWarning = FVersio;
        LogVersionEvent(Text("STForce_2"));
        break;
    case vcNewerPatch:
        LogVersionEvent(Text("STForce_3"));
        break;
    default:
        break;
    }
    return true;
}

int TStartVersionCheck::IsVersionOK()
{
    const QString required = SystemValue(Session().SystemCode, QStringLiteral("EXE_VERSION"));
    const int patch = SqlPatch();
    const QString &version = ProgramVersion;
    Session().RunningVersion = version;
    const bool override = SystemValue(QStringLiteral("HOT"), QStringLiteral("VER_FELULBIRAL")) == QLatin1String("I");
    const bool mayGoOn = override || IsServiceUser();
    const auto complaint = [&](const QString &reference) {
        return Text("STHRObj_1") + QLatin1Char(' ') + reference + QLatin1Char(' ') +
               (override ? Text("STHRObj_1d") : Text("STHRObj_1a")) + Crlf + Text("STHRObj_1b") + version +
               Text("STHRObj_1c");
    };
    // An older program than `reference`: only who may go on chooses to.
    const auto older = [&](const QString &reference) {
        if (!mayGoOn) {
            Tell(complaint(reference), TMsgDlgType::Error);
            return int(vcStop);
        }
        return Ask(complaint(reference) + Crlf + Text("STHRObj_2a"), TMsgDlgType::Error) ? int(vcWrongVersion)
                                                                                          : int(vcStop);
    };
    // An empty required version splits into one part read as 0, so any real version compares as
    // newer and is never stopped here.
    if (CompareVersions(required, version) < 0)
        return older(required);

    TStringList newest;
    SelectFirstRowAsList(QStringLiteral("select first 1 VERMAJ, VERMIN, VERREL, VERBLD, VERPTC from HOTVHY "
                                        "where ALREND = ") +
                             QuotedStr(VersionSystemCode()) + QStringLiteral(" order by KEZDAT DESC"),
                         newest);
    const auto part = [&newest](const char *name) { return StrToIntDef(newest.Values(QString::fromLatin1(name)), 0); };
    const QString latest =
        QStringLiteral("%1.%2.%3.%4").arg(part("VERMAJ")).arg(part("VERMIN")).arg(part("VERREL")).arg(part("VERBLD"));
    const int registeredPatch = part("VERPTC");
    const int rc = CompareVersions(latest, version);
    if (rc < 0)
        return older(latest);
    int result = vcGoOn;
    // A database patch newer than the registered one needs the user's consent; declining stops the
    // program.
    if (patch < registeredPatch)
        result = Ask(Text("STHRObj_2") + Crlf + Text("STHRObj_2a"), TMsgDlgType::Warning) ? vcNewerPatch : vcStop;
    if (result == vcStop || (rc == 0 && patch == registeredPatch))
        return result;
    // Other users register without being asked; only the service user chooses.
    if (!IsServiceUser() || Ask(Text("STHRObj_3") + QLatin1Char(' ') + Text("STHRObj_3a"), TMsgDlgType::Information))
        RegisterVersion(patch);
    return result;
}

void TStartVersionCheck::RegisterVersion(int patch) const
{
    const QStringList parts = ProgramVersion.split(QLatin1Char('.'));
    // Missing version parts are stored as 0, so "7.5" stores 7, 5, 0, 0.
    const auto part = [&parts](qsizetype i) { return i < parts.size() ? StrToIntDef(parts[i], 0) : 0; };
    const TSession &session = Session();
    TIBSQL insert;
    insert.SetDatabase(NativeDatabase());
    StartOwnTransaction(insert, false);
    // If any step before the commit throws, the guard rolls the insert's own transaction back;
    // Dismiss after the commit keeps it from doing so.
    TScopeGuard rollback([&insert] { RollbackOwnTransaction(insert); });
    insert.SetSQL(QStringLiteral("insert into HOTVHY (VHYNUM, KEZDAT, VERBLD, VERMAJ, VERMIN, VERPTC, VERREL, "
                                 "ALREND, ALKSRC, ALKNUM, WSTKOD) values (:VHYNUM, 'now', :VERBLD, :VERMAJ, "
                                 ":VERMIN, :VERPTC, :VERREL, :ALREND, :ALKSRC, :ALKNUM, :WSTKOD)"));
    insert.ParamByName(QStringLiteral("VHYNUM")).SetValue(NextGeneratorValue(QStringLiteral("hotvhy_vhynum_g"), 1));
    insert.ParamByName(QStringLiteral("VERMAJ")).SetValue(part(0));
    insert.ParamByName(QStringLiteral("VERMIN")).SetValue(part(1));
    insert.ParamByName(QStringLiteral("VERREL")).SetValue(part(2));
    insert.ParamByName(QStringLiteral("VERBLD")).SetValue(part(3));
    insert.ParamByName(QStringLiteral("VERPTC")).SetValue(patch);
    insert.ParamByName(QStringLiteral("ALREND")).SetValue(VersionSystemCode());
    insert.ParamByName(QStringLiteral("ALKSRC")).SetValue(session.UserSource);
    insert.ParamByName(QStringLiteral("ALKNUM")).SetValue(session.UserId);
    insert.ParamByName(QStringLiteral("WSTKOD")).SetValue(session.WorkstationId);
    RunQueryWithWaitCursor(insert);
    CommitOwnTransaction(insert);
    rollback.Dismiss();
    // The callback runs only after a successful commit.
    if (OnNewVersionRegistered)
        OnNewVersionRegistered(VersionSystemCode());
}

void TStartVersionCheck::LogVersionEvent(const QString &remark)
{
    // The shared transaction is started only when not already active, so repeated events reuse it.
    if (!FNativeTr->Active())
        FNativeTr->StartTransaction();
    // A failed row leaves no transaction open behind it.
    TScopeGuard rollback([this] {
        if (FNativeTr->Active())
            FNativeTr->Rollback();
    });
    TIBSQL insert;
    insert.SetDatabase(NativeDatabase());
    insert.SetTransaction(FNativeTr);
    // 'today' and 'now' are taken by the server at insert time.
    insert.SetSQL(QStringLiteral("INSERT INTO HOTNPL (NAPDAT, SYSDAT, WINKOD, MEGJEG, ALKKOD, ALREND) "
                                 "VALUES ('today', 'now', 'VERZIO', :MEGJEG, :ALKKOD, :ALREND)"));
    insert.ParamByName(QStringLiteral("MEGJEG")).SetValue(remark);
    insert.ParamByName(QStringLiteral("ALKKOD")).SetValue(Session().UserId);
    insert.ParamByName(QStringLiteral("ALREND")).SetValue(Session().SystemCode);
    RunQueryWithWaitCursor(insert);
    FNativeTr->Commit();
    rollback.Dismiss();
}

} // namespace tp
