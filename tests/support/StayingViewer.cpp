#include "support/StayingViewer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tptest {

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gone, or ended and waiting for a parent that does not reap it.
bool Ended(qint64 pid)
{
    const QByteArray status = ReadAll(QStringLiteral("/proc/%1/status").arg(pid));
    return status.isEmpty() || status.contains("\nState:\tZ");
}

} // namespace

StayingViewer::StayingViewer()
    : FPidFile(FDir.File(QStringLiteral("viewer.pid")))
{
    const QByteArray pidFile = QFile::encodeName(FPidFile);
    FProgram = FDir.Write(QStringLiteral("viewer"),
                          "#!/bin/sh\n"
                          "echo $$ > '" + pidFile + ".part' && mv '" + pidFile + ".part' '" + pidFile + "'\n"
                          "exec sleep 120\n",
                          true);
    FDir.Write(QStringLiteral("opener/xdg-open"),
               "#!/bin/sh\n'" + QFile::encodeName(FProgram) + "' \"$1\" &\n", true);
}

StayingViewer::~StayingViewer()
{
    if (FPid > 0 && !Ended(FPid))
        ::kill(static_cast<pid_t>(FPid), SIGKILL);
}

QString StayingViewer::OpenerFolder() const
{
    return FDir.File(QStringLiteral("opener"));
}

QString StayingViewer::OpenerPath() const
{
    return OpenerFolder() + u':' + qEnvironmentVariable("PATH");
}

qint64 StayingViewer::WaitUntilOpen()
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        FPid = ReadAll(FPidFile).trimmed().toLongLong();
        if (FPid > 0 && ReadAll(QStringLiteral("/proc/%1/comm").arg(FPid)) == "sleep\n")
            return FPid;
        QThread::msleep(10);
    }
    return 0;
}

QMap<int, QString> StayingViewer::Descriptors() const
{
    QMap<int, QString> descriptors;
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(FPid));
    for (const QString &number : folder.entryList(QDir::Files | QDir::System)) {
        char target[4096];
        const ssize_t size
            = ::readlink(QFile::encodeName(folder.filePath(number)).constData(), target, sizeof target);
        descriptors.insert(number.toInt(), size < 0 ? QString() : QFile::decodeName(QByteArray(target, size)));
    }
    return descriptors;
}

bool StayingViewer::End()
{
    if (FPid <= 0)
        return false;
    ::kill(static_cast<pid_t>(FPid), SIGTERM);
    const QDeadlineTimer deadline(5000);
    while (!Ended(FPid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

QString Listing(const QMap<int, QString> &descriptors)
{
    QStringList lines;
    for (auto descriptor = descriptors.begin(); descriptor != descriptors.end(); ++descriptor)
        lines << QStringLiteral("%1 %2").arg(descriptor.key()).arg(descriptor.value());
    return lines.join(u'\n');
}

bool FreeToLock(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool free = ::flock(file, LOCK_EX | LOCK_NB) == 0;
    ::close(file);
    return free;
}

} // namespace tptest
