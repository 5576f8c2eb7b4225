#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QString>
#include <functional>

namespace tptest {

// The message of the program's exception that `action` raises; empty when it
// raises none.
inline QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const tp::Exception &e) {
        return e.Message();
    }
    return QString();
}

} // namespace tptest
