#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace tptest {

MessageBoxRecorder::MessageBoxRecorder()
    : FPrevious(tp::SetMessageHandler([this](const tp::TMessageRequest &r) { return Handle(r); }))
{
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    tp::SetMessageHandler(std::move(FPrevious));
}

QStringList MessageBoxRecorder::Texts() const
{
    QStringList texts;
    for (const tp::TMessageRequest &r : FShown)
        texts.append(r.Text);
    return texts;
}

int MessageBoxRecorder::Handle(const tp::TMessageRequest &request)
{
    FShown.append(request);
    if (request.Buttons == tp::TMessageButtons::OK)
        return tp::IDOK;
    if (!FAnswers.isEmpty())
        return FAnswers.dequeue();
    ADD_FAILURE() << "unexpected question: " << request.Text.toStdString();
    const bool hasCancel = request.Buttons != tp::TMessageButtons::YesNo;
    return hasCancel ? tp::IDCANCEL : tp::IDNO;
}

} // namespace tptest
