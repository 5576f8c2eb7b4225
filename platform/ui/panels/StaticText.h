#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QLabel>

namespace tp {

// A static text in a window of its own (a sunken or plain box), unlike
// TLabel, which is drawn on its parent.
class TStaticText : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TStaticText(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};

} // namespace tp
