#pragma once

#include <QString>

namespace tptest {

// A socket listening on 127.0.0.1 on a free port, which `port` is set to; -1
// when none could be made.
int ListenOnLoopback(int &port);

// A socket connected to `port` of `host` (an IPv4 address); -1 when the
// connection was refused.
int ConnectTo(const QString &host, int port);

} // namespace tptest
