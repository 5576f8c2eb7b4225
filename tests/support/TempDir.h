#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tptest {

// A temporary folder the test owns; readable and writable by the database
// server's own user too, so a server can create databases in it.
class TempDir {
public:
    TempDir();
    QString Path() const { return FDir.path(); }
    QString File(const QString &name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
};

} // namespace tptest
