/*
 * Buttons that give their modal result to their form on a click and answer the dialog-key message
 * for Enter and Esc. A button presses itself when it is the focused button, the default one or the
 * cancel one.
 */
#include "tallyport/platform/ui/controls/Button.h"

#include "tallyport/platform/ui/app/Messages.h"

namespace tp {

TButton::TButton(QWidget *parent) : TControl<QPushButton>(parent)
{
    // Connected first, so it runs before every click handler.
    connect(this, &QPushButton::clicked, this, [this] {
        if (TForm *form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    });
}

void TButton::SetDefault(bool isDefault)
{
    FDefault = isDefault;
    setDefault(isDefault);
}

bool TButton::event(QEvent *event)
{
    auto *message = event->type() == TMessageEvent::EventType() ? static_cast<TMessageEvent *>(event) : nullptr;
    if (!message || message->Msg() != CM_DIALOGKEY)
        return TControl<QPushButton>::event(event);
    if (isVisible() && isEnabled()) {
        const auto *focused = qobject_cast<const TButton *>(window()->focusWidget());
        const bool active = focused ? focused == this : FDefault;
        // The message stops here whether or not it is handled; a result of 1 alone tells the
        // sender that this button took the key.
        if ((message->WParam() == VK_RETURN && active) || (message->WParam() == VK_ESCAPE && FCancel)) {
            Click();
            message->SetResult(1);
        }
    }
    return true;
}

TBitBtn::TBitBtn(QWidget *parent) : TButton(parent) {}

} // namespace tp
