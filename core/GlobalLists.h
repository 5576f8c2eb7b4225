#pragma once

#include "tallyport/platform/rtl/StringList.h"

#include <memory>

namespace tp {

// The translated global lookup lists of the suite's windows, in the order
// FillGlobalLists builds them.
enum class TGlobalList {
    glMonths,             // "1=<name>" .. "12=<name>"
    glDialogMessages,     // X_DLG_MSG1..4=<text>
    glApplicationCodes,   // the suite's application codes, sorted, letter case ignored
    glWeekdays,           // names from Sunday (0) on
    glShortWeekdays,
    glWeekdayInitials,
    glCodesMSU,
    glCodesFNX,
    glCodes1To6,
    glCodesKM,
    glDialogNames,
    glLoginMessages,
    glEmpty,
    glPrinterKinds,
    glPrinterClasses,
    glModes,
    glEmailSettings,
    glCodesNSJ,
    glDeliveryModes,
    glDeviceSettings,
    glWindowNames,
    glCodesDocumentKinds,
    glCodesECTS,
    glCodesBRN,
};
inline constexpr int GlobalListCount = 24;

// One list; absent until the lists are first built.
std::unique_ptr<TStringList> &GlobalList(TGlobalList list);
// The month names: twelve lines "1=<name>" .. "12=<name>" in month order;
// empty until the lists are built.
std::unique_ptr<TStringList> &GlobalMonthList();

// Builds every list anew from the global translator's texts (a key without
// a translation gives an empty text); a list that is missing is created, an
// existing one emptied first.
void FillGlobalLists();

} // namespace tp
