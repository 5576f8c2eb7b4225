/*
 * Each tab sheet keeps its own caption and tab visibility, so both carry over when the sheet moves
 * to another page control. SetPageControl takes the sheet off its old control, appends it to the
 * new one and applies both settings again. The setters find the sheet's tab with indexOf. The page
 * control returns pages through qobject_cast, so a page that is not a tab sheet comes back null.
 */
#include "tallyport/platform/ui/panels/PageControl.h"

namespace tp {

TTabSheet::TTabSheet(QWidget *parent) : TControl<QWidget>(parent) {}

void TTabSheet::SetPageControl(TPageControl *pageControl)
{
    // Setting the same control again does nothing, so the page does not move to the end.
    if (FPageControl == pageControl)
        return;
    if (FPageControl)
        FPageControl->removeTab(FPageControl->indexOf(this));
    FPageControl = pageControl;
    if (FPageControl) {
        const int index = FPageControl->addTab(this, FCaption);
        // addTab returns the new last index, which is where the stored visibility goes.
        FPageControl->setTabVisible(index, FTabVisible);
    }
}

void TTabSheet::SetCaption(const QString &caption)
{
    FCaption = caption;
    if (FPageControl)
        FPageControl->setTabText(FPageControl->indexOf(this), caption);
}

void TTabSheet::SetTabVisible(bool visible)
{
    FTabVisible = visible;
    if (FPageControl)
        FPageControl->setTabVisible(FPageControl->indexOf(this), visible);
}

TPageControl::TPageControl(QWidget *parent) : TControl<QTabWidget>(parent) {}

TTabSheet *TPageControl::Pages(int index) const
{
    // Gives null for an index out of range or a page that is not a tab sheet.
    return qobject_cast<TTabSheet *>(widget(index));
}

TTabSheet *TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet *page)
{
    setCurrentWidget(page);
}

} // namespace tp
