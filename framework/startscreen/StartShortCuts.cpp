#include "tallyport/framework/startscreen/StartShortCuts.h"

#include "tallyport/core/UserRights.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/QtApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tp {

namespace {

constexpr TShortCut CtrlShift = scCtrl | scShift;
constexpr TShortCut SqlTraceKey = CtrlShift | 'T';
constexpr TShortCut MinimizeKey = CtrlShift | 'M';
constexpr TShortCut ReLoginKey = CtrlShift | 'L';

// Whether there was an action to run.
bool Run(const std::function<void()> &action)
{
    if (!action)
        return false;
    action();
    return true;
}

} // namespace

TStartShortCuts::TStartShortCuts(QObject *parent) : QObject(parent)
{
    TApplicationFilters::Install(this);
}

TStartShortCuts::~TStartShortCuts()
{
    TApplicationFilters::Remove(this);
}

QString TStartShortCuts::ModalWindowWarning()
{
    return QStringLiteral("Erről az ablakról gyorsbillentyű nem használható. Ezt az ablakot zárja be!!");
}

bool TStartShortCuts::SqlTraceSwitch()
{
    for (int i = 1; i <= ParamCount(); ++i) {
        const QString argument = ParamStr(i);
        if (argument.compare(QLatin1String("-SQLTRACE"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("/SQLTRACE"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TStartShortCuts::AppShortCut(TShortCut key)
{
    if ((key & 0xFF) == 0)
        return false;
    // A key that ran an action is used up: the action answered it. Passed on,
    // it would still reach the window it was pressed in, whose own handling
    // could act on it a second time (the start screen minimises on
    // Ctrl+Shift+M itself, and the focused control may take the key).
    const bool traced = key == SqlTraceKey && SqlTraceSwitch() && Run(OnSqlTrace);
    if (key == MinimizeKey)
        return Run(OnMinimize);
    if (key == ReLoginKey || (key & 0xFF) == VK_F12)
        return Run(OnReLogin);
    QString windowName;
    if (!CheckShortCut(key, windowName))
        return traced;
    if (QApplication::activeModalWidget()) {
        // The warning answers the key; the modal window does not get it.
        ShowMessageDialog(ModalWindowWarning(), TMsgDlgType::Warning, {TMsgDlgBtn::OK});
        return true;
    }
    bool handled = false;
    if (OnDoShortCut)
        OnDoShortCut(windowName, handled);
    if (!handled) {
        if (OnOpenWindow)
            OnOpenWindow(windowName);
        handled = true;
    }
    return handled;
}

bool TStartShortCuts::eventFilter(QObject *watched, QEvent *event)
{
    // A shortcut opens a window: its errors stop here, as a control's own do.
    return TQtApplication::Deliver(watched, event, [&] {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // A key press travels up from the focused control of its window; it
        // counts once, where it starts.
        QWidget *window = static_cast<QWidget *>(watched)->window();
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        if (watched != target)
            return false;
        return AppShortCut(KeyEventShortCut(*static_cast<QKeyEvent *>(event)));
    });
}

} // namespace tp
