#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The program's windows on a real window system: a main window, another
// one maximised, a dialog, a tool window and one the user minimised before.
class MinimizedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QWidget *window : {static_cast<QWidget *>(&Main), static_cast<QWidget *>(&Other),
                                static_cast<QWidget *>(&Dialog), &Tool, static_cast<QWidget *>(&Earlier)}) {
            window->resize(200, 100);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        Other.setWindowState(Qt::WindowMaximized);
        Earlier.showMinimized();
    }

    TForm Main;
    TForm Other;
    QDialog Dialog;
    QWidget Tool{nullptr, Qt::Tool};
    TForm Earlier;
};

TEST_F(MinimizedWindowsTest, TheWindowsMinimiseAndComeBackTogether)
{
    Application().Minimize();
    EXPECT_TRUE(Main.isMinimized());
    EXPECT_TRUE(Other.isMinimized());
    EXPECT_TRUE(Dialog.isMinimized());
    EXPECT_FALSE(Tool.isMinimized()) << "a tool window goes with its window";

    // The user restores one of them: the others come back as they were; the
    // one minimised before stays so.
    Dialog.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Main.isMinimized() && !Other.isMinimized(); }));
    EXPECT_EQ(Other.windowState(), Qt::WindowMaximized);
    EXPECT_EQ(Main.windowState(), Qt::WindowNoState);
    EXPECT_TRUE(Earlier.isMinimized());

    // Restored once, they are no longer followed.
    Main.showMinimized();
    Main.showNormal();
    EXPECT_FALSE(Other.isMinimized());
    Other.showMinimized();
    Main.showMinimized();
    Main.showNormal();
    EXPECT_TRUE(Other.isMinimized());
}

} // namespace
