#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QWidget>
#include <functional>

namespace tp {

// A control that draws itself and never takes the keyboard focus. A press
// keeps the mouse (moves and the release reach the control wherever the
// pointer goes). Whether the pointer is over the control is judged on every
// mouse event as well as on the window system's enter and leave, and changes
// call MouseEnter and MouseLeave. With SetAcceleratorClicks the letter after
// "&" in the caption clicks the control (Alt + letter).
class TGraphicControl : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TGraphicControl(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    // Runs the click (event handler) as the user's click does.
    virtual void Click();

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;

protected:
    void SetAcceleratorClicks(bool value);
    // Whether the pointer is over the control, as last judged.
    bool PointerInside() const { return FPointerInside; }
    // Whether a release at the point counts as inside: x from 0 to width - 1,
    // y from 0 to height (the bottom edge counts).
    bool InClientArea(const QPoint &point) const
    {
        return point.x() >= 0 && point.x() < width() && point.y() >= 0 && point.y() <= height();
    }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void CaptionChanged() { update(); }

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void JudgePointer(bool inside);
    void GrabAccelerator();

    QString FCaption;
    bool FPointerInside = false;
    bool FAcceleratorClicks = false;
    int FShortcutId = 0;
};

} // namespace tp
