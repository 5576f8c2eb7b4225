#pragma once

#include <QString>

namespace tptest {

// The loopback Firebird server that scripts/test starts: "127.0.0.1/PORT", or
// empty when none runs (tests that need it skip then).
QString ServerAddress();
QString SysdbaPassword();

} // namespace tptest
