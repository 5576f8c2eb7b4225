#pragma once

#include "tallyport/controls/lookup/DBLookupListBoxEx.h"

namespace tp {

// The lookup list as the drop-down of a lookup combo box: a borderless
// window of its own that is shown without activation and never takes the
// activation or the focus from the form, even when clicked.
class TPopupDataListEx : public TDBLookupListBoxEx {
    Q_OBJECT
public:
    explicit TPopupDataListEx(QWidget *parent = nullptr);

    int GetFrameHeight() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace tp
