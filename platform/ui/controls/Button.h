#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/app/Form.h"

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

    // A click gives the button's form this modal result before the click
    // handlers run (0 leaves a modal form open; a handler may set another).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Enter on the form presses the default button unless another button
    // has the focus (then that one is pressed).
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    // Esc on the form presses the cancel button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool isCancel) { FCancel = isCancel; }

protected:
    bool event(QEvent *event) override;

private:
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

// A button with a picture beside its caption.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);
};

} // namespace tp
