#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QGroupBox>

namespace tp {

// A framed group of controls with a caption in its top edge.
class TGroupBox : public TControl<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget *parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
};

} // namespace tp
