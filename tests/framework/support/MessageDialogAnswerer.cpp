/*
 * Polls every 5 ms for the active modal message dialog and answers it as the header describes.
 * Before answering, it records the dialog's Message label text, its caption and its button object
 * names joined by commas. A dialog whose only button is OK gets mrOk. Any other dialog takes the
 * next queued result, or fails the test and gets mrCancel when the queue is empty. Answers must be
 * queued before the dialog shows, because Look runs from the timer while the dialog's modal loop
 * is running.
 */
#include "framework/support/MessageDialogAnswerer.h"

#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>
#include <utility>

namespace tptest {

using namespace tp;

MessageDialogAnswerer::MessageDialogAnswerer()
{
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
    FTimer.start();
}

void MessageDialogAnswerer::Clear()
{
    FTexts.clear();
    FCaptions.clear();
    FButtons.clear();
}

void MessageDialogAnswerer::Look()
{
    auto *dialog = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
    // Skips a dialog that already has a result but has not closed yet, so each dialog is recorded
    // and answered once. FLooking stops a nested timer tick from handling the dialog while its
    // screenshot is taken.
    if (FLooking || !dialog || dialog->ModalResult() != mrNone || !dialog->isVisible())
        return;
    if (!FScreenshot.isEmpty()) {
        FLooking = true;
        const TScopeGuard looked([this] { FLooking = false; });
        // std::exchange empties the name before saving, so only this one dialog is saved as a
        // screenshot.
        SaveScreenshot(dialog, std::exchange(FScreenshot, QString()));
    }
    const auto *message = dialog->findChild<QLabel *>(QStringLiteral("Message"));
    FTexts.append(message ? message->text() : QString());
    FCaptions.append(dialog->Caption());
    QStringList names;
    for (const TButton *button : dialog->findChildren<TButton *>())
        names.append(button->objectName());
    FButtons.append(names.join(u','));
    // The comparison is on the whole list, so a dialog with OK and any other button goes to the
    // queue instead.
    if (names == QStringList({QStringLiteral("OK")})) {
        dialog->SetModalResult(mrOk);
        return;
    }
    if (FAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << FTexts.last().toStdString();
        dialog->SetModalResult(mrCancel);
        return;
    }
    dialog->SetModalResult(FAnswers.dequeue());
}

} // namespace tptest
