/*
 * Polls every 10 milliseconds for the active modal dialog, then records it and closes it. The
 * timer only fires while an event loop runs, such as the one a modal dialog runs while it is
 * shown.
 */
#include "framework/support/DialogAnswers.h"

#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/platform/ui/controls/Button.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tptest {

using namespace tp;

DialogAnswers::DialogAnswers()
{
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start(10);
}

void DialogAnswers::Poll()
{
    auto *dialog = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
    // A dialog whose result is already set is closing; skipping it keeps one dialog from being
    // recorded twice.
    if (!dialog || !dialog->Modal() || dialog->ModalResult() != mrNone)
        return;
    FShown << dialog->CopyText();
    const QList<TButton *> buttons = dialog->findChildren<TButton *>();
    // A dialog whose only button is named OK is a message, answered without taking a queued
    // answer.
    if (buttons.size() == 1 && buttons.front()->Name() == QLatin1String("OK")) {
        dialog->SetModalResult(mrOk);
        return;
    }
    if (!FAnswers.isEmpty()) {
        dialog->SetModalResult(FAnswers.dequeue());
        return;
    }
    ADD_FAILURE() << "an unexpected question: " << FShown.back().toStdString();
    dialog->SetModalResult(mrCancel);
}

} // namespace tptest
