/*
 * Tests TMVDropTarget, the drop target a TMVForm hands out through MvDropTarget. The target starts
 * switched off, and SetActive switches the window's acceptDrops with it. While active, drags are
 * answered as copies, and a drop keeps only the local file paths in DroppedFiles and calls
 * OnFilesDropped. With PostDroppedMessage set, the drop also posts a message carrying the file
 * count. Further tests cover how WM_FILESDROPPED and the registered deactivation message are
 * routed. The fixture resets the session with login switched off and makes a fresh TMVForm for
 * each test.
 */
#include "tallyport/framework/forms/MVDropTarget.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/framework/forms/MVForm.h"
#include "framework/support/FileDrops.h"
#include "support/MessageBoxRecorder.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// Records the window messages that reach the object it watches.
class MessageLog : public QObject {
public:
    // Each entry is a message's Msg and WParam, in the order they arrived.
    QList<std::pair<unsigned, qintptr>> Got;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == TMessageEvent::EventType()) {
            auto *message = static_cast<TMessageEvent *>(event);
            Got << std::pair{message->Msg(), message->WParam()};
        }
        // Returning false lets every event go on to the window, so logging never changes what the
        // window handles.
        return false;
    }
};

class DropTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSession();
        Session().LoginRequired = false;
        Window.reset(TForm::Create<TMVForm>());
    }
    void TearDown() override
    {
        Window.reset();
        ResetSession();
    }

    // Asked for through the window each time; the first test shows every call returns the same
    // object.
    TMVDropTarget &Target() { return *Window->MvDropTarget(); }
    // One path has a space and one a non-ASCII letter, so paths must come back exactly as given.
    const QStringList Three{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.pdf"), QStringLiteral("/tmp/é.doc")};

    std::unique_ptr<TMVForm> Window;
};

// Copies the list into a QStringList so it can be compared in one check.
QStringList Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

TEST_F(DropTargetTest, ANewTargetIsOffAndQuiet)
{
    TMVDropTarget &target = Target();
    EXPECT_EQ(Window->MvDropTarget(), &target) << "made once";
    EXPECT_FALSE(target.Active());
    EXPECT_FALSE(target.PostDroppedMessage());
    EXPECT_FALSE(target.AutoOpenDroppedFilesForm());
    EXPECT_FALSE(target.OnFilesDropped);
    EXPECT_FALSE(target.OnBeforeOpenDroppedForm);
    EXPECT_EQ(target.DroppedFiles().Count(), 0);
    EXPECT_FALSE(Window->acceptDrops());
}

TEST_F(DropTargetTest, SwitchingOnAndOffMakesTheWindowTakeDropsOrNot)
{
    Target().SetActive(true);
    EXPECT_TRUE(Target().Active());
    EXPECT_TRUE(Window->acceptDrops());
    Target().SetActive(false);
    EXPECT_FALSE(Target().Active());
    EXPECT_FALSE(Window->acceptDrops());

    // The target goes with its window.
    Target().SetActive(true);
    // The target is a child object of the window, so freeing the window frees it and clears this
    // pointer.
    QPointer<TMVDropTarget> target = &Target();
    Window.reset();
    EXPECT_TRUE(target.isNull());
}

TEST_F(DropTargetTest, AControlThatCannotTakeDropsIsToldSo)
{
    tptest::MessageBoxRecorder boxes;
    QWidget plain;
    // A plain widget makes activation report "RegisterDragDrop Failed" in a message box. The
    // target still counts as active, but the widget does not take drops.
    TMVDropTarget target(&plain);
    target.SetActive(true);
    EXPECT_EQ(boxes.Texts(), QStringList({"RegisterDragDrop Failed"}));
    EXPECT_TRUE(target.Active()) << "marked active all the same";
    EXPECT_FALSE(plain.acceptDrops());
    target.SetActive(false);
    EXPECT_FALSE(target.Active());
}

