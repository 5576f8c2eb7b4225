#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace tp {

// Readies the framework session of the suite host for system HOT on
// workstation 1 with today's business date: the framework's data module
// (owned by `owner`) with its connection still closed, and the lookup data
// module (owned by `owner` too) over that connection, and the login dialog
// as the one every login runs. The login dialog then opens the connection to
// the database that morvane.ini beside the program names ([DBPATH] PATH) and
// lets the user in; the service user MVS with the demo's access code of the
// day. The about box shows the demo's own contact lines.
void StartSuiteHostSession(QObject *owner);

// The service user's access code in the demo on `day`: the date as yymmdd.
QString DemoServiceAccessCode(const QDate &day);

} // namespace tp
