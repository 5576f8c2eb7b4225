#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <thread>

namespace tptest {

// Sends this program a termination signal, from a thread of its own, the
// moment it is writing a file under the folder: as soon as one of its
// descriptors is open on a file there that holds a byte. The signal comes
// in while a copy there is under way, whatever thread makes it. The file is
// kept open, so that how far its writer got can be told after it is gone.
class SignalDuringWrite {
public:
    explicit SignalDuringWrite(const QString &folder);
    ~SignalDuringWrite();
    SignalDuringWrite(const SignalDuringWrite &) = delete;
    SignalDuringWrite &operator=(const SignalDuringWrite &) = delete;

    // Waits (a minute at most) for the signal: whether it was sent.
    bool Sent();
    // When it was sent.
    std::chrono::steady_clock::time_point When() const { return FWhen; }
    // The size of the file written, now: -1 when there was none.
    qint64 Written();

private:
    std::thread FWatcher;
    int FFile = -1;
    bool FSent = false;
    std::chrono::steady_clock::time_point FWhen;
};

} // namespace tptest
