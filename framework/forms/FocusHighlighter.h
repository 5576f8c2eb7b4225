#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tp {

// Marks the focused edit of one window with the focus colour and gives the
// edit left before its own colour back. Memos are not marked. Lives as a
// child of its window.
class TFocusHighlighter : public QObject {
    Q_OBJECT
public:
    // Takes the window's focused control as the one last marked, so that the
    // first focus change gives it back its colour (white without one).
    explicit TFocusHighlighter(QWidget *window);

    // No marking at all while set.
    bool DisableChangeColor = false;
    TColor SavedColor = clWhite;
    QPointer<QWidget> LastControl;

    // The focus moved to `control` inside the window.
    void FocusChanged(QWidget *control);

private:
    QWidget *FWindow;
};

} // namespace tp
