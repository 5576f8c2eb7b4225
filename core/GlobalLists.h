#pragma once

#include "platform/rtl/StringList.h"

#include <memory>

namespace tp {

// The month names of the translated global lookup lists: twelve lines
// "1=<name>" .. "12=<name>" in month order; empty until the lists are built.
std::unique_ptr<TStringList> &GlobalMonthList();

} // namespace tp
