/*
 * Starts with no scroll bars; those the style names are always shown, not only when the text
 * overflows.
 */
#include "tallyport/platform/ui/controls/Memo.h"

namespace tp {

TMemo::TMemo(QWidget *parent) : TControl<QPlainTextEdit>(parent)
{
    SetScrollBars(TScrollStyle::None);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    FScrollBars = scrollBars;
    ApplyScrollStyle(*this, scrollBars, Qt::ScrollBarAlwaysOn);
}

} // namespace tp
