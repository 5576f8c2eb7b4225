#pragma once

#include "tallyport/controls/buttons/MVFunButton.h"

namespace tp {

enum class MVNavButtonTypes {
    AranyFel,
    AranyLe,
    AranyElso,
    AranyUtolso,
    ZoldLe,
    ZoldFel,
    ZoldJobbra,
    ZoldBalra,
    KicsiZoldLe,
    KicsiZoldFel,
    KicsiZoldJobbra,
    KicsiZoldBalra
};

// An arrow button (page up, down, first, last; green arrows in two sizes): a
// flat speed button whose picture, size and, for the page arrows, hint follow
// its ButtonType. A click asks OnBeforeClick first; unless it stops the
// click, OnClick and then OnAfterClick run. Handlers go on OnClick, not on
// the button's clicked signal, so that the before event can stop them.
class TMVNavButton : public TSpeedButton {
    Q_OBJECT
public:
    explicit TMVNavButton(QWidget *parent = nullptr);

    MVNavButtonTypes ButtonType() const { return FBType; }
    void SetButtonType(MVNavButtonTypes value);

    std::function<void()> OnClick;
    TStopNotifyEvent OnBeforeClick;
    TNotifyEvent OnAfterClick;

private:
    void Clicked();

    MVNavButtonTypes FBType = MVNavButtonTypes::AranyFel;
};

} // namespace tp
