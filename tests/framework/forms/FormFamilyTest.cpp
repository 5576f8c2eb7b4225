/*
 * Tests the parent and child window links kept by TFormFamily and the functions built on them.
 * ShowModalChild disables the parent while a child runs modally, then reports the child's release
 * through TChildReleaseHooks. ChildReleased ends a child link, ShowMe brings the innermost child
 * forward, and AllignWindow positions and sizes a window. The modal tests close the child from a
 * zero-delay timer that fires inside the modal loop, so the checks made there see the state during
 * the modal run. The fixture shows a named parent at a fixed geometry and resets the session after
 * each test.
 */
#include "tallyport/framework/forms/FormFamily.h"

#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A window that writes down what its hooks hear.
class THookedForm : public TForm, public TChildReleaseHooks {
public:
    // Each hook appends "before NAME" or "after NAME", so a test can check both the order and the
    // count of reports.
    QStringList Heard;
    void BeforeChildReleased(const QString &childName) override { Heard << "before " + childName; }
    void AfterChildReleased(const QString &childName) override { Heard << "after " + childName; }
};

// Runs pending deleteLater requests right away, so a test can see whether a window was scheduled
// for deletion.
void ProcessDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormFamilyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Parent.SetName(QStringLiteral("Parent"));
        Parent.setGeometry(100, 100, 600, 400);
        Parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    }
    void TearDown() override { ResetSession(); }

    THookedForm Parent;
};

} // namespace

TEST_F(FormFamilyTest, AModalChildDisablesItsParentWhileItShowsAndReportsItsEnd)
{
    auto *child = new TForm;
    child->SetName(QStringLiteral("ChildDlg"));
    child->resize(300, 200);
    // An area set on the parent, which the child must inherit while it is shown.
    TFormFamily::Of(Parent).EnabledArea = QRect(50, 60, 1000, 800);
    QPointer<TForm> childPointer(child);
    bool checked = false;
    // Runs inside ShowModalChild's modal loop, with the child as context, and ends the loop by
    // setting the modal result.
    QTimer::singleShot(0, child, [&] {
        EXPECT_FALSE(Parent.isEnabled());
        EXPECT_EQ(TFormFamily::Of(Parent).ChildWindow, child);
        EXPECT_EQ(TFormFamily::Of(*child).ParentWindow, &Parent);
        EXPECT_EQ(TFormFamily::Of(*child).EnabledArea, QRect(50, 60, 1000, 800));
        checked = true;
        child->SetModalResult(mrOk);
    });
    EXPECT_EQ(ShowModalChild(Parent, *child), mrOk);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Parent.isEnabled());
    EXPECT_EQ(TFormFamily::Of(Parent).ChildWindow, nullptr);
    // Names are reported upper-cased: "ChildDlg" is heard as "CHILDDLG".
    EXPECT_EQ(Parent.Heard, QStringList({"before CHILDDLG", "after CHILDDLG"}));
    // A modal child is the opener's to release.
    ProcessDeferredDeletes();
    // The modal child is not scheduled for deletion, so the test deletes it itself.
    ASSERT_FALSE(childPointer.isNull());
    delete child;
}

TEST_F(FormFamilyTest, AChildThatTellsItsClosingItselfIsReportedOnce)
{
    TForm child;
    child.SetName(QStringLiteral("Inner"));
    // The child reports its own release before it ends; the hooks must still be heard only once,
    // not again when ShowModalChild finishes.
    QTimer::singleShot(0, &child, [&] {
        // As a framework window's close handler does.
        ChildReleased(Parent);
        child.SetModalResult(mrCancel);
    });
    EXPECT_EQ(ShowModalChild(Parent, child), mrCancel);
    EXPECT_EQ(Parent.Heard, QStringList({"before INNER", "after INNER"}));
    EXPECT_TRUE(Parent.isEnabled());
}

TEST_F(FormFamilyTest, AnExceptionOfTheChildEnablesTheParentAndDropsTheLinkBeforeItGoesOn)
{
    TForm child;
    // Showing the child first makes ShowModalChild throw.
    child.show();
    // A visible window cannot be made modal.
    EXPECT_THROW(ShowModalChild(Parent, child), EInvalidOperation);
    // After the throw the parent is enabled again, the link is gone and the child is not marked as
    // shown modally.
    EXPECT_TRUE(Parent.isEnabled());
    EXPECT_EQ(TFormFamily::Of(Parent).ChildWindow, nullptr);
    EXPECT_FALSE(TFormFamily::Of(child).ShownModally);
}

TEST_F(FormFamilyTest, WithTheAlignFlagTheChildTakesTheParentsWidthAndBottomRightCorner)
{
    // Both flag values are run so the width check differs while the corner checks stay the same.
    for (const bool alignWidth : {true, false}) {
        TForm child;
        child.SetPosition(TPosition::Designed);
        child.resize(300, 200);
        QRect shown;
        QTimer::singleShot(0, &child, [&] {
            shown = child.geometry();
            child.SetModalResult(mrOk);
        });
        ShowModalChild(Parent, child, alignWidth);
        // The width follows the parent only with the flag; the height stays 200. The right and
        // bottom edges line up with the parent's in both cases.
        EXPECT_EQ(shown.width(), alignWidth ? Parent.width() : 300) << alignWidth;
        EXPECT_EQ(shown.height(), 200) << alignWidth;
        EXPECT_EQ(child.x() + child.width(), Parent.x() + Parent.width()) << alignWidth;
        EXPECT_EQ(child.y() + child.height(), Parent.y() + Parent.height()) << alignWidth;
    }
}

