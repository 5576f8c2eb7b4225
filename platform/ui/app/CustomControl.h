#pragma once

#include "platform/ui/app/Control.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace tp {

// A control that draws itself: it takes the keyboard focus by tab and by
// click, paints its whole area in Paint, and shows a painting error once
// through the application's error display (after the paint event, never
// inside it) instead of letting it leave the paint event. The same error is
// not shown again until a paint succeeds, so a control that cannot paint does
// not flood the user with boxes on every repaint.
class TCustomControl : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TCustomControl(QWidget *parent = nullptr);

protected:
    virtual void Paint(QPainter &painter) = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowPaintError(const QString &text);

    QString FPaintError;
};

} // namespace tp
