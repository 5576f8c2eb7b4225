/*
 * Keeps the owner relation beside Qt's parent tree. The owner is a property on each component, and
 * the owner holds a hidden OwnedList child with guarded pointers in the order components were
 * given to it. Lookups skip entries already destroyed, and when the owner goes, the list deletes
 * the ones still alive.
 */
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QVariant>

namespace tp {

namespace {

const char *const OwnerProperty = "tpOwner";
const char *const TagProperty = "Tag";

// Hidden child of an owner that lists its components and frees those that
// are still alive when the owner goes.
class OwnedList : public QObject {
public:
    explicit OwnedList(QObject *owner) : QObject(owner) { setObjectName(QStringLiteral("__owned")); }
    ~OwnedList() override
    {
        // Newest first; a pointer already cleared by its object's destruction deletes nothing.
        for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
            delete it->data();
    }
    QList<QPointer<QObject>> FItems;
};

// create is false for lookups, so reading an owner's components never adds a child to it.
OwnedList *ListOf(const QObject *owner, bool create)
{
    // A component without an owner owns nothing.
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children())
        if (auto *list = dynamic_cast<OwnedList *>(child))
            return list;
    return create ? new OwnedList(const_cast<QObject *>(owner)) : nullptr;
}

} // namespace

namespace ComponentModel {

// Leaves the old owner's list first so a component is listed by one owner at most; the Qt parent
// is not changed here.
void SetOwner(QObject *component, QObject *owner)
{
    if (QObject *old = OwnerOf(component)) {
        if (OwnedList *list = ListOf(old, false))
            list->FItems.removeAll(component);
    }
    component->setProperty(OwnerProperty, QVariant::fromValue(static_cast<QObject *>(owner)));
    if (owner)
        ListOf(owner, true)->FItems.append(component);
}

QObject *OwnerOf(const QObject *component)
{
    return component->property(OwnerProperty).value<QObject *>();
}

QList<QObject *> Components(const QObject *owner)
{
    QList<QObject *> result;
    if (OwnedList *list = ListOf(owner, false))
        for (const QPointer<QObject> &p : list->FItems)
            if (p)
                result.append(p.data());
    return result;
}

// An empty name matches nothing, and with duplicate names the earliest given wins.
QObject *FindComponent(const QObject *owner, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject *c : Components(owner))
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

qint64 Tag(const QObject *component)
{
    return component->property(TagProperty).toLongLong();
}

void SetTag(QObject *component, qint64 tag)
{
    component->setProperty(TagProperty, tag);
}

} // namespace ComponentModel

TComponent::TComponent(QObject *owner) : QObject(owner)
{
    ComponentModel::SetOwner(this, owner);
}

} // namespace tp
