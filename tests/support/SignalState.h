#pragma once

#include <QByteArray>
#include <QList>

namespace tptest {

// The bits of SIGTERM and SIGINT in a signal mask of /proc.
quint64 TerminationBits();
// A signal mask line ("SigBlk:", "SigIgn:") of a /proc status text, as bits.
quint64 SignalMask(const QByteArray &status, const QByteArray &field);
// The /proc status texts of every thread of this process but the library's
// own that takes the termination signals (they are unblocked for it while it
// waits for them); there is one.
QList<QByteArray> ThreadStatuses();
// Waits (five seconds at most) until the process has taken the signal from
// its pending ones, or has ended: a signal sent after it is one of its own,
// not merged with it.
bool SignalTaken(qint64 pid, int signal);

} // namespace tptest
