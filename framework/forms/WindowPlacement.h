#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QPoint>
#include <QRect>
#include <QString>

namespace tp {

struct TSession;

// Where a framework window goes on the screen: worked out from its designed
// position, its size and name, the screen area it may use and the start
// screen's layout values (all 0 without a start screen).
struct TWindowPlacement {
    TPosition SavPosition = TPosition::Designed;
    // The screen area the window is placed in.
    QRect EnabledArea;
    int Width = 0;
    int Height = 0;
    QString Name;
    int ScreenWidth = 0;
    int StartHeaderHeight = 0;
    int StartPictureRight = 0;
    int StartMenuRight = 0;
    bool SideMenuShown = false;
    int SideMenuWidth = 0;

    // The start screen's values taken from the session.
    void TakeLayout(const TSession &session);
    // The window's top-left corner.
    QPoint TopLeft() const;
};

} // namespace tp
