/*
 * Sets both scroll bar policies of the area from the style: a direction the style names gets the
 * caller's policy, the other is always off, and None switches both off.
 */
#include "tallyport/platform/ui/controls/ScrollStyle.h"

#include <QAbstractScrollArea>

namespace tp {

void ApplyScrollStyle(QAbstractScrollArea &area, TScrollStyle style, Qt::ScrollBarPolicy shown)
{
    const bool horizontal = style == TScrollStyle::Horizontal || style == TScrollStyle::Both;
    const bool vertical = style == TScrollStyle::Vertical || style == TScrollStyle::Both;
    area.setHorizontalScrollBarPolicy(horizontal ? shown : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(vertical ? shown : Qt::ScrollBarAlwaysOff);
}

} // namespace tp
