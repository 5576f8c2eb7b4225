#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace tp {

// A control that draws itself: it takes the keyboard focus by tab and by
// click and paints its whole area in Paint. A painting error is shown by the
// application's event dispatch, once until the control paints again.
class TCustomControl : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TCustomControl(QWidget *parent = nullptr);

protected:
    virtual void Paint(QPainter &painter) = 0;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tp
