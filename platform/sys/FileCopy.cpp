#include "platform/sys/FileCopy.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tp {

namespace {

constexpr int NameAttempts = 10;

QString SystemReason()
{
    return QString::fromStdString(std::generic_category().message(errno));
}

// A new file of a free name in the target's folder; a name is tried afresh
// only when another file has it.
void OpenBeside(QFile &file, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    for (int attempt = 1;; ++attempt) {
        const QString name = QStringLiteral("%1/.tp-%2.tmp")
                                 .arg(folder)
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        const QFileInfo taken(name);
        if (attempt == NameAttempts || !(taken.exists() || taken.isSymLink()))
            throw Exception(file.errorString());
    }
}

} // namespace

void CopyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(in.errorString());
    struct stat status {};
    if (::fstat(in.handle(), &status) != 0)
        throw Exception(SystemReason());
    QFile out;
    OpenBeside(out, target);
    TScopeGuard removeCopy([&out] { out.remove(); });
    char buffer[65536];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0)
            throw Exception(in.errorString());
        if (read == 0)
            break;
        if (out.write(buffer, read) != read)
            throw Exception(out.errorString());
    }
    // The times are set after the last write, which would change them.
    if (!out.flush())
        throw Exception(out.errorString());
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (::futimens(out.handle(), times) != 0 || ::fsync(out.handle()) != 0)
        throw Exception(SystemReason());
    out.close();
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw Exception(SystemReason());
    removeCopy.Dismiss();
}

} // namespace tp
