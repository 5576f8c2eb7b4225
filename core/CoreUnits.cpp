#include "tallyport/core/CoreUnits.h"

#include "tallyport/core/BooleanWords.h"
#include "tallyport/core/MVDateSetting.h"

#include <mutex>

namespace tp {

void InitializeCoreUnits()
{
    // Once per process: a later call finds the program's own changes and keeps them.
    static std::once_flag once;
    std::call_once(once, [] {
        InitBoolStrs();
        DateSetting();
    });
}

namespace {

// Runs when the library is loaded, before the program's own code. The word
// arrays and the run-time settings it fills are the platform's, made on their
// first use, so they are there whichever library the loader starts first.
const bool Started = (InitializeCoreUnits(), true);

} // namespace

} // namespace tp
