#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QFrame>

namespace tp {

// A raised panel that groups controls; its caption is drawn in its middle.
class TPanel : public TControl<QFrame> {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // A lowered panel looks pressed into its parent.
    bool Lowered() const { return frameShadow() == QFrame::Sunken; }
    void SetLowered(bool lowered) { setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FCaption;
};

} // namespace tp
