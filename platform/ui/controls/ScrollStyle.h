#pragma once

#include <Qt>

class QAbstractScrollArea;

namespace tp {

enum class TScrollStyle { None, Horizontal, Vertical, Both };

// Gives the area the scroll bars the style names, each shown by `shown`
// (always for an edit, as needed for a grid); the others never show.
void ApplyScrollStyle(QAbstractScrollArea &area, TScrollStyle style, Qt::ScrollBarPolicy shown);

} // namespace tp
