#pragma once

#include "tallyport/platform/rtl/Component.h"

#include <QAction>
#include <QList>
#include <functional>

namespace tp {

// One item of a menu; the caption "-" makes it a separator line. Items form
// a tree apart from their Owner: an item lists its sub-items in order, and a
// sub-item knows the item it stands under.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject *owner = nullptr);
    ~TMenuItem() override;

    QObject *Owner() const { return ComponentModel::OwnerOf(this); }
    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    qint64 Tag() const { return ComponentModel::Tag(this); }
    void SetTag(qint64 tag) { ComponentModel::SetTag(this, tag); }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Apart from the visibility (a hidden item keeps its enabled state).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // The check mark.
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    // The sub-items.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem *Items(int index) const { return FItems.at(index); }
    // The item this one stands under; null for a top item.
    TMenuItem *Parent() const { return FParent; }
    // Puts the item last under this one (taking it from where it stood).
    void Add(TMenuItem *item);
    // Takes the item from under this one; it is not freed.
    void Remove(TMenuItem *item);
    // Frees every sub-item.
    void Clear();

    // The click handler, run when the item is chosen (or its shortcut
    // pressed), with the item as sender; its errors go to the default error
    // display.
    std::function<void(QObject *sender)> OnClick;
    // Runs the click handler as choosing the item does.
    void Click() { trigger(); }

private:
    QString FCaption;
    bool FEnabled = true;
    QList<TMenuItem *> FItems;
    TMenuItem *FParent = nullptr;
};

} // namespace tp
