#pragma once

#include <QObject>

namespace tp {

// Readies the framework session of the suite host for system HOT on
// workstation 1 with today's business date: the framework's data module
// (owned by `owner`) with its connection still closed, and the lookup data
// module (owned by `owner` too) over that connection, and the login dialog
// as the one every login runs. The login dialog then opens the connection to
// the database that morvane.ini beside the program names ([DBPATH] PATH) and
// lets the user in.
void StartSuiteHostSession(QObject *owner);

} // namespace tp
