/*
 * Reads Qt resources under upper-cased names, as bytes or as code page 1250 text with CRLF breaks.
 */
#include "tallyport/platform/sys/Resources.h"

#include "tallyport/platform/rtl/Cp1250.h"

#include <QFile>

namespace tp {

QByteArray ResourceData(const QString &name, bool *found)
{
    QFile file(QStringLiteral(":/res/") + name.toUpper());
    const bool opened = !name.isEmpty() && file.open(QIODevice::ReadOnly);
    if (found)
        *found = opened;
    return opened ? file.readAll() : QByteArray();
}

QString ResourceText(const QString &name)
{
    QString text = FromCp1250(ResourceData(name));
    // Every break becomes LF first, so the last replace yields exactly one CRLF each: "a\r\nb\rc"
    // gives "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace tp
