#include "support/ChildProcess.h"

#include "tallyport/platform/sys/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace tptest {

namespace {

const QString Switch = QStringLiteral("--tp-child");

QMap<QString, ChildEntry> &Entries()
{
    static QMap<QString, ChildEntry> entries;
    return entries;
}

} // namespace

RunningProgram::RunningProgram(const QStringList &command, const QStringList &environment, int output)
    : FProcess(new QProcess)
{
    FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // As from a shell: the program starts with the signals the test program holds back.
    if (output < 0)
        tp::StartWithDefaultTerminationSignals(*FProcess);
    else
        FProcess->setChildProcessModifier([output] {
            tp::RestoreDefaultTerminationSignals();
            ::dup2(output, STDOUT_FILENO);
        });
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &line : environment)
        variables.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    FProcess->setProcessEnvironment(variables);
    FProcess->start(command.first(), command.mid(1));
    EXPECT_TRUE(FProcess->waitForStarted()) << command.first().toStdString();
}

RunningProgram::~RunningProgram()
{
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->kill();
        FProcess->waitForFinished();
    }
    delete FProcess;
}

bool RunningProgram::Says(const QByteArray &line)
{
    QElapsedTimer clock;
    clock.start();
    while (!FOutput.contains(line + '\n') && clock.elapsed() < 60000 && FProcess->state() == QProcess::Running) {
        FProcess->waitForReadyRead(100);
        FOutput += FProcess->readAllStandardOutput();
    }
    FOutput += FProcess->readAllStandardOutput();
    return FOutput.contains(line + '\n');
}

void RunningProgram::Type(const QByteArray &line)
{
    FProcess->write(line + '\n');
    FProcess->waitForBytesWritten();
}

void RunningProgram::Signal(int signal)
{
    ::kill(static_cast<pid_t>(FProcess->processId()), signal);
}

qint64 RunningProgram::ProcessId() const
{
    return FProcess->processId();
}

bool RunningProgram::WaitForEngine()
{
    QElapsedTimer clock;
    clock.start();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(FProcess->processId()));
    while (clock.elapsed() < 30000) {
        if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libEngine12"))
            return true;
        maps.close();
        QThread::msleep(20);
    }
    return false;
}

int RunningProgram::Ended()
{
    if (!FProcess->waitForFinished(5000) || FProcess->exitStatus() != QProcess::NormalExit)
        return -1;
    return FProcess->exitCode();
}

bool RunningProgram::EndedBy(int signal)
{
    return FProcess->waitForFinished(5000) && FProcess->exitStatus() == QProcess::CrashExit
        && FProcess->exitCode() == signal;
}

bool PlaceProgram(const QString &source, const QString &target)
{
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
        || QFile::copy(source, target);
}

bool SmallDiskPossible()
{
    return QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) == 0;
}

QStringList OnSmallDisk(const QString &folder, const QStringList &command, int kilobytes)
{
    const QString mountAndRun
        = QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$1\" && shift && exec \"$@\"").arg(kilobytes);
    return QStringList{QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("--propagation"),
                       QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), mountAndRun,
                       QStringLiteral("sh"), folder}
           + command;
}

bool OwnProcessIdsPossible()
{
    return QProcess::execute(QStringLiteral("unshare"), WithOwnProcessIds(2, {QStringLiteral("true")}).mid(1)) == 0;
}

QStringList WithOwnProcessIds(qint64 pid, const QStringList &command)
{
    // The space's first process, its shell, makes the next one have the id asked for.
    const QString runAs
        = QStringLiteral("echo $(($1 - 1)) > /proc/sys/kernel/ns_last_pid && shift && \"$@\"; exit $?");
    return QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"),  QStringLiteral("--fork"),
                       QStringLiteral("--mount-proc"), QStringLiteral("--kill-child"), QStringLiteral("sh"),
                       QStringLiteral("-c"), runAs, QStringLiteral("sh"), QString::number(pid)}
           + command;
}

ChildEntryRegistration::ChildEntryRegistration(const char *name, ChildEntry entry)
{
    Entries().insert(QString::fromLatin1(name), entry);
}

void Tell(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool RunChildEntry(const QStringList &commandLine, int &exitCode)
{
    if (commandLine.size() < 3 || commandLine[1] != Switch)
        return false;
    const ChildEntry entry = Entries().value(commandLine[2]);
    exitCode = entry ? entry(commandLine.mid(3)) : 127;
    return true;
}

QStringList ChildCommand(const QString &name, const QStringList &arguments)
{
    return QStringList{QCoreApplication::applicationFilePath(), Switch, name} + arguments;
}

bool OwnFilesAndNetworkPossible()
{
    const QStringList probe
        = WithFilesInPlace({{QStringLiteral("/dev/null"), QStringLiteral("/etc/hosts")}}, {QStringLiteral("true")});
    return QProcess::execute(probe.first(), probe.mid(1)) == 0;
}

QStringList WithFilesInPlace(const QList<QPair<QString, QString>> &files, const QStringList &command,
                             bool ownNetwork)
{
    // Each pair is bound over its system file, up to the "--" before the command.
    const QString placeAndRun = QStringLiteral(
        "while [ \"$1\" != -- ]; do mount --bind \"$1\" \"$2\" || exit 125; shift 2; done; shift; exec \"$@\"");
    QStringList result{QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                       QStringLiteral("--mount")};
    if (ownNetwork)
        result << QStringLiteral("--net");
    result << QStringLiteral("--propagation") << QStringLiteral("private") << QStringLiteral("sh")
           << QStringLiteral("-c") << placeAndRun << QStringLiteral("sh");
    for (const auto &[file, target] : files)
        result << file << target;
    return result << QStringLiteral("--") << command;
}

qint64 EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace tptest
