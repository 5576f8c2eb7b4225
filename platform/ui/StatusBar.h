#pragma once

#include "platform/ui/Control.h"

#include <QStatusBar>

class QLabel;

namespace tp {

// A status bar showing one text across its width.
class TStatusBar : public TControl<QStatusBar> {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString &text);

private:
    QLabel *FText;
};

} // namespace tp
