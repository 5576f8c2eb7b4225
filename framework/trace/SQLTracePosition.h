#pragma once

#include <QRect>

namespace tp {

// Where the trace window stands, kept for the current user in the registry
// under "Software\Morvane\SQLTrace" as the integers "Top", "Left", "Width"
// and "Height".
class TSQLTracePosition {
public:
    // The stored place. Without the key the window goes to top 600, left 0
    // with the designed size; a value missing from the key (or not an
    // integer) keeps the designed one, so the window still opens.
    static QRect Load(const QRect &designed);
    // Stores the place, creating the key; "TraceSettings" is written empty.
    static void Save(const QRect &place);
};

} // namespace tp
