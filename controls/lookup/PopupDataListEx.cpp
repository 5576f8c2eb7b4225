#include "tallyport/controls/lookup/PopupDataListEx.h"

namespace tp {

TPopupDataListEx::TPopupDataListEx(QWidget *parent) : TDBLookupListBoxEx(parent)
{
    FPopup = true;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                   | Qt::BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    SetRowCount(RowCount());
}

// A one-pixel border.
int TPopupDataListEx::GetFrameHeight() const
{
    return 2;
}

} // namespace tp
