#pragma once

namespace tp {

// SIGTERM and SIGINT as requests to close the program. Once watched, the
// program's own handler takes them: it only marks the request and makes a
// descriptor readable, so the message loop wakes and closes the program in
// its own time; a second signal while the first is being handled ends the
// program at once, as the system would. The database client library puts
// handlers of its own in place when it first attaches (they shut its engine
// down under the running program); the database layer hands the signals back
// after every attach.

// Starts watching (once; later calls return the same descriptor): the
// descriptor that becomes readable when a signal came in.
int WatchTerminationSignals();
// The dispositions before watching back in place, the request forgotten (tests).
void StopWatchingTerminationSignals();
// Puts the program's handler back in place while watching; nothing otherwise.
// Safe from any thread.
void ReclaimTerminationSignals();
// The program's handler is the one in place for both signals.
bool OwnsTerminationSignals();
// A signal came in since watching started.
bool TerminationRequested();
// Empties the descriptor once it has woken the reader.
void DrainTerminationSignals();

} // namespace tp
