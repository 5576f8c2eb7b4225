#pragma once

#include <QByteArray>
#include <QStringList>

namespace tp {

// Turns the parameter lines of a connection, transaction or service ("name" or
// "name=value", names without letter case, an optional "isc_dpb_"/"isc_tpb_"/
// "isc_spb_" prefix) into the engine's parameter blocks. An unknown name raises.
namespace IBParamBlock {

QByteArray DatabaseParams(const QStringList &lines);
QByteArray TransactionParams(const QStringList &lines);
QByteArray ServiceParams(const QStringList &lines);

// The value of the line "name=..." (letter case of the name ignored), or empty.
QString LineValue(const QStringList &lines, const QString &name);

} // namespace IBParamBlock

} // namespace tp
