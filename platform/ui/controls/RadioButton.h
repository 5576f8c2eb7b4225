#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QRadioButton>

namespace tp {

// One choice of a group: the radio buttons of one parent exclude each other.
class TRadioButton : public TControl<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Clearing also clears the group's chosen button, which leaves the
    // group with no choice.
    void SetChecked(bool checked);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    int Left() const { return x(); }
    void SetLeft(int left) { move(left, y()); }
    // Clicks the button as the user would.
    void Click() { click(); }
};

} // namespace tp
