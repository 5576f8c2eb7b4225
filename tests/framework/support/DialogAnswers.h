#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QQueue>
#include <QStringList>
#include <QTimer>

namespace tptest {

// Answers the framework's message dialogs while it lives, as the user would:
// each dialog shown is recorded (its copied text: caption, message and
// buttons); one with only an OK button is closed with mrOk, a question with
// the next queued modal result, and a question nobody expected fails the
// test and is closed with mrCancel.
class DialogAnswers {
public:
    DialogAnswers();
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    void Answer(tp::TModalResult result) { FAnswers.enqueue(result); }
    const QStringList &Shown() const { return FShown; }
    qsizetype Count() const { return FShown.size(); }

private:
    void Poll();

    QTimer FTimer;
    QQueue<tp::TModalResult> FAnswers;
    QStringList FShown;
};

} // namespace tptest
