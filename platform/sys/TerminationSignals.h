#pragma once

#include <chrono>

class QProcess;

namespace tp {

// SIGTERM and SIGINT as requests to close the program. From the moment the
// library is loaded, before the program has a thread of its own, both are
// blocked, and every thread started later inherits that: the handlers that
// the database client library puts in place at its first attach (they shut
// its engine down under the running program) never run, and neither does a
// handler of the program's own. A thread of the library's own
// ("tp-termination", waiting in sigwaitinfo) takes the signals sent to the
// process instead. The first one is a request: it marks it and makes a
// descriptor readable, so that the application object's message loop closes
// the program in its own time and a wait for a server gives up.
//
// The same process sending either signal again within TerminationRepeatWindow
// of the first says the same request once more (timeout(1) signals the
// program, then its whole process group), and is let go. Any other second
// signal (later, from another process, or from the kernel, as a terminal's
// Ctrl+C is), or the first when nothing closes the program on a request (no
// application object), ends the program at once by the signal, as the
// system would, once the works of TAbruptEndCleanup have run (two seconds
// at most, AbruptEndCleanup.h): what the program made for a while goes with
// it. A program that wants to act on the signals itself watches
// TerminationRequested or TerminationRequestDescriptor instead of setting a
// handler.
//
// A signal the program was started with ignored (a command a shell runs in
// the background is given SIGINT so) stays ignored: the thread takes it and
// lets it go.

// How long after a request a repeat of it from the same process counts as
// the same request.
constexpr std::chrono::milliseconds TerminationRepeatWindow{500};

// A request came in.
bool TerminationRequested();
// Readable from the first request on (it stays so).
int TerminationRequestDescriptor();
// Whether something closes the program on a request (the application object
// says so for its lifetime).
void SetTerminationHandled(bool handled);
// Forgets a request, so that the next signal is a first one again (tests).
void ForgetTerminationRequest();

// SIGTERM and SIGINT for the calling thread as the program was started
// with them: unblocked and at their default action, unless it was started
// with them ignored (or blocked), as a program expects them when it starts;
// async-signal-safe. Every child made by fork() gets it at once
// (QProcess::startDetached, and so the desktop's opener and Shell's
// programs; a test's X server). QProcess::start and posix_spawn make their
// children without fork(): a process started that way inherits the two
// blocked, and keeps them so, unless it is started by QProcess::start with
// StartWithDefaultTerminationSignals called on the QProcess first; and so
// does a child of system() or popen(), which the C library starts with
// posix_spawn: a viewer started by system("viewer file &") ignores kill and
// Ctrl+C. A program on the library starts its children with StartProgram
// (Shell.h) in place of system("... &"), with QProcess::start and
// StartWithDefaultTerminationSignals in place of popen() or of a system()
// it waits for, or with fork(); never with posix_spawn, system() or popen().
void RestoreDefaultTerminationSignals() noexcept;
// A child that QProcess::start starts as the library starts its own: with
// the two as the program was started with them, and with only its standard
// streams (ChildStart.h) and the channels the QProcess gives it. A child
// process modifier of the program's own (QProcess::setChildProcessModifier),
// set before the call or after it, runs as well, in the child after the
// library's work: a descriptor it clears close-on-exec on (or dup2()s) is the
// child's, and whatever it changes of the signals stands. QProcess keeps one
// modifier: the library's work wraps the program's, and childProcessModifier()
// returns the wrapper.
void StartWithDefaultTerminationSignals(QProcess &process);

} // namespace tp
