#include "tallyport/platform/sys/AliasDirectory.h"

#include "tallyport/platform/sys/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace tp {

TAliasDirectory::TAliasDirectory() : FFileName(DefaultFile()) {}

TAliasDirectory::TAliasDirectory(const QString &fileName) : FFileName(fileName) {}

QString TAliasDirectory::DefaultFile()
{
    const QString fromEnvironment = qEnvironmentVariable("TP_ALIAS_FILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString user = QDir::homePath() + QStringLiteral("/.config/tallyport/aliases.conf");
    if (QFileInfo::exists(user))
        return user;
    return QStringLiteral("/etc/tallyport/aliases.conf");
}

bool TAliasDirectory::IsAlias(const QString &name) const
{
    return !name.isEmpty() && TIniFile(FFileName).SectionExists(name);
}

QStringList TAliasDirectory::GetAliasParams(const QString &name) const
{
    return name.isEmpty() ? QStringList() : TIniFile(FFileName).ReadSectionValues(name);
}

QString TAliasDirectory::AliasParam(const QString &name, const QString &key) const
{
    return name.isEmpty() ? QString() : TIniFile(FFileName).ReadString(name, key, QString());
}

} // namespace tp
