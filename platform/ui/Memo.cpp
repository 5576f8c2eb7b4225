/*
 * A plain-text editor whose scroll bars follow one style: each bar is either always shown or
 * always hidden, never shown as needed.
 */
#include "platform/ui/Memo.h"

namespace tp {

TMemo::TMemo(QWidget *parent) : TControl<QPlainTextEdit>(parent)
{
    // A new memo starts with both scroll bars off.
    SetScrollBars(TScrollStyle::None);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    FScrollBars = scrollBars;
    const bool horizontal = scrollBars == TScrollStyle::Horizontal || scrollBars == TScrollStyle::Both;
    const bool vertical = scrollBars == TScrollStyle::Vertical || scrollBars == TScrollStyle::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

} // namespace tp
