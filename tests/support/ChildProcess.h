#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcess;

namespace tptest {

// A test program runs a part of itself in a child process: a child entry,
// registered by name, runs instead of the tests when the program is started
// as ChildCommand names it. Tests use it for what needs a process of its own:
// signals, a private mount of a small disk, a program that runs to its end.
using ChildEntry = int (*)(const QStringList &arguments);

struct ChildEntryRegistration {
    ChildEntryRegistration(const char *name, ChildEntry entry);
};

// TP_CHILD_ENTRY(Name) { ... return exit code; } with `arguments` in scope.
#define TP_CHILD_ENTRY(name)                                                                                          \
    static int name##ChildEntry(const QStringList &arguments);                                                        \
    static const ::tptest::ChildEntryRegistration name##ChildRegistration(#name, name##ChildEntry);                   \
    static int name##ChildEntry([[maybe_unused]] const QStringList &arguments)

// A program the test starts (a built program, or a child entry by its
// ChildCommand) and ends: it reads the program's standard output, writes to its
// standard input and sends it signals; the program's errors go to the test's.
// Given `output`, a descriptor of the test's, the program writes its standard
// output there instead, and Says sees none of it. A program still running at
// the end is killed.
class RunningProgram {
public:
    explicit RunningProgram(const QStringList &command, const QStringList &environment = {}, int output = -1);
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Waits (a minute at most) for the line on the program's standard output.
    bool Says(const QByteArray &line);
    // What the program wrote on its standard output up to the last line waited for.
    QByteArray Output() const { return FOutput; }
    void Type(const QByteArray &line);
    void Signal(int signal);
    qint64 ProcessId() const;
    // Waits (half a minute at most) until the program has the embedded database
    // engine loaded: it has attached a database with it.
    bool WaitForEngine();
    // The exit code, or -1 when the program did not end by itself within five seconds.
    int Ended();
    // The program ended by the signal within five seconds.
    bool EndedBy(int signal);

private:
    QProcess *FProcess;
    QByteArray FOutput;
};

// Puts the program file at `target` (a hard link, else a copy): a program
// that looks for its files beside itself finds the target's folder.
bool PlaceProgram(const QString &source, const QString &target);

// Whether a child can have a small disk of its own here (a mount namespace
// of its own, in which it may mount).
bool SmallDiskPossible();
// The command that runs `command` with a small disk (64 KB unless told, in
// memory) mounted on `folder`, in a mount namespace of its own: the disk goes
// with the child and nothing else sees it. A test whose files must fit takes
// some megabytes: a program built with ThreadSanitizer is refused the first
// few bytes on a disk below 1 MB.
QStringList OnSmallDisk(const QString &folder, const QStringList &command, int kilobytes = 64);

// Whether a child can have files of its own in place of the system's and a
// network of its own here (user, mount and network namespaces of its own).
bool OwnFilesAndNetworkPossible();
// The command that runs `command` with each of `files` (a file of the
// test's, and the system's file it stands in for) in place of the system's,
// seen by the child only, and, unless `ownNetwork` is false, with a network of
// its own that has nothing but a loopback interface, down. The child is root
// there, over nothing but what is its own (it may mount over its files).
QStringList WithFilesInPlace(const QList<QPair<QString, QString>> &files, const QStringList &command,
                             bool ownNetwork = true);

// The id of a process that has ended: no process has it now.
qint64 EndedProcess();

// Whether a child can have process ids of its own here (a PID namespace of
// its own, as in a container).
bool OwnProcessIdsPossible();
// The command that runs `command` with process ids of its own, counted apart
// from this computer's others, as process `pid` there; it ends with its starter.
QStringList WithOwnProcessIds(qint64 pid, const QStringList &command);

// A child entry says a line on its standard output at once, for RunningProgram::Says.
void Tell(const char *line);

// Runs the entry the command line names, if it names one: True, with its exit code.
bool RunChildEntry(const QStringList &commandLine, int &exitCode);
// The program and the arguments that run the entry in a child process.
QStringList ChildCommand(const QString &name, const QStringList &arguments = {});

} // namespace tptest
