#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QString>
#include <QtGlobal>

class QCloseEvent;

namespace tp {

class TIBTransaction;
class TQLTranslate;

// Base of the framework's login dialogs and, through its class operations,
// the keeper of who is logged in: login check, rights, shortcuts, password
// change and the flag that tells whether a password window is showing. The
// work is done by the login and rights routines, which need no window.
class TCustomJelszoDlg : public TForm {
    Q_OBJECT
public:
    explicit TCustomJelszoDlg(QWidget *parent = nullptr);
    ~TCustomJelszoDlg() override;

    TQLTranslate *const Transl;

    // Opens the dialog modally; True after a successful login.
    virtual bool Execute() = 0;
    // The dialog frees itself once Execute returns (set on create).
    bool ReleaseAfterLogin() const { return FReleaseAfterLogin; }
    void SetReleaseAfterLogin(bool value) { FReleaseAfterLogin = value; }
    // Applies the dialog's translations.
    void SelfTranslate();

    static bool PswWindowVisible();
    static void SetPswWindowVisible(bool visible);

    static bool CheckPsw(const QString &userName, const QString &userPassword, bool clearOnError);
    static void ReloadRights(TIBTransaction *transaction);
    static void ClearRights();
    static void ReloadShortCuts(TIBTransaction *transaction);
    static void ClearShortCuts();
    static bool CheckRight(const QString &windowName);
    static bool CheckRight(const QString &windowName, bool &maxJog);
    static bool CheckRight(const QString &userName, const QString &userPassword, const QString &windowName);
    static bool CheckShortCut(quint16 key, QString &windowName);
    static bool ChangePassword(const QString &userName, const QString &userPassword, const QString &newPassword,
                               const QString &newPasswordChk);
    static void GetXTranslatedStr(const QString &comNam, const QString &userName, QString &text);

protected:
    void FormCreate() override;
    void FormShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    // The dialog follows the application: minimised and restored with its main window.
    void ApplicationEventsMinimize();
    void ApplicationEventsRestore();

    bool FReleaseAfterLogin = false;
};

} // namespace tp
