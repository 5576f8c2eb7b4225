#pragma once

#include <QDateTime>
#include <QString>

namespace tp {

// The night-audit lock: while the suite's end-of-day closing runs, the
// system setting UPD_LOCK of "HOT" holds its expected end ("yyyy.mm.dd.
// hh:nn:ss", local time) and the closing machine's name, separated by ";"
// (more fields may follow). Only the service user may break the lock.

// The time left until `until` (in the stored format) from `now`, as
// "hh:nn:ss"; hours run on past 24 ("27:15:00"). An until that is no date
// and time of that format raises EConvertError.
QString NightAuditTimeLeft(const QString &until, const QDateTime &now);

// Whether the closing runs and the caller must not go on: False without a
// lock or once its end has passed; else a warning tells the time left and
// the machine, and True, except for the service login ("MVS"), which is
// asked whether to go on anyway: Yes removes the lock and gives False.
bool NightAuditRunning(const QDateTime &now = QDateTime::currentDateTime());

} // namespace tp
