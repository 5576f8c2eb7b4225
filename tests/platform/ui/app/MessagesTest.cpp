/*
 * Tests the message helpers. Perform delivers a TMessageEvent at once and returns the result the
 * receiver set, or 0 if none was set or the object does not handle messages. PostMessage only
 * queues the message until the event loop runs. RegisterWindowMessage gives each name a number of
 * 0xC000 or more, and the same number for repeated and case-changed names.
 */
#include "tallyport/platform/ui/app/Messages.h"

#include <QCoreApplication>
#include <QList>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Records the messages it gets and answers 1278 with a result.
class Receiver : public QObject {
public:
    QList<unsigned> Got;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != TMessageEvent::EventType())
            return QObject::event(e);
        auto *message = static_cast<TMessageEvent *>(e);
        Got.append(message->Msg());
        if (message->Msg() == WM_USER + 254)
            message->SetResult(message->WParam() + message->LParam());
        return true;
    }
};

} // namespace

TEST(Messages, PerformSendsAtOncePostMessageQueues)
{
    Receiver r;
    EXPECT_EQ(Perform(&r, WM_USER + 254, 2, 3), 5);
    EXPECT_EQ(Perform(&r, WM_USER), 0);
    PostMessage(&r, 1194);
    EXPECT_EQ(r.Got, (QList<unsigned>{1278, 1024}));
    QCoreApplication::processEvents();
    EXPECT_EQ(r.Got, (QList<unsigned>{1278, 1024, 1194}));
    // An object that does not handle messages answers 0.
    QObject plain;
    EXPECT_EQ(Perform(&plain, WM_USER), 0);
}

TEST(Messages, ARegisteredNameKeepsItsNumber)
{
    const unsigned first = RegisterWindowMessage(QStringLiteral("TP_TEST_FIRST"));
    const unsigned second = RegisterWindowMessage(QStringLiteral("TP_TEST_SECOND"));
    EXPECT_GE(first, 0xC000u);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("tp_test_first")), first) << "letter case does not matter";
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("TP_TEST_SECOND")), second);
}
