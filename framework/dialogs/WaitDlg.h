#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QString>
#include <functional>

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

// Runs `work` on a thread of its own while the windows go on painting: the
// hourglass shows at once and, when the work is not done in a moment, the
// wait dialog with the text too, over every window; the user's input waits
// until the work is done. What the work raises is raised here.
void RunWithWait(const QString &text, const std::function<void()> &work);

} // namespace tp
