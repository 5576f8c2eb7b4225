/*
 * Maps each date format choice to its display string, with an empty string for Standard; the
 * trailing return covers any value outside the enumerators.
 */
#include "tallyport/controls/labels/MVFormatLabel.h"

namespace tp {

QString DateDisFormat(TMVDateFormatType format)
{
    switch (format) {
    case TMVDateFormatType::Standard:
        return {};
    case TMVDateFormatType::YY_MM_DD:
        return QStringLiteral("YY.MM.DD");
    case TMVDateFormatType::YYYY_MM_DD:
        return QStringLiteral("YYYY.MM.DD");
    case TMVDateFormatType::DD_MM_YYYY:
        return QStringLiteral("DD.MM.YYYY");
    case TMVDateFormatType::MM_DD_YYYY:
        return QStringLiteral("MM.DD.YYYY");
    }
    return {};
}

} // namespace tp
