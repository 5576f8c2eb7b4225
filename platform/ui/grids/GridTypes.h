#pragma once

#include <QFlags>

namespace tp {

// The state of a grid cell being drawn: selected, the current cell of a
// focused grid, a fixed (title) cell.
enum class TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// A cell of a grid by column (X) and row (Y); -1 is outside.
struct TGridCoord {
    int X = -1;
    int Y = -1;
};

} // namespace tp
