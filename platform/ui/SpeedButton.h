#pragma once

#include "platform/ui/Control.h"

#include <QToolButton>

namespace tp {

// A flat tool button, usually with a picture only.
class TSpeedButton : public TControl<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    void Click() { click(); }
};

} // namespace tp
