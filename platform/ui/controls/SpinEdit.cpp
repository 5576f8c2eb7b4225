#include "tallyport/platform/ui/controls/SpinEdit.h"

#include <limits>

namespace tp {

// Without limits, as the platform's spin edit starts.
TSpinEdit::TSpinEdit(QWidget *parent) : TControl<QSpinBox>(parent)
{
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace tp
