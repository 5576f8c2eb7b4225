#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

namespace tp {

// What a window that opens modal children learns about them: the upper-case
// name of a closing child before and after it is released. A window class
// that wants to hear it derives from this as well as from TForm.
class TChildReleaseHooks {
public:
    virtual void BeforeChildReleased(const QString &childName) = 0;
    virtual void AfterChildReleased(const QString &childName) = 0;

protected:
    ~TChildReleaseHooks() = default;
};

// The family links and placement values of one window: its open modal child,
// the window that opened it, the screen area it is placed in and its designed
// position. Kept by the window itself (a child object), so every TForm has one.
class TFormFamily : public QObject {
    Q_OBJECT
public:
    // The window's links, made on first use with the window's position as
    // its designed one: ask for them before the position is changed.
    static TFormFamily &Of(TForm &window);

    QPointer<TForm> ChildWindow;
    QPointer<TForm> ParentWindow;
    // Empty: the available area of the window's screen.
    QRect EnabledArea;
    TPosition SavPosition = TPosition::Designed;
    // Set while ShowModalChild shows the window: its opener releases it.
    bool ShownModally = false;

private:
    explicit TFormFamily(TForm &window);
};

// Places the window by its designed position, its size and name, its
// EnabledArea and the start screen's layout values; a window designed for
// the screen centre keeps the place when shown. The status bar's size grip
// shows only on a sizeable window.
void AllignWindow(TForm &window);

// Opens `child` as the modal child of `window`: the window is disabled while
// the child is shown, the child placed in the window's area and, with the
// second form, moved onto the window's bottom right corner (given the
// window's width first when alignWidth is set). Returns the child's modal
// result. However the child ends, also by an exception, the window is
// enabled again and no longer has the child.
TModalResult ShowModalChild(TForm &window, TForm &child);
TModalResult ShowModalChild(TForm &window, TForm &child, bool alignWidth);

// Shows the window; with an open child the innermost child ends up enabled
// and in front, the windows around it disabled.
void ShowMe(TForm &window);

// Told by a closing child: the window is enabled and shown, its hooks hear
// the child's name, a child not shown modally is released, and the link goes.
// Without a child nothing happens.
void ChildReleased(TForm &window);

} // namespace tp
