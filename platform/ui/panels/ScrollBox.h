#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QScrollArea>

namespace tp {

// A box whose controls scroll when they do not fit: they are placed on its
// Content, which grows to hold them.
class TScrollBox : public TControl<QScrollArea> {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget *parent = nullptr);

    QWidget *Content() const { return widget(); }
};

} // namespace tp
