#pragma once

#include "tallyport/framework/forms/MVForm.h"

namespace tp {

class TComboBox;
class TLabel;
class TMVNTButton;
class TPanel;
class TSpeedButton;

// The small dialog that asks for the name under which a parameter window
// saves its values: the names saved so far to choose from, or a new one
// typed; OK only with a name that is not blank.
class TMVParamMent : public TMVForm {
    Q_OBJECT
public:
    explicit TMVParamMent(QObject *owner = nullptr);

    TPanel *Panel1;
    TLabel *Label1;
    TComboBox *Save;
    TPanel *Panel2;
    TSpeedButton *MentesButton;
    TSpeedButton *MegsemButton;
    TMVNTButton *MVNTButton1;
    TMVNTButton *MVNTButton2;

    void SaveChange();
    void MentesButtonClick();
    void MegsemButtonClick();

protected:
    void FormCreate() override;
};

} // namespace tp
