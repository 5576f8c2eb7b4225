#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QTabWidget>
#include <QWidget>

namespace tp {

class TPageControl;

// One page of a page control. A page whose tab is hidden stays in the
// control and can still be made the active page.
class TTabSheet : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);

    TPageControl *PageControl() const { return FPageControl; }
    // Adds the page as the control's last page.
    void SetPageControl(TPageControl *pageControl);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);

private:
    TPageControl *FPageControl = nullptr;
    QString FCaption;
    bool FTabVisible = true;
};

class TPageControl : public TControl<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet *Pages(int index) const;
    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *page);
};

} // namespace tp
