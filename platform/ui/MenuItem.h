#pragma once

#include "platform/rtl/Component.h"

#include <QAction>
#include <functional>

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

    // The click handler, run when the item is chosen (or its shortcut
    // pressed), with the item as sender; its errors go to the default error
    // display.
    std::function<void(QObject *sender)> OnClick;
    // Runs the click handler as choosing the item does.
    void Click() { trigger(); }

private:
    QString FCaption;
};

} // namespace tp
