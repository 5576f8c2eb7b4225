#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QWidget>

namespace tp {

// A reusable panel of controls embedded in a window.
class TFrame : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TFrame(QWidget *parent = nullptr);
};

} // namespace tp
