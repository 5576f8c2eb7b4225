#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tptest {

// The names made in a folder, told as they are made: a test that must act
// the moment a file appears (a copy's temporary file) waits for it here.
class FolderWatch {
public:
    explicit FolderWatch(const QString &folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Waits (a minute at most) for the next name made in the folder: the
    // name, or empty when none came.
    QString NextMade();

private:
    int FHandle;
    QStringList FPending;
};

// The name of the temporary file that a copy of the process on this
// machine writes, with the digits given: learned from a real copy's.
QString CopyTemporaryName(qint64 process, const QString &digits = QStringLiteral("0123456789abcdef"));

} // namespace tptest
