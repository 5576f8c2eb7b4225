#pragma once

#include <QByteArray>
#include <QString>

namespace tp {

// Program resources: a named resource is the file ":/res/<NAME>" of Qt's
// resource system, compiled into any library of the program. Names are
// compared without regard to letter case (they are kept in upper case).

// The bytes of the resource; empty when it is missing, and *found tells which.
QByteArray ResourceData(const QString &name, bool *found = nullptr);

// The resource read as text of code page 1250 with CRLF line breaks; empty
// when it is missing.
QString ResourceText(const QString &name);

} // namespace tp
