#include "support/SignalState.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace tptest {

quint64 TerminationBits()
{
    return (quint64(1) << (SIGTERM - 1)) | (quint64(1) << (SIGINT - 1));
}

quint64 SignalMask(const QByteArray &status, const QByteArray &field)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().toULongLong(nullptr, 16);
    ADD_FAILURE() << "no " << field.constData() << " line";
    return 0;
}

QList<QByteArray> ThreadStatuses()
{
    QList<QByteArray> statuses;
    int receivers = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(thread + QStringLiteral("/status")));
        // A thread that ended meanwhile has no status any more.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray status = file.readAll();
        if (status.startsWith("Name:\ttp-termination\n"))
            ++receivers;
        else
            statuses << status;
    }
    EXPECT_EQ(receivers, 1);
    return statuses;
}

bool SignalTaken(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    const quint64 bit = quint64(1) << (signal - 1);
    return QTest::qWaitFor(
        [&] {
            const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
            status.close();
            return text.isEmpty() || (SignalMask(text, "ShdPnd:") & bit) == 0;
        },
        5000);
}

} // namespace tptest
