#include "core/CoreUnits.h"

#include "core/BooleanWords.h"
#include "core/MVDateSetting.h"

namespace tp {

void InitializeCoreUnits()
{
    InitBoolStrs();
    DateSetting();
}

} // namespace tp
