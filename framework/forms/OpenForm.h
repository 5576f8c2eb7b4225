#pragma once

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QString>
#include <functional>

namespace tp {

class TCustomJelszoDlg;

// A window may not be opened, even after a new login.
class EX93Exception : public Exception {
public:
    using Exception::Exception;
};

// Makes the login dialog that a new login runs: a dialog of the host's login
// class, its create handler run. Nothing sets it but the host.
using TPasswordDialogClass = std::function<TCustomJelszoDlg *()>;
TPasswordDialogClass &PasswordDialogClass();
template <class D>
void SetPasswordDialogClass()
{
    PasswordDialogClass() = [] { return static_cast<TCustomJelszoDlg *>(TForm::Create<D>()); };
}

// The open framework window of that name, or a new window of the registered
// class "T" + the name in upper case; null when it cannot or may not be
// opened (the user has been told why). isNew: no open window was found.
//
// A new window needs a printer when it is a list window, and the user's right
// to it; without the right the user is offered a new login, and a window
// that the new user may not open either raises EX93Exception. A refused
// login ends the program and opens nothing. The new window is placed in the
// main window's area. An unexpected error is shown as "Belső hiba:" and its
// text.
TForm *OpenFormEx(const QString &name, bool &isNew);
TForm *OpenForm(const QString &name);

// A new login, unless a password window is showing already: the host's
// login dialog runs; after a login the start screen rebuilds its menu for
// the new user; a refused login ends the program. True after a login.
bool ReLogin();

} // namespace tp
