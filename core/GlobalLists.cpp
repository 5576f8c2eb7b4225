#include "core/GlobalLists.h"

namespace tp {

std::unique_ptr<TStringList> &GlobalMonthList()
{
    static std::unique_ptr<TStringList> list;
    return list;
}

} // namespace tp
