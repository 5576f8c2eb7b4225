/*
 * Answers questions about the running program and its computer. The command line and the program
 * path come from Qt's application object unless a test has set replacements, which live in
 * function-local statics. The other functions read the host name, the environment and the process
 * table.
 */
#include "tallyport/platform/sys/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <optional>
#include <signal.h>

namespace tp {

namespace {

std::optional<QStringList> &ArgumentsOverride()
{
    // An empty optional means the real command line; an empty list set through SetCommandLine
    // still replaces it.
    static std::optional<QStringList> arguments;
    return arguments;
}

QString &ProgramPathOverride()
{
    static QString path;
    return path;
}

QStringList Arguments()
{
    if (ArgumentsOverride())
        return *ArgumentsOverride();
    // mid(1) drops the program name, so ParamStr's index 1 maps to list index 0, and value() gives
    // "" past the end.
    return QCoreApplication::arguments().mid(1);
}

} // namespace

int ParamCount()
{
    return static_cast<int>(Arguments().size());
}

QString ParamStr(int index)
{
    if (index == 0)
        return ProgramPath();
    return index > 0 ? Arguments().value(index - 1) : QString();
}

void SetCommandLine(const QStringList &arguments)
{
    ArgumentsOverride() = arguments;
}

void ResetCommandLine()
{
    ArgumentsOverride().reset();
}

QString ProgramPath()
{
    if (!ProgramPathOverride().isEmpty())
        return ProgramPathOverride();
    return QCoreApplication::applicationFilePath();
}

void SetProgramPath(const QString &path)
{
    ProgramPathOverride() = path;
}

QString ExtractFilePath(const QString &fileName)
{
    return fileName.left(fileName.lastIndexOf(u'/') + 1);
}

QString GetEnvironmentVariable(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ComputerName()
{
    const QString host = QSysInfo::machineHostName();
    // For example, "desk.office.lan" gives "desk"; a name without a dot is returned whole.
    return host.left(host.indexOf(u'.') < 0 ? host.size() : host.indexOf(u'.'));
}

bool ProcessRuns(qint64 process)
{
    // Zero or a negative id would make kill address process groups, and an id above INT_MAX would
    // not survive the cast to pid_t.
    if (process <= 0 || process > INT_MAX)
        return false;
    // Signal 0 sends nothing and only checks the id. EPERM, another user's process, still counts
    // as running; only ESRCH means there is none.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

} // namespace tp
