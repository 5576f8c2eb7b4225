/*
 * Checks that Screen()'s OnActiveControlChange fires on each focus move between controls, and
 * OnActiveFormChange only when the focus crosses into another window.
 */
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

TEST(ScreenTest, FocusMovesCallTheActiveControlAndActiveFormHandlers)
{
    TForm first;
    TForm second;
    auto *a = MakeControl<TEdit>(&first, &first, "a");
    auto *b = MakeControl<TEdit>(&first, &first, "b");
    b->move(0, 30);
    auto *c = MakeControl<TEdit>(&second, &second, "c");
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    first.activateWindow();
    a->setFocus();
    QApplication::processEvents();

    int controlChanges = 0;
    int formChanges = 0;
    Screen().OnActiveControlChange = [&] { ++controlChanges; };
    Screen().OnActiveFormChange = [&] { ++formChanges; };
    b->setFocus();
    // This is counted right after setFocus without running the loop, so a move within one window
    // calls the handler at once.
    EXPECT_EQ(controlChanges, 1);
    EXPECT_EQ(formChanges, 0) << "a move within one window";
    second.activateWindow();
    c->setFocus();
    QApplication::processEvents();
    // At least two, since activating the second window may move the focus itself before c gets it.
    EXPECT_GE(controlChanges, 2);
    EXPECT_EQ(formChanges, 1);
    // Screen() outlives the test and the handlers capture these locals by reference, so they are
    // cleared before the locals go away.
    Screen().OnActiveControlChange = nullptr;
    Screen().OnActiveFormChange = nullptr;
}
