#pragma once

#include "platform/rtl/Component.h"

#include <QAction>

namespace tp {

// One item of a menu; the caption "-" makes it a separator line.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject *owner = nullptr);

    QObject *Owner() const { return ComponentModel::OwnerOf(this); }
    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

private:
    QString FCaption;
};

} // namespace tp
