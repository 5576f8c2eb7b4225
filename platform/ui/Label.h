#pragma once

#include "platform/ui/Control.h"

#include <QLabel>

namespace tp {

// A static text; its background shows the parent's unless a colour is set.
class TLabel : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};

// A label with its caption, made as MakeControl makes any control.
TLabel *MakeLabel(QObject *owner, QWidget *parent, const char *name, const QString &caption);

} // namespace tp
