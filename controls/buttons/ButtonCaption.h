#pragma once

#include <QString>

namespace tp {

// A button caption as drawn on two lines: its first "@" becomes a line
// break, or, without one and when atSpace, its first space. Only that one
// break is made.
QString BreakCaptionOnce(const QString &caption, bool atSpace);

} // namespace tp
