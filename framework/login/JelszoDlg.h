#pragma once

#include "tallyport/framework/login/CustomJelszoDlg.h"

#include <QtGlobal>

class QMovie;
class QTimer;

namespace tp {

class TConnectThread;
class TEdit;
class TImage;
class TLabel;
class TShape;
class TSpeedButton;
class TzAPIBalloon;

// What the login window is doing: opening the connection, asking for the
// name and password, changing the password, or showing why the connection
// failed. A control whose Tag is positive is visible in the statuses whose
// bits (1 shifted left by the status's ordinal) its Tag holds.
enum TStatus { stConnect, stLogin, stChangePassword, stError };

// The suite's graphic login window. Execute shows it at once and opens the
// framework's connection on a thread of its own meanwhile; after a second
// the user may already type. Once the connection is open the user logs in
// or changes the password; a program that needs no login is logged in as
// the service user without being asked.
class TJelszoDlg : public TCustomJelszoDlg {
    Q_OBJECT
public:
    explicit TJelszoDlg(QWidget *parent = nullptr);
    ~TJelszoDlg() override;

    TImage *BgImage;
    TLabel *ErrorLabel;
    TShape *LoginShape1;
    TShape *LoginShape2;
    TShape *Shape3;
    TShape *Shape0;
    TLabel *NevLabel;
    TLabel *JelszoLabel;
    TLabel *Label1;
    TLabel *Label5;
    TEdit *UserName;
    TEdit *Password;
    TEdit *NewPassword;
    TEdit *NewPasswordChk;
    TSpeedButton *Enter;
    TSpeedButton *Escape;
    TLabel *PswLabel;
    TSpeedButton *spbJelszoCsere;
    TLabel *LoginError;
    TImage *ThreadImage;
    TLabel *GoinLabel;
    TLabel *GoinVerLabel;
    TzAPIBalloon *zAPIBalloon1;
    QTimer *ConnectTimer;

    // Shows the window modally while the connection opens; True when it
    // ended with a successful login or password change, or with the
    // service login. The window frees itself afterwards. Without an ini
    // file or a database path in it the program ends with exit code 1.
    // However the window ends, a connect still under way is let go of then.
    bool Execute() override;
    TStatus Status() const { return FStatus; }
    void SetStatus(TStatus status);
    // The thread of the running or finished connect; null before Execute,
    // when the connection was open already and once the connect was given up
    // (the window ended while it ran).
    TConnectThread *ConnectThread() const { return FConnectThread; }

    // The handlers of the buttons, the timer and the password label.
    void EnterClick();
    void EscapeClick();
    void ConnectTimerTimer();
    void PswLabelClick();

protected:
    void FormCreate() override;
    virtual void LoadSkinImages();
    // The end of the connect (`thread` null when the connection was open
    // already): the error, the languages, then the login or the automatic
    // service login.
    virtual void ConnectThreadTerminate(TConnectThread *thread);
    // Ends every SetStatus.
    virtual void StatusChanged(TStatus) {}

    bool PreviewKeyPress(QKeyEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    void UserNameChange();
    void CheckCapsLock();
    void FocusNameOrPassword();
    void StartProgressAnimation();
    // The connect thread is let go and forgotten; its outcome is ignored.
    void LetGoOfConnect();

    TStatus FStatus = stConnect;
    TConnectThread *FConnectThread = nullptr;
    // The end of FConnectThread has been handled.
    bool FConnectEnded = false;
    QMovie *FProgress = nullptr;
    int FMoveBy;
};

} // namespace tp
