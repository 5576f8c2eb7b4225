#pragma once

#include "tallyport/platform/ui/controls/SpeedButton.h"

#include <functional>

namespace tp {

enum class MVFunButtonTypes { Kilep, Nyomtat, Rogzit, Elvet, Torol, Uj, Modosit, Nez, Jovahagy, Visszavon };

// Before a click: setting Stop keeps the click from running.
using TStopNotifyEvent = std::function<void(QObject *sender, bool &stop)>;
using TNotifyEvent = std::function<void(QObject *sender)>;
using TExtraEvent = std::function<void(QObject *sender, int code)>;

// The standard function button of the framework windows (close, print,
// save, ...): a flat, transparent 40 x 40 speed button whose picture and hint
// follow its ButtonType. The window that owns it finds it by its type and
// calls the before and after events around its own handlers; the button
// itself fires none of its events.
class TMVFunButton : public TSpeedButton {
    Q_OBJECT
public:
    explicit TMVFunButton(QWidget *parent = nullptr);

    MVFunButtonTypes ButtonType() const { return FBType; }
    // Loads the type's picture (normal | disabled, scaled by the zoom) and hint.
    void SetButtonType(MVFunButtonTypes value);

    TStopNotifyEvent OnBeforeClick;
    TNotifyEvent OnAfterClick;
    TExtraEvent OnExtraEvent;
    TExtraEvent OnAfterConfirm;

private:
    MVFunButtonTypes FBType = MVFunButtonTypes::Kilep;
};

} // namespace tp
