#pragma once

#include "support/TempDir.h"

#include <QString>

namespace tptest {

// A Firebird server of the test's own on 127.0.0.1, started by scripts/fbserver
// with a state folder of its own on a port of its own, so that a test can stop
// it under a running program and start it again (on the same port) without
// disturbing the other tests' servers. Runs where scripts/test runs the shared one.
class PrivateServer {
public:
    // Tests that need one skip when this is False.
    static bool Available();

    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // "127.0.0.1/PORT".
    QString Address() const { return FAddress; }
    // The database name of a file on this server: "127.0.0.1/PORT:" + path.
    QString DatabaseName(const QString &path) const { return FAddress + QLatin1Char(':') + path; }
    // SYSDBA's password on it.
    QString Password() const { return FPassword; }
    void Stop();
    void Start();

private:
    TempDir FState;
    QString FAddress;
    QString FPassword;
};

} // namespace tptest
