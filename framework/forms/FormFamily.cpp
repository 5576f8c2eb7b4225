/*
 * Keeps each window's family links in a TFormFamily child object, which Of finds or makes. These
 * links are used to place windows, show a modal child with its opener disabled, bring the
 * innermost open child forward and release a closing child. ShowModalChild links both sides before
 * showing the child, and a scope guard undoes the links afterwards. ChildReleased is the way a
 * closing child reports back to its opener.
 */
#include "tallyport/framework/forms/FormFamily.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/WindowPlacement.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

namespace tp {

namespace {

QRect AvailableArea(const TForm &window)
{
    // Falls back to the primary screen. With no screen at all the area is an empty rectangle.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TFormFamily::TFormFamily(TForm &window) : QObject(&window), SavPosition(window.Position())
{
    setObjectName(QStringLiteral("FormFamily"));
}

TFormFamily &TFormFamily::Of(TForm &window)
{
    // Only direct children are searched, so the family object of a window nested below this one is
    // not taken for this window's.
    if (auto *family = window.findChild<TFormFamily *>(QString(), Qt::FindDirectChildrenOnly))
        return *family;
    // Parented to the window, so it is freed with the window.
    return *new TFormFamily(window);
}

void AllignWindow(TForm &window)
{
    TFormFamily &family = TFormFamily::Of(window);
    TWindowPlacement placement;
    placement.SavPosition = family.SavPosition;
    // A window that no opener gave an area goes by the screen, not by (0,0).
    placement.EnabledArea = family.EnabledArea.isEmpty() ? AvailableArea(window) : family.EnabledArea;
    placement.Width = window.width();
    placement.Height = window.height();
    placement.Name = window.objectName();
    placement.ScreenWidth = Screen().Width();
    // TopLeft is computed from the values set above together with the session's layout values.
    placement.TakeLayout(Session());
    window.move(placement.TopLeft());
    // A window designed for the screen centre is switched to Designed, so that showing it keeps
    // the place set here.
    if (family.SavPosition == TPosition::ScreenCenter)
        window.SetPosition(TPosition::Designed);
    if (auto *statusBar = window.findChild<QStatusBar *>())
        statusBar->setSizeGripEnabled(window.BorderStyle() == TBorderStyle::Sizeable);
}

namespace {

TModalResult ShowChild(TForm &window, TForm &child, const std::function<void()> &place)
{
    TFormFamily &family = TFormFamily::Of(window);
    TFormFamily &childFamily = TFormFamily::Of(child);
    // The opener is disabled before the links are made.
    window.setEnabled(false);
    family.ChildWindow = &child;
    childFamily.ParentWindow = &window;
    childFamily.ShownModally = true;
    // Whatever ends the child, the window must not stay disabled with a dead link.
    TScopeGuard restore([&window, &family, &childFamily, childPointer = QPointer<TForm>(&child)] {
        // The child's family object is a child of the child, so it is touched only while the child
        // still exists.
        if (childPointer)
            childFamily.ShownModally = false;
        // If the child was deleted, both pointers are null and compare equal, so the window is
        // still enabled. If ChildReleased already cleared the link, it has already enabled the
        // window, and nothing is done here.
        if (family.ChildWindow == childPointer) {
            window.setEnabled(true);
            family.ChildWindow = nullptr;
        }
    });
    // The child is placed within its opener's area.
    childFamily.EnabledArea = family.EnabledArea;
    AllignWindow(child);
    // Runs after AllignWindow, so the move made by `place` overrides the aligned position.
    place();
    const TModalResult result = child.ShowModal();
    // A child that does not tell its closing itself is reported here.
    if (family.ChildWindow == &child)
        ChildReleased(window);
    return result;
}

} // namespace

TModalResult ShowModalChild(TForm &window, TForm &child)
{
    return ShowChild(window, child, [] {});
}

TModalResult ShowModalChild(TForm &window, TForm &child, bool alignWidth)
{
    return ShowChild(window, child, [&window, &child, alignWidth] {
        if (alignWidth)
            child.resize(window.width(), child.height());
        // The bottom right corners are made to meet. A window at (100,50) sized 600x400 with a
        // child of 200x150 puts the child at (500,300).
        child.move(window.x() + window.width() - child.width(), window.y() + window.height() - child.height());
    });
}

void ShowMe(TForm &window)
{
    window.show();
    // Recurses down the chain of open children. Each window that has a child is disabled; only the
    // last one is enabled and brought forward.
    TForm *child = TFormFamily::Of(window).ChildWindow;
    if (!child) {
        window.setEnabled(true);
        window.raise();
        window.activateWindow();
        return;
    }
    window.setEnabled(false);
    ShowMe(*child);
}

void ChildReleased(TForm &window)
{
    TFormFamily &family = TFormFamily::Of(window);
    TForm *child = family.ChildWindow;
    if (!child)
        return;
    window.setEnabled(true);
    window.show();
    // The name is read before the child may be released.
    const QString name = child->objectName().toUpper();
    auto *hooks = dynamic_cast<TChildReleaseHooks *>(&window);
    if (hooks)
        hooks->BeforeChildReleased(name);
    // A modal child, or one shown through ShowModalChild, is not deleted here; its end is left to
    // the code that showed it.
    if (!child->Modal() && !TFormFamily::Of(*child).ShownModally)
        child->deleteLater();
    if (hooks)
        hooks->AfterChildReleased(name);
    // Cleared last, so the hooks still find the child linked while they run.
    family.ChildWindow = nullptr;
}

} // namespace tp
