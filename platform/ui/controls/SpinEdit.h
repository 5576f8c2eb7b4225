#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QSpinBox>

namespace tp {

// An edit for a whole number with up and down arrows.
class TSpinEdit : public TControl<QSpinBox> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    int MinValue() const { return minimum(); }
    void SetMinValue(int value) { setMinimum(value); }
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int value) { setMaximum(value); }
};

} // namespace tp
