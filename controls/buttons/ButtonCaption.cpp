/*
 * Breaks a button caption into lines by replacing one character with a newline.
 */
#include "tallyport/controls/buttons/ButtonCaption.h"

namespace tp {

QString BreakCaptionOnce(const QString &caption, bool atSpace)
{
    QString text = caption;
    qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 && atSpace)
        at = text.indexOf(QLatin1Char(' '));
    if (at >= 0)
        text[at] = QLatin1Char('\n');
    return text;
}

} // namespace tp
