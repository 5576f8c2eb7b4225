/*
 * Runs top-level windows: size and border rules, centring, the create and show handlers, Return
 * and Escape handed to controls as dialog keys, and the modal run. ShowModal runs a nested event
 * loop that SetModalResult quits. While it runs, a close request or a hide by the program only
 * sets mrCancel, and the loop then closes the window itself with FClosingModal set, so that close
 * goes through. Errors of the create and show handlers go to the application's error display, and
 * an accepted close of the main form terminates the application.
 */
#include "platform/ui/Form.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>

namespace tp {

namespace {

// Offers the key to the controls inside `parent`, depth first in creation
// order, until one acts on it.
bool OfferDialogKey(QWidget *parent, qintptr key)
{
    for (QObject *child : parent->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // A child that is a window of its own is skipped; only controls inside this window are
        // asked.
        if (!control || control->isWindow())
            continue;
        // A non-zero CM_DIALOGKEY result means the control acted; otherwise its own children are
        // asked before the next sibling.
        if (Perform(control, CM_DIALOGKEY, key) != 0 || OfferDialogKey(control, key))
            return true;
    }
    return false;
}

} // namespace

TForm::TForm(QWidget *parent) : TControl<QWidget>(parent, Qt::Window)
{
    SetColor(clBtnFace);
}

void TForm::SetClientSize(int width, int height)
{
    // Under fixed limits a plain resize would be clamped to the old size, so the new size becomes
    // the fixed one.
    if (FBorderStyle == TBorderStyle::Single)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    if (style == TBorderStyle::Single) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // Fixing the current size stops the user from resizing, and the flags leave out the
        // maximise button.
        setFixedSize(size());
    } else {
        setWindowFlags(Qt::Window);
        // Lifting both limits undoes the fixed size a Single style set.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::Center()
{
    // Uses the primary screen's full geometry; a 400-pixel-wide window on a 1920-pixel screen gets
    // x = 760.
    move((Screen().Width() - width()) / 2, (Screen().Height() - height()) / 2);
}

void TForm::Close()
{
    // Hiding a window while it is being shown leaves it half shown.
    if (FInShow)
        QTimer::singleShot(0, this, [this] { close(); });
    else
        close();
}

TModalResult TForm::ShowModal()
{
    // A window already visible, disabled, or inside a modal run of its own cannot start another
    // one.
    if (isVisible() || !isEnabled() || FModalLoop)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    QEventLoop loop;
    const Qt::WindowModality modality = windowModality();
    FModalLoop = &loop;
    // The guard runs on every way out, an exception from exec included, so the window is hidden
    // and its earlier modality comes back.
    const auto restore = qScopeGuard([this, modality] {
        FModalLoop = nullptr;
        hide();
        setWindowModality(modality);
    });
    setWindowModality(Qt::ApplicationModal);
    show();
    FModalResult = mrNone;
    // Each pass waits for a result, then tries to close; if the close is refused, the result is
    // cleared and the loop waits again.
    for (;;) {
        if (FModalResult == mrNone)
            loop.exec();
        // A program termination ends the modal run as cancelled, whether or not a result was set.
        if (Application().Terminated()) {
            FModalResult = mrCancel;
            break;
        }
        if (FModalResult == mrNone)
            continue;
        // Without this flag, event() would turn this close into another cancel instead of letting
        // it reach the window.
        FClosingModal = true;
        const bool closed = close();
        FClosingModal = false;
        if (closed)
            break;
        FModalResult = mrNone;
    }
    return FModalResult;
}

void TForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
    // The loop returns once the running handler has returned to it.
    if (FModalLoop && result != mrNone)
        FModalLoop->quit();
}

bool TForm::event(QEvent *event)
{
    // Closing a modal window only sets its result; the modal loop closes it.
    if (event->type() == QEvent::Close && FModalLoop && !FClosingModal) {
        // The window stays open here; the modal loop sees mrCancel and performs the close itself.
        event->ignore();
        SetModalResult(mrCancel);
        return true;
    }
    return TControl<QWidget>::event(event);
}

void TForm::hideEvent(QHideEvent *event)
{
    TControl<QWidget>::hideEvent(event);
    // A hide by the program (not by the window system) during a modal run with no result counts as
    // a cancel, so the loop does not wait on a hidden window.
    if (!event->spontaneous() && FModalLoop && !FClosingModal && FModalResult == mrNone)
        SetModalResult(mrCancel);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is dropped so keypad Enter counts as plain; any other modifier leaves
    // the key to normal handling.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    qintptr key = 0;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        key = VK_RETURN;
    else if (plain && event->key() == Qt::Key_Escape)
        key = VK_ESCAPE;
    // The event is consumed only when some control acted on the dialog key.
    if (key != 0 && OfferDialogKey(this, key)) {
        event->accept();
        return;
    }
    TControl<QWidget>::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent *event)
{
    TControl<QWidget>::showEvent(event);
    // Shows sent by the window system, such as a restore from minimised, neither recentre the
    // window nor run the show handler.
    if (event->spontaneous())
        return;
    if (FCenterOnScreen)
        Center();
    // While set, Close() defers its close until the show is complete.
    FInShow = true;
    try {
        FormShow();
    } catch (const std::exception &error) {
        Application().ShowException(error);
    }
    FInShow = false;
}

void TForm::RunCreateHandler()
{
    try {
        // The create handler runs after the derived constructor has finished, and its errors are
        // shown rather than thrown to the creator.
        FormCreate();
    } catch (const std::exception &error) {
        Application().ShowException(error);
    }
}

void TForm::closeEvent(QCloseEvent *event)
{
    TControl<QWidget>::closeEvent(event);
    // A close that a handler refused leaves the program running.
    if (event->isAccepted() && Application().MainForm() == this)
        Application().Terminate();
}

TForm *GetParentForm(const QWidget *control)
{
    // window() gives the top-level widget; a top level that is not a TForm, or a null control,
    // gives nullptr.
    return control ? qobject_cast<TForm *>(control->window()) : nullptr;
}

} // namespace tp
