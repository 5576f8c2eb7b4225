#pragma once

#include "platform/ui/Control.h"

#include <QPushButton>

namespace tp {

class TButton : public TControl<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    // Clicks the button as the user would.
    void Click() { click(); }
};

// A button with a picture beside its caption.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);
};

} // namespace tp
