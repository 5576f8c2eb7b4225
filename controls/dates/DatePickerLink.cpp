/*
 * One link for the whole program, made empty on first use.
 */
#include "tallyport/controls/dates/DatePickerLink.h"

namespace tp {

TDatePickerLink &DatePickerLink()
{
    static TDatePickerLink link;
    return link;
}

} // namespace tp
