#pragma once

#include "tallyport/controls/labels/MVFormatLabel.h"
#include "tallyport/platform/ui/data/DBText.h"

namespace tp {

// The data-aware text label of the list windows and reports, carrying a
// display format.
class TMVDBText : public TMVFormatLabel<TDBText> {
    Q_OBJECT
    Q_PROPERTY(QString Funct READ Funct WRITE SetFunct)
public:
    using TMVFormatLabel<TDBText>::TMVFormatLabel;
};

} // namespace tp
