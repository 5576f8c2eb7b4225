#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tptest {

TempDir::TempDir()
{
    QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QString TempDir::Write(const QString &name, const QByteArray &content, bool executable) const
{
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return path;
}

QString TempDir::WriteBig(const QString &name, const QByteArray &head, int megabytes) const
{
    QByteArray megabyte(1 << 20, 'x');
    megabyte.replace(0, head.size(), head);
    const QString path = Write(name, megabyte);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::Append)) << path.toStdString();
    megabyte.fill('x');
    for (int i = 1; i < megabytes; ++i)
        if (file.write(megabyte) != megabyte.size()) {
            ADD_FAILURE() << path.toStdString() << ": " << file.errorString().toStdString();
            break;
        }
    return path;
}

} // namespace tptest
