#pragma once

#include <QByteArray>
#include <QStringList>

namespace tp {

// Turns the parameter lines of a connection, transaction or service ("name" or
// "name=value", names without letter case, an optional "isc_dpb_"/"isc_tpb_"/
// "isc_spb_" prefix) into the engine's parameter blocks. An unknown name raises.
namespace IBParamBlock {

// How long an attach waits for the server's first answer, in seconds: the
// database and service blocks carry it unless a line names "connect_timeout".
// A server that accepts the connection and never answers (hung, or behind a
// dead network path) is then given up with the client library's error rather
// than after the ConnectionTimeout of firebird.conf, 180 s by default.
constexpr int ConnectTimeout = 30;

// A "connect_timeout" line holds a whole number of seconds, 1 or more; any
// other value raises.
QByteArray DatabaseParams(const QStringList &lines);
QByteArray TransactionParams(const QStringList &lines);
QByteArray ServiceParams(const QStringList &lines);

// The connect timeout, in seconds, that the lines give an attach.
int ConnectTimeoutOf(const QStringList &lines);
// The lines with the connect timeout `seconds`: a line of its own takes the
// place of every line that names one.
QStringList WithConnectTimeout(const QStringList &lines, int seconds);

// The value of the line "name=..." (letter case of the name ignored), or empty.
QString LineValue(const QStringList &lines, const QString &name);

} // namespace IBParamBlock

} // namespace tp
