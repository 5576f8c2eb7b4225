#pragma once

#include "platform/ui/app/Form.h"

namespace tp {

class TImage;
class TPanel;
class TStaticText;

// A small information window with a warning icon and one centred text: the
// caller sets the text of Info, shows the window while work runs and closes it.
class TWaitDlg : public TForm {
    Q_OBJECT
public:
    explicit TWaitDlg(QObject *owner = nullptr);

    TPanel *Panel1;
    TStaticText *Info;
    TImage *Img1;

protected:
    void FormCreate() override;
};

} // namespace tp
