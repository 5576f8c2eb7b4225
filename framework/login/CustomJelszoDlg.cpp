#include "tallyport/framework/login/CustomJelszoDlg.h"

#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>

namespace tp {

TCustomJelszoDlg::TCustomJelszoDlg(QWidget *parent) : TForm(parent), Transl(new TQLTranslate(this))
{
    setObjectName(QStringLiteral("CustomJelszoDlg"));
    Transl->setObjectName(QStringLiteral("Transl"));
    SetClientSize(594, 374);
    TApplicationFilters::Install(this);
}

TCustomJelszoDlg::~TCustomJelszoDlg()
{
    TApplicationFilters::Remove(this);
    SetPswWindowVisible(false);
}

void TCustomJelszoDlg::SelfTranslate()
{
    Transl->TranslateWindow(this);
}

void TCustomJelszoDlg::FormCreate()
{
    FReleaseAfterLogin = true;
    if (Session().TranslateOn)
        SelfTranslate();
}

void TCustomJelszoDlg::FormShow()
{
    SetPswWindowVisible(true);
}

void TCustomJelszoDlg::closeEvent(QCloseEvent *event)
{
    TForm::closeEvent(event);
    if (event->isAccepted())
        SetPswWindowVisible(false);
}

bool TCustomJelszoDlg::FilterEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && watched != this && watched == Application().MainForm()) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool wasMinimized = change->oldState().testFlag(Qt::WindowMinimized);
        const bool isMinimized = Application().MainForm()->windowState().testFlag(Qt::WindowMinimized);
        if (isMinimized && !wasMinimized)
            ApplicationEventsMinimize();
        else if (wasMinimized && !isMinimized)
            ApplicationEventsRestore();
    }
    return TForm::FilterEvent(watched, event);
}

void TCustomJelszoDlg::ApplicationEventsMinimize()
{
    showMinimized();
}

void TCustomJelszoDlg::ApplicationEventsRestore()
{
    showNormal();
}

bool TCustomJelszoDlg::PswWindowVisible()
{
    return IsPswWindowVisible();
}

void TCustomJelszoDlg::SetPswWindowVisible(bool visible)
{
    tp::SetPswWindowVisible(visible);
}

bool TCustomJelszoDlg::CheckPsw(const QString &userName, const QString &userPassword, bool clearOnError)
{
    return TUserLogin::CheckPsw(userName, userPassword, clearOnError);
}

void TCustomJelszoDlg::ReloadRights(TIBTransaction *transaction)
{
    tp::ReloadRights(transaction);
}

void TCustomJelszoDlg::ClearRights()
{
    tp::ClearRights();
}

void TCustomJelszoDlg::ReloadShortCuts(TIBTransaction *transaction)
{
    tp::ReloadShortCuts(transaction);
}

void TCustomJelszoDlg::ClearShortCuts()
{
    tp::ClearShortCuts();
}

bool TCustomJelszoDlg::CheckRight(const QString &windowName)
{
    return tp::CheckRight(windowName);
}

bool TCustomJelszoDlg::CheckRight(const QString &windowName, bool &maxJog)
{
    return tp::CheckRight(windowName, maxJog);
}

bool TCustomJelszoDlg::CheckRight(const QString &userName, const QString &userPassword, const QString &windowName)
{
    return TUserLogin::CheckRight(userName, userPassword, windowName);
}

bool TCustomJelszoDlg::CheckShortCut(quint16 key, QString &windowName)
{
    return tp::CheckShortCut(key, windowName);
}

bool TCustomJelszoDlg::ChangePassword(const QString &userName, const QString &userPassword,
                                      const QString &newPassword, const QString &newPasswordChk)
{
    return TUserLogin::ChangePassword(userName, userPassword, newPassword, newPasswordChk);
}

void TCustomJelszoDlg::GetXTranslatedStr(const QString &comNam, const QString &userName, QString &text)
{
    text = TUserLogin::GetXTranslatedStr(comNam, userName);
}

} // namespace tp
