#pragma once

#include <QObject>
#include <QString>

namespace tp {

// The user the demo database lets in (its sample user Kovács Anna).
inline const QString SuiteHostDemoUser = QStringLiteral("ANNA");
inline const QString SuiteHostDemoPassword = QStringLiteral("titok");

// Starts the framework session of the suite host on the database at `path`
// for system HOT on workstation 1 with today's business date: the framework's
// data module (owned by `owner`) opens its connection to the database, the
// lookup data module (owned by `owner` too) reads through it, and the user
// logs in. Raises when the database cannot be opened; false when
// the login is refused.
bool StartSuiteHostSession(const QString &path, const QString &user, const QString &password, QObject *owner);

} // namespace tp
