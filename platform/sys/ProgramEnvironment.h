#pragma once

#include <QString>
#include <QStringList>

namespace tp {

// The running program's file, its command line and its environment.

// Number of command-line arguments after the program name.
int ParamCount();
// Argument i (1 = the first); 0 gives the program's file; out of range gives "".
QString ParamStr(int index);
// Replaces the arguments after the program name (tests); ResetCommandLine
// returns to the real command line.
void SetCommandLine(const QStringList &arguments);
void ResetCommandLine();

// Full path of the running program's file.
QString ProgramPath();
// Lets a test pretend the program lives elsewhere; an empty path returns to the real one.
void SetProgramPath(const QString &path);

// The folder part of a path, with its trailing "/" ("" when there is none).
QString ExtractFilePath(const QString &fileName);
// An unset variable gives "".
QString GetEnvironmentVariable(const QString &name);
// The computer's network name without a domain part, as the system writes it.
QString ComputerName();
// Whether a process of this computer has the id: any user's process counts,
// and only an id that no process has is none.
bool ProcessRuns(qint64 process);

} // namespace tp
