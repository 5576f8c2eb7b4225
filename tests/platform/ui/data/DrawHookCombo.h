#pragma once

#include "tallyport/platform/ui/data/DBComboBox.h"

#include <functional>

namespace tptest {

// A data combo box that calls OnDraw with the item's state before it draws an
// item (of its list, or of its face with odComboBoxEdit), so that a test can
// watch the drawing or make it fail.
class DrawHookCombo : public tp::TDBComboBox {
public:
    using tp::TDBComboBox::TDBComboBox;
    std::function<void(tp::TOwnerDrawState)> OnDraw;

protected:
    void DrawItem(tp::TCanvas &canvas, int index, const QRect &rect, tp::TOwnerDrawState state) override
    {
        if (OnDraw)
            OnDraw(state);
        tp::TDBComboBox::DrawItem(canvas, index, rect, state);
    }
};

} // namespace tptest