TEST_F(FormFamilyTest, ChildReleasedWithoutAChildChangesNothing)
{
    // Disabled by hand with no child link, so ChildReleased has nothing to end: the parent stays
    // disabled and no hooks fire.
    Parent.setEnabled(false);
    ChildReleased(Parent);
    EXPECT_FALSE(Parent.isEnabled());
    EXPECT_TRUE(Parent.Heard.isEmpty());
}

TEST_F(FormFamilyTest, AChildNotShownModallyIsReleasedWhenItReportsItsClosing)
{
    // A child linked by hand and shown without a modal loop. Its release enables the parent,
    // reports both hooks, clears the link and schedules the child for deletion.
    auto *child = new TForm;
    child->SetName(QStringLiteral("Lista"));
    child->show();
    QPointer<TForm> childPointer(child);
    TFormFamily::Of(Parent).ChildWindow = child;
    TFormFamily::Of(*child).ParentWindow = &Parent;
    Parent.setEnabled(false);
    ChildReleased(Parent);
    EXPECT_TRUE(Parent.isEnabled());
    EXPECT_EQ(Parent.Heard, QStringList({"before LISTA", "after LISTA"}));
    EXPECT_EQ(TFormFamily::Of(Parent).ChildWindow, nullptr);
    ProcessDeferredDeletes();
    EXPECT_TRUE(childPointer.isNull());
}

TEST_F(FormFamilyTest, ShowMeBringsTheInnermostChildForward)
{
    // Chain Parent → middle → inner, with inner disabled. ShowMe follows ChildWindow to the end:
    // it disables the outer two and enables and shows the innermost.
    TForm middle;
    TForm inner;
    TFormFamily::Of(Parent).ChildWindow = &middle;
    TFormFamily::Of(middle).ChildWindow = &inner;
    inner.setEnabled(false);
    ShowMe(Parent);
    EXPECT_FALSE(Parent.isEnabled());
    EXPECT_FALSE(middle.isEnabled());
    EXPECT_TRUE(inner.isEnabled());
    EXPECT_TRUE(middle.isVisible());
    EXPECT_TRUE(inner.isVisible());
    // Without a child, ShowMe enables the window it was given.
    TFormFamily::Of(Parent).ChildWindow = nullptr;
    ShowMe(Parent);
    EXPECT_TRUE(Parent.isEnabled());
}

TEST_F(FormFamilyTest, AWindowWithoutAnAreaCentresOnTheAvailableScreenAndStaysThere)
{
    TForm window;
    window.SetPosition(TPosition::ScreenCenter);
    window.resize(300, 200);
    AllignWindow(window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // For example, an available screen of 1920×1040 at the origin puts the 300×200 window at
    // ((1920-300)/2, (1040-200)/2) = (810, 420).
    const QPoint expected(screen.left() + (screen.width() - 300) / 2, screen.top() + (screen.height() - 200) / 2);
    EXPECT_EQ(window.pos(), expected);
    EXPECT_NE(window.pos(), QPoint(0, 0));
    // After placing, the position is switched to Designed, so showing does not centre the window
    // again, and the original ScreenCenter is kept in SavPosition.
    EXPECT_EQ(window.Position(), TPosition::Designed);
    // Showing does not centre it anew; placing again still knows the designed position.
    window.show();
    EXPECT_EQ(window.pos(), expected);
    EXPECT_EQ(TFormFamily::Of(window).SavPosition, TPosition::ScreenCenter);
}

TEST_F(FormFamilyTest, PlacementReadsTheStartScreensLayoutFromTheSession)
{
    TForm window;
    window.SetName(QStringLiteral("ABC"));
    window.resize(500, 400);
    Session().StartHeaderHeight = 70;
    Session().StartPictureRight = 900;
    TFormFamily::Of(window).EnabledArea = QRect(0, 0, 1920, 1080);
    AllignWindow(window);
    // The expected x equals StartPictureRight minus the window width, 900 - 500 = 400, and the y
    // sits 5 below StartHeaderHeight 70.
    EXPECT_EQ(window.pos(), QPoint(400, 75));
}

TEST_F(FormFamilyTest, TheSizeGripShowsOnlyOnASizeableWindow)
{
    for (const TBorderStyle style : {TBorderStyle::Sizeable, TBorderStyle::Single, TBorderStyle::Dialog}) {
        TForm window;
        auto *statusBar = new TStatusBar(&window);
        window.SetBorderStyle(style);
        // The grip is preset to the opposite of the expected state, so the check proves
        // AllignWindow set it.
        statusBar->setSizeGripEnabled(style != TBorderStyle::Sizeable);
        AllignWindow(window);
        EXPECT_EQ(statusBar->isSizeGripEnabled(), style == TBorderStyle::Sizeable) << static_cast<int>(style);
    }
}
