#pragma once

#include <QByteArray>
#include <QString>

namespace tp {

// The Windows code page 1250 (Central European), for bytes that the program
// treats as text of that code page. Characters outside it become "?".
QByteArray ToCp1250(const QString &text);
QString FromCp1250(const QByteArray &bytes);

} // namespace tp
