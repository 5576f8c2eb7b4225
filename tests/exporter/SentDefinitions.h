#pragma once

#include "tallyport/platform/db/IBSQLMonitor.h"

#include <QStringList>

namespace tptest {

// The procedure and table definitions that traced connections (the data
// module's among them) send while it lives.
class SentDefinitions {
public:
    SentDefinitions();
    QStringList Sent;

private:
    tp::TIBSQLMonitor FMonitor;
};

} // namespace tptest
