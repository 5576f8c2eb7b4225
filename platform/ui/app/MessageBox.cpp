/*
 * Shows every message box of the program through one replaceable handler. By default this is a
 * modal Qt box with Hungarian button captions, and its answer is mapped back to the Windows-style
 * ID codes. MessageBox turns Windows flags into a request. While a termination signal is pending,
 * the text is only logged and the box counts as unanswered.
 */
#include "tallyport/platform/ui/app/MessageBox.h"

#include "tallyport/platform/sys/TerminationSignals.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace tp {

namespace {

// The program speaks Hungarian, and so do the buttons of its boxes, as the
// system's own boxes do there.
QString ButtonCaption(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return QStringLiteral("Igen");
    case QMessageBox::No: return QStringLiteral("Nem");
    case QMessageBox::Cancel: return QStringLiteral("Mégsem");
    case QMessageBox::Abort: return QStringLiteral("Megszakítás");
    case QMessageBox::Retry: return QStringLiteral("Újra");
    case QMessageBox::Ignore: return QStringLiteral("Kihagyás");
    default: return QStringLiteral("OK");
    }
}

// What a box closed without a button answers.
int Unanswered(const TMessageRequest &request)
{
    // Only a box with a single OK button answers IDOK when closed; any other button set answers
    // IDCANCEL.
    return request.Buttons == TMessageButtons::OK ? IDOK : IDCANCEL;
}

int AskUser(const TMessageRequest &request)
{
    // The program is ending on a termination signal: nobody is there to answer.
    if (TerminationRequested()) {
        qWarning("%s", qUtf8Printable(request.Text));
        return Unanswered(request);
    }
    // Falls back to the main form when no window of the program is active.
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : Application().MainForm();
    QMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    switch (request.Icon) {
    case TMessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case TMessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case TMessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    using B = QMessageBox::StandardButton;
    QMessageBox::StandardButtons buttons;
    switch (request.Buttons) {
    case TMessageButtons::OK: buttons = B::Ok; break;
    case TMessageButtons::OKCancel: buttons = B::Ok | B::Cancel; break;
    case TMessageButtons::AbortRetryIgnore: buttons = B::Abort | B::Retry | B::Ignore; break;
    case TMessageButtons::YesNoCancel: buttons = B::Yes | B::No | B::Cancel; break;
    case TMessageButtons::YesNo: buttons = B::Yes | B::No; break;
    case TMessageButtons::RetryCancel: buttons = B::Retry | B::Cancel; break;
    }
    box.setStandardButtons(buttons);
    // Captions are set after setStandardButtons, because that call creates the buttons.
    for (QAbstractButton *button : box.buttons())
        button->setText(ButtonCaption(box.standardButton(button)));
    box.exec();
    // Cancel falls to the default branch, and so does a box closed without a button, because a
    // null clickedButton maps to no standard button.
    switch (box.standardButton(box.clickedButton())) {
    case B::Ok: return IDOK;
    case B::Abort: return IDABORT;
    case B::Retry: return IDRETRY;
    case B::Ignore: return IDIGNORE;
    case B::Yes: return IDYES;
    case B::No: return IDNO;
    default: return Unanswered(request);
    }
}

TMessageHandler &Handler()
{
    static TMessageHandler handler;
    return handler;
}

} // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler)
{
    // The old handler is returned, so a caller can put it back with another call.
    TMessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int ShowMessageRequest(const TMessageRequest &request)
{
    // An empty handler means none is set, so the Qt box asks the user.
    return Handler() ? Handler()(request) : AskUser(request);
}

int MessageBox(const QString &text, const QString &caption, unsigned flags)
{
    TMessageRequest request;
    request.Caption = caption;
    request.Text = text;
    // Bits 4 to 7 pick the icon and bits 0 to 3 the buttons. Other bits, such as MB_TASKMODAL, are
    // dropped, because boxes are always application-modal. Example: MB_YESNO | MB_ICONQUESTION is
    // 0x24, which gives Question with YesNo.
    switch (flags & 0xF0) {
    case MB_ICONERROR: request.Icon = TMessageIcon::Error; break;
    case MB_ICONQUESTION: request.Icon = TMessageIcon::Question; break;
    case MB_ICONWARNING: request.Icon = TMessageIcon::Warning; break;
    case MB_ICONINFORMATION: request.Icon = TMessageIcon::Information; break;
    default: request.Icon = TMessageIcon::None; break;
    }
    switch (flags & 0x0F) {
    case MB_OKCANCEL: request.Buttons = TMessageButtons::OKCancel; break;
    case MB_ABORTRETRYIGNORE: request.Buttons = TMessageButtons::AbortRetryIgnore; break;
    case MB_YESNOCANCEL: request.Buttons = TMessageButtons::YesNoCancel; break;
    case MB_YESNO: request.Buttons = TMessageButtons::YesNo; break;
    case MB_RETRYCANCEL: request.Buttons = TMessageButtons::RetryCancel; break;
    // Unknown values, such as 0x6 for the buttons or 0x50 for the icon, fall back to OK and to no
    // icon.
    default: request.Buttons = TMessageButtons::OK; break;
    }
    return ShowMessageRequest(request);
}

void ShowMessage(const QString &text)
{
    // The answer is dropped; the box offers OK only.
    ShowMessageRequest(TMessageRequest{Application().Title(), text, TMessageIcon::None, TMessageButtons::OK});
}

} // namespace tp
