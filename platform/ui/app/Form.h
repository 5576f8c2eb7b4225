#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QWidget>
#include <utility>

class QEventLoop;
class QMenu;

namespace tp {

enum class TBorderStyle { Sizeable, Single, Dialog };
// Where a window is put each time it is shown.
enum class TPosition { Designed, ScreenCenter, MainFormCenter };

// How a modal window was ended: the value the pressed button carries.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrHelp = 9;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

// A top-level window of the program. Create through TForm::Create (or
// Application().CreateForm) so that the create handler runs once the window
// is fully built; the show handler runs each time the window is shown.
class TForm : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    template <class F, class... Args>
    static F *Create(Args &&...args)
    {
        F *form = new F(std::forward<Args>(args)...);
        static_cast<TForm *>(form)->RunCreateHandler();
        return form;
    }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int width, int height);
    // Single: fixed size, system menu and minimise button only. Dialog:
    // fixed size, system menu (the close button) only.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // The minimise button of a Single border, the minimise and maximise
    // buttons of a Sizeable one; without it the title bar offers the system
    // menu (the close button) alone.
    bool MinimizeButton() const { return FMinimizeButton; }
    void SetMinimizeButton(bool minimizeButton);
    // Without the system menu the title bar has no buttons at all.
    bool SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(bool systemMenu);
    // Kept above the program's other windows.
    bool StayOnTop() const { return FStayOnTop; }
    void SetStayOnTop(bool stayOnTop);
    // MainFormCenter centres on the main window when there is one (other
    // than this window), else on the screen.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    // Moves the window to the middle of the screen now.
    void Center();
    // Moves the window to the middle of the main window now (of the screen
    // when there is no other main window).
    void CenterOnMainForm();

    // With key preview the form sees every key pressed in it before the
    // control that has the focus (PreviewKeyPress), but for a dialog key that
    // the control claims (CM_WANTSPECIALKEY).
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool keyPreview);

    // The window's system menu (Alt+Space opens it, as the title bar's menu
    // does): choosing an item sends WM_SYSCOMMAND with the item's command to
    // the window.
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(unsigned command, const QString &caption);
    // Null until an item was appended.
    QMenu *SystemMenuPopup() const { return FSystemMenuPopup; }

    // Closes the window; called from the show handler, it closes as soon as
    // the window is on the screen. Closing the main window ends the program.
    // A modal window is ended with mrCancel instead.
    void Close();

    // Shows the window modally (every other window is blocked) and returns
    // once a non-zero modal result is set and the window has closed: a
    // result set while an event handler runs (a button click) ends the loop
    // when that handler has returned. The result is cleared once the window
    // is shown, so a result set by the show handler does not end it. Closing
    // or hiding the window sets mrCancel; when the close is refused (the close
    // event ignored) the window stays with the result cleared. Raises
    // EInvalidOperation for a window that is visible, disabled or modal.
    TModalResult ShowModal();
    bool Modal() const { return FModalLoop != nullptr; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);

protected:
    // The window's create and show handlers.
    virtual void FormCreate() {}
    virtual void FormShow() {}

    // With key preview: a key pressed anywhere in the form; true when the
    // form took it, so that the focused control does not see it.
    virtual bool PreviewKeyPress(QKeyEvent *) { return false; }

    bool event(QEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Enter and Esc without modifiers that no control took (a control that
    // does not want them leaves them unaccepted) are offered to the controls
    // as CM_DIALOGKEY (default and cancel buttons).
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Errors of the handlers go to the default error display, as any error of
    // a window event does.
    void RunCreateHandler();
    void ApplyWindowFlags();
    QMenu *EnsureSystemMenuPopup();

    TBorderStyle FBorderStyle = TBorderStyle::Sizeable;
    bool FSystemMenu = true;
    bool FMinimizeButton = true;
    bool FStayOnTop = false;
    TPosition FPosition = TPosition::Designed;
    bool FKeyPreview = false;
    bool FInShow = false;
    TModalResult FModalResult = mrNone;
    QEventLoop *FModalLoop = nullptr;
    bool FClosingModal = false;
    QMenu *FSystemMenuPopup = nullptr;
};

// The form that a control sits on (its top-level window), or null.
TForm *GetParentForm(const QWidget *control);

} // namespace tp
