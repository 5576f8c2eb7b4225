/*
 * Changing the date format also replaces the display format; setting the same format again does
 * nothing.
 */
#include "controls/MVDBText.h"

namespace tp {

void TMVDBText::SetDateFormat(TMVDateFormatType value)
{
    if (value == FDateFormat)
        return;
    FDateFormat = value;
    FDisFormat = DateDisFormat(value);
}

} // namespace tp
