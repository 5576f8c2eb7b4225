#include "tallyport/framework/forms/VersionCheck.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QList>
#include <optional>

namespace tp {

namespace {

constexpr int ChecksPerQuery = 10;
constexpr int StoredSystemCodeLength = 5;

std::optional<QList<qlonglong>> VersionParts(const QString &version)
{
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<qlonglong> parts;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong number = part.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        parts.append(number);
    }
    return parts;
}

} // namespace

bool IsLaterVersion(const QString &running, const QString &newest)
{
    const auto runningParts = VersionParts(running);
    const auto newestParts = VersionParts(newest);
    if (!runningParts || !newestParts)
        return false;
    const qsizetype count = std::max(runningParts->size(), newestParts->size());
    for (qsizetype i = 0; i < count; ++i) {
        const qlonglong have = i < runningParts->size() ? runningParts->at(i) : 0;
        const qlonglong latest = i < newestParts->size() ? newestParts->at(i) : 0;
        if (have != latest)
            return have < latest;
    }
    return false;
}

QString VersionSystemCode()
{
    return Session().SystemCode.left(StoredSystemCodeLength);
}

bool IsNewVersion()
{
    // Without an open database no newer release is known.
    if (!NativeDatabase() || !NativeDatabase()->Connected())
        return false;
    TSession &session = Session();
    if (session.NewestVersionChecks == 0)
        session.NewestVersion = SelectValue(
            QStringLiteral("select first 1 coalesce(vermaj,0)||'.'||coalesce(vermin,0)||'.'||coalesce(verrel,0)||'.'||"
                           "coalesce(verbld,0) from HOTVHY where ALREND = ") +
                QuotedStr(VersionSystemCode()) + QStringLiteral(" order by KEZDAT DESC"),
            QString());
    const bool result = IsLaterVersion(session.RunningVersion, session.NewestVersion);
    session.NewestVersionChecks =
        session.NewestVersionChecks + 1 >= ChecksPerQuery ? 0 : static_cast<std::uint16_t>(session.NewestVersionChecks + 1);
    return result;
}

QString VersionCaption(const QString &caption)
{
    const QString &warning = Session().VersionWarning;
    if (!warning.isEmpty())
        return caption + QStringLiteral(" >>> ") + warning;
    if (IsNewVersion())
        return caption + QStringLiteral(" >>> ") + TranslateByKey(QStringLiteral("NewW"));
    return caption;
}

void ApplyVersionCaption(TForm &window)
{
    window.SetCaption(VersionCaption(window.Caption()));
}

} // namespace tp
