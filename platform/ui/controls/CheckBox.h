/*
 * A check box whose Checked and Caption read and set the checked state and text of its QCheckBox
 * base.
 */
#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QCheckBox>

namespace tp {

class TCheckBox : public TControl<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};

} // namespace tp
