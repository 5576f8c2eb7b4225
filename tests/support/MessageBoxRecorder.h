#pragma once

#include "tallyport/platform/ui/app/MessageBox.h"

#include <QList>
#include <QQueue>

namespace tptest {

// Takes the place of the message boxes while it lives: records every box
// shown (caption, text, icon, buttons) and answers it. Boxes with an OK
// button only are answered with IDOK; a question takes the next queued
// answer, and a question nobody expected fails the test (answered IDCANCEL,
// or IDNO when there is no Cancel).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    void Answer(int button) { FAnswers.enqueue(button); }
    const QList<tp::TMessageRequest> &Shown() const { return FShown; }
    qsizetype Count() const { return FShown.size(); }
    // The texts shown, in order.
    QStringList Texts() const;
    void Clear() { FShown.clear(); }

private:
    int Handle(const tp::TMessageRequest &request);

    tp::TMessageHandler FPrevious;
    QList<tp::TMessageRequest> FShown;
    QQueue<int> FAnswers;
};

} // namespace tptest
