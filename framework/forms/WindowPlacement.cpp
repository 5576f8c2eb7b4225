#include "tallyport/framework/forms/WindowPlacement.h"

#include "tallyport/core/Session.h"

namespace tp {

void TWindowPlacement::TakeLayout(const TSession &session)
{
    StartHeaderHeight = session.StartHeaderHeight;
    StartPictureRight = session.StartPictureRight;
    StartMenuRight = session.StartMenuRight;
    SideMenuShown = session.SideMenuShown;
    SideMenuWidth = session.SideMenuWidth;
}

QPoint TWindowPlacement::TopLeft() const
{
    const int areaLeft = EnabledArea.left();
    const int areaTop = EnabledArea.top();
    // Right and bottom as the edges past the area, as window rectangles count them.
    const int areaRight = areaLeft + EnabledArea.width();
    const int areaBottom = areaTop + EnabledArea.height();
    if (SavPosition == TPosition::ScreenCenter) {
        const int top = areaTop + (areaBottom - areaTop - Height) / 2;
        const int left = areaLeft + (areaRight - areaLeft - Width) / 2;
        return {std::max(left, areaLeft), std::max(top, areaTop)};
    }
    const bool large = Width >= 800 || Height >= 600;
    const bool longName = Name.trimmed().size() > 6;
    const QPoint largeCorner(SideMenuShown ? SideMenuWidth + 115 : 1, StartHeaderHeight);
    const QPoint tallCorner(ScreenWidth < areaRight ? StartMenuRight - Width : StartPictureRight - Width,
                            StartHeaderHeight + 5);
    if (SavPosition == TPosition::Designed) {
        if (large)
            return largeCorner;
        if (Height >= 540)
            return tallCorner;
        return {StartPictureRight - Width, longName ? 600 - Height : StartHeaderHeight + 5};
    }
    if (Width < 600 && Height >= 600)
        return {StartPictureRight - Width, longName ? 600 - Height : StartHeaderHeight};
    if (large)
        return largeCorner;
    if (Height >= 540)
        return tallCorner;
    return {StartPictureRight - Width, longName ? 600 - Height : StartHeaderHeight};
}

} // namespace tp
