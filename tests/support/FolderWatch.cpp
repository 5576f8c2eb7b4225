#include "support/FolderWatch.h"

#include "tallyport/platform/sys/FileCopy.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <climits>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tptest {

FolderWatch::FolderWatch(const QString &folder) : FHandle(::inotify_init1(IN_CLOEXEC))
{
    if (FHandle >= 0)
        ::inotify_add_watch(FHandle, QFile::encodeName(folder).constData(), IN_CREATE);
}

FolderWatch::~FolderWatch()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

QString FolderWatch::NextMade()
{
    while (FPending.isEmpty()) {
        pollfd ready{FHandle, POLLIN, 0};
        if (FHandle < 0 || ::poll(&ready, 1, 60000) != 1)
            return QString();
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        const ssize_t read = ::read(FHandle, buffer, sizeof buffer);
        if (read <= 0)
            return QString();
        for (ssize_t at = 0; at < read;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0)
                FPending << QFile::decodeName(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return FPending.takeFirst();
}

QString CopyTemporaryName(qint64 process, const QString &digits)
{
    static const QString machine = [] {
        const TempDir dir;
        const QString source = dir.Write(QStringLiteral("forrás"), "x");
        FolderWatch watch(dir.Path());
        tp::CopyFileReplacing(source, dir.File(QStringLiteral("cél")));
        static const QRegularExpression name(QStringLiteral("^\\.tp-([0-9a-f]+)-[0-9]+-[0-9a-f]{16}\\.tmp$"));
        for (QString made = watch.NextMade(); !made.isEmpty(); made = watch.NextMade())
            if (const QRegularExpressionMatch match = name.match(made); match.hasMatch())
                return match.captured(1);
        return QString();
    }();
    return QStringLiteral(".tp-%1-%2-%3.tmp").arg(machine).arg(process).arg(digits);
}

} // namespace tptest
