#include "tallyport/framework/attachments/HOT470.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/attachments/HOT470b.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "framework/support/AttachmentsSession.h"
#include "framework/support/LoginDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The documents window opened by name, as the start screen's menu opens it,
// on an X server: the window takes the keys, its list has the focus.
class HOT470KeysTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete Window.data();
        EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QLatin1Char('|')).toStdString();
    }
    void Open()
    {
        Window = qobject_cast<THOT470 *>(OpenForm(QStringLiteral("HOT470")));
        ASSERT_NE(Window, nullptr);
        ShowMe(*Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
        // Enabled again once the first activation is done.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Window->isEnabled(); }));
        Window->HOT470b->FilesG->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Window->HOT470b->FilesG->hasFocus(); }));
    }

    tptest::MessageBoxRecorder Boxes;
    tptest::AttachmentsSession Base;
    tptest::LoginDatabase &Db = Base.Db;
    tptest::TempDir &Files = Base.Files;
    QPointer<THOT470> Window;
};

} // namespace

TEST_F(HOT470KeysTest, EscAndCtrlXCloseTheWindowThroughItsExitButton)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_X)}) {
        Open();
        int exits = 0;
        Window->KilepBtn->OnAfterClick = [&exits](QObject *) { ++exits; };
        QTest::keyClick(Window->HOT470b->FilesG, key.key(), key.keyboardModifiers());
        // Closed, the window is freed.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Window.isNull(); })) << key.toCombined();
        EXPECT_EQ(exits, 1) << key.toCombined();
    }
}
