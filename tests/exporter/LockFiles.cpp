#include "LockFiles.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/time.h>

namespace tptest {

tp::TExportLock::TOwner OtherWorkstation(const QString &name)
{
    tp::TExportLock::TOwner owner;
    owner.Pid = 4242;
    owner.Program = QStringLiteral("tallyport");
    owner.Host = name.toLower();
    owner.MachineId = name.toLatin1() + "-machine-id";
    owner.BootId = name.toLatin1() + "-boot-id";
    owner.PidNamespace = "pid:[4026531836]";
    owner.Workstation = name;
    owner.Since = QDateTime::currentDateTimeUtc();
    return owner;
}

QByteArray LockText(const tp::TExportLock::TOwner &owner)
{
    return QByteArray::number(owner.Pid) + '\n' + owner.Program.toUtf8() + '\n' + owner.Host.toUtf8() + '\n'
        + owner.MachineId + '\n' + owner.BootId + '\n' + owner.Workstation.toUtf8() + '\n'
        + owner.Since.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n' + owner.PidNamespace + '\n';
}

bool Age(const QString &path, std::chrono::seconds age)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    now.tv_sec -= static_cast<time_t>(age.count());
    const timeval times[2] = {now, now};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

ShortLockTimes::ShortLockTimes(std::chrono::milliseconds stale) : FSaved(tp::TExportLock::Timing())
{
    tp::TExportLock::SetTiming({std::chrono::milliseconds(100), stale});
}

ShortLockTimes::~ShortLockTimes()
{
    tp::TExportLock::SetTiming(FSaved);
}

} // namespace tptest
