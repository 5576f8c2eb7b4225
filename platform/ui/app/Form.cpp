#include "tallyport/platform/ui/app/Form.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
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
        if (!control || control->isWindow())
            continue;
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

TForm::~TForm()
{
    if (FKeyPreview)
        TApplicationFilters::Remove(this);
}

void TForm::SetClientSize(int width, int height)
{
    if (FBorderStyle == TBorderStyle::Sizeable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    ApplyWindowFlags();
    if (style == TBorderStyle::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void TForm::SetSystemMenu(bool systemMenu)
{
    FSystemMenu = systemMenu;
    ApplyWindowFlags();
}

void TForm::SetMinimizeButton(bool minimizeButton)
{
    FMinimizeButton = minimizeButton;
    ApplyWindowFlags();
}

void TForm::SetStayOnTop(bool stayOnTop)
{
    FStayOnTop = stayOnTop;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    if (FBorderStyle != TBorderStyle::Sizeable || !FSystemMenu || !FMinimizeButton) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (FBorderStyle == TBorderStyle::Single && FMinimizeButton)
                flags |= Qt::WindowMinimizeButtonHint;
        }
    }
    if (FStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void TForm::Center()
{
    move((Screen().Width() - width()) / 2, (Screen().Height() - height()) / 2);
}

void TForm::CenterOnMainForm()
{
    const TForm *main = Application().MainForm();
    if (!main || main == this) {
        Center();
        return;
    }
    const QRect frame = main->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
}

void TForm::SetKeyPreview(bool keyPreview)
{
    if (keyPreview == FKeyPreview)
        return;
    FKeyPreview = keyPreview;
    // The application sees a key before the control it is sent to.
    if (keyPreview)
        TApplicationFilters::Install(this);
    else
        TApplicationFilters::Remove(this);
}

bool TForm::FilterEvent(QObject *watched, QEvent *event)
{
    // A key goes to the focused control first and then up its parents: it
    // is previewed once, on its way to the first receiver.
    QWidget *receiver = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == receiver) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A dialog key that the focused control claims is its own alone.
        return !ClaimsDialogKey(receiver, DialogKey(*key)) && PreviewKeyPress(key);
    }
    return TControl<QWidget>::FilterEvent(watched, event);
}

QMenu *TForm::EnsureSystemMenuPopup()
{
    if (!FSystemMenuPopup) {
        FSystemMenuPopup = new QMenu(this);
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
        connect(shortcut, &QShortcut::activated, this, [this] { FSystemMenuPopup->popup(mapToGlobal(QPoint(0, 0))); });
    }
    return FSystemMenuPopup;
}

void TForm::AppendSystemMenuSeparator()
{
    EnsureSystemMenuPopup()->addSeparator();
}

void TForm::AppendSystemMenuItem(unsigned command, const QString &caption)
{
    QAction *item = EnsureSystemMenuPopup()->addAction(caption);
    ConnectHandler(item, &QAction::triggered, this, [this, command] { Perform(this, WM_SYSCOMMAND, command); });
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
    if (isVisible() || !isEnabled() || FModalLoop)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    QEventLoop loop;
    const Qt::WindowModality modality = windowModality();
    FModalLoop = &loop;
    const TScopeGuard restore([this, modality] {
        FModalLoop = nullptr;
        hide();
        setWindowModality(modality);
    });
    setWindowModality(Qt::ApplicationModal);
    show();
    FModalResult = mrNone;
    for (;;) {
        if (FModalResult == mrNone)
            loop.exec();
        if (Application().Terminated()) {
            FModalResult = mrCancel;
            break;
        }
        if (FModalResult == mrNone)
            continue;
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
        event->ignore();
        SetModalResult(mrCancel);
        return true;
    }
    return TControl<QWidget>::event(event);
}

void TForm::hideEvent(QHideEvent *event)
{
    TControl<QWidget>::hideEvent(event);
    if (!event->spontaneous() && FModalLoop && !FClosingModal && FModalResult == mrNone)
        SetModalResult(mrCancel);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    const qintptr key = DialogKey(*event);
    if (key != 0 && OfferDialogKey(this, key)) {
        event->accept();
        return;
    }
    TControl<QWidget>::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent *event)
{
    TControl<QWidget>::showEvent(event);
    if (event->spontaneous())
        return;
    if (FPosition == TPosition::ScreenCenter)
        Center();
    else if (FPosition == TPosition::MainFormCenter)
        CenterOnMainForm();
    FInShow = true;
    const TScopeGuard shown([this] { FInShow = false; });
    FormShow();
}

void TForm::RunCreateHandler()
{
    Application().HandleEvent([this] { FormCreate(); });
}

void TForm::closeEvent(QCloseEvent *event)
{
    TControl<QWidget>::closeEvent(event);
    if (event->isAccepted() && Application().MainForm() == this)
        Application().Terminate();
}

TForm *GetParentForm(const QWidget *control)
{
    return control ? qobject_cast<TForm *>(control->window()) : nullptr;
}

} // namespace tp