TEST_F(DropTargetTest, DragsAreTakenAsCopiesWhileActive)
{
    EXPECT_FALSE(tptest::EnterDrag(Window.get(), Three).Accepted) << "off: nothing taken";
    Target().SetActive(true);
    const tptest::DragAnswer enter = tptest::EnterDrag(Window.get(), Three);
    EXPECT_TRUE(enter.Accepted);
    EXPECT_EQ(enter.Action, Qt::CopyAction);
    const tptest::DragAnswer over = tptest::MoveDrag(Window.get(), Three);
    EXPECT_TRUE(over.Accepted);
    EXPECT_EQ(over.Action, Qt::CopyAction);
}

TEST_F(DropTargetTest, ADropCollectsTheLocalFilesAndTellsTheOwner)
{
    int told = 0;
    Target().OnFilesDropped = [&](QObject *sender) {
        EXPECT_EQ(sender, &Target());
        ++told;
    };
    EXPECT_FALSE(tptest::DropFiles(Window.get(), Three)) << "off: the drop is not taken";
    EXPECT_EQ(told, 0);

    Target().SetActive(true);
    // A web URL is dropped along with the local files and is left out of DroppedFiles.
    EXPECT_TRUE(tptest::DropFiles(Window.get(), Three, {QUrl(QStringLiteral("https://example.org/x.pdf"))}));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Lines(Target().DroppedFiles()), Three) << "only files of this machine";

    // The next drop starts a new list.
    EXPECT_TRUE(tptest::DropFiles(Window.get(), {QStringLiteral("/tmp/z.txt")}));
    EXPECT_EQ(Lines(Target().DroppedFiles()), QStringList({"/tmp/z.txt"}));
}

TEST_F(DropTargetTest, WithPostingTheOwnerGetsTheFileCount)
{
    MessageLog log;
    Target().SetPostDroppedMessage(true);
    Target().SetActive(true);
    Window->installEventFilter(&log);
    EXPECT_TRUE(tptest::DropFiles(Window.get(), Three));
    // The message is posted, so nothing arrives until the posted events are sent. Its WParam is
    // the number of dropped files, 3 for Three.
    EXPECT_TRUE(log.Got.isEmpty()) << "posted, not sent";
    QCoreApplication::sendPostedEvents(Window.get());
    ASSERT_EQ(log.Got.size(), 1);
    EXPECT_EQ(log.Got[0].first, 2534u);
    EXPECT_EQ(log.Got[0].second, 3);
}

TEST_F(DropTargetTest, TheFilesDroppedMessageGoesToTheHandlerWhileActive)
{
    int told = 0;
    // The result is 0 when the target is off and 0 when no handler is set. Only a set handler
    // makes it 1 and runs the handler.
    EXPECT_EQ(Perform(Window.get(), WM_FILESDROPPED, 2), 0) << "off: the window alone";
    Target().SetActive(true);
    EXPECT_EQ(Perform(Window.get(), WM_FILESDROPPED, 2), 0) << "no handler: passed on";
    Target().OnFilesDropped = [&](QObject *) { ++told; };
    EXPECT_EQ(Perform(Window.get(), WM_FILESDROPPED, 2), 1);
    EXPECT_EQ(told, 1);
    // A message the target does not handle is passed on and yields 0.
    EXPECT_EQ(Perform(Window.get(), WM_USER + 1), 0);
}

TEST_F(DropTargetTest, TheRegisteredMessageSwitchesTheTargetOff)
{
    // Registering the name by hand returns the same number the target uses.
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("MESSAGE_DROPTARGET_DEACTIVATE")), DropTargetDeactivateMessage());
    Target().SetActive(true);
    // The first message switches the target off and answers 1. Afterwards the target no longer
    // handles the message, so a second one yields 0.
    EXPECT_EQ(Perform(Window.get(), DropTargetDeactivateMessage()), 1);
    EXPECT_FALSE(Target().Active());
    EXPECT_FALSE(Window->acceptDrops());
    EXPECT_EQ(Perform(Window.get(), DropTargetDeactivateMessage()), 0) << "no longer hooked";
}

} // namespace
