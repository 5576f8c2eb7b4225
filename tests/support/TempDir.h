#pragma once

#include <QByteArray>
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
    // Writes the file `name` (a path inside the folder; its folders are
    // made), runnable by everybody when asked; returns its full path.
    QString Write(const QString &name, const QByteArray &content, bool executable = false) const;
    // Writes the file `name` of `megabytes` MB that begins with `head`,
    // every byte of it written (no holes): a big file whose copy takes its
    // time; returns its full path.
    QString WriteBig(const QString &name, const QByteArray &head, int megabytes) const;

private:
    QTemporaryDir FDir;
};

} // namespace tptest
