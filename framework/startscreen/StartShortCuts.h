#pragma once

#include "tallyport/platform/ui/app/ShortCut.h"

#include <QObject>
#include <QString>
#include <functional>

namespace tp {

// The shortcuts a program with the start screen answers in every one of its
// windows: Ctrl+Shift+T shows the SQL trace (only with the command-line
// switch SQLTRACE), Ctrl+Shift+M minimises, F12 (any modifiers) and
// Ctrl+Shift+L start a new login, and the user's own shortcuts open their
// windows (not from a modal window: a warning says so). A key that runs one
// of these goes no further. While it lives it watches the key presses of the
// whole application.
class TStartShortCuts : public QObject {
    Q_OBJECT
public:
    explicit TStartShortCuts(QObject *parent = nullptr);
    ~TStartShortCuts() override;

    // The text shown when a user's shortcut is pressed in a modal window.
    static QString ModalWindowWarning();
    // The command line has -SQLTRACE or /SQLTRACE (any case).
    static bool SqlTraceSwitch();

    std::function<void()> OnSqlTrace;
    std::function<void()> OnMinimize;
    std::function<void()> OnReLogin;
    // The descendant's handling of a user's shortcut; `handled` False lets
    // OnOpenWindow open the window.
    std::function<void(const QString &windowName, bool &handled)> OnDoShortCut;
    std::function<void(const QString &windowName)> OnOpenWindow;

    // One key press: True when it is used up, which a key that ran an action
    // is (a user's shortcut also when only its warning was shown); a key used
    // up goes no further.
    bool AppShortCut(TShortCut key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tp
