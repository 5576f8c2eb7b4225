#pragma once

#include <QString>

namespace tp {

// The date format choice of the report labels.
enum class TMVDateFormatType { Standard, YY_MM_DD, YYYY_MM_DD, DD_MM_YYYY, MM_DD_YYYY };

// The display format of the choice: empty for Standard, else "YY.MM.DD" and
// the like.
QString DateDisFormat(TMVDateFormatType format);

} // namespace tp
