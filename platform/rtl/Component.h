#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace tp {

// The program's component model. Every component has an Owner (the form, frame
// or data module that created it: it lists its components in creation order,
// frees them with itself and finds them by Name) apart from its visual Parent
// (the widget it sits in). Name is the objectName, Tag an integer property.
namespace ComponentModel {

// Records `owner` as the owner of `component`; the owner frees it with itself.
void SetOwner(QObject *component, QObject *owner);
QObject *OwnerOf(const QObject *component);
// The components `owner` owns, in the order they were given to it.
QList<QObject *> Components(const QObject *owner);
// The owned component of that Name (letter case ignored), or null.
QObject *FindComponent(const QObject *owner, const QString &name);
qint64 Tag(const QObject *component);
void SetTag(QObject *component, qint64 tag);

} // namespace ComponentModel

// Base of the non-visual components (connections, transactions, datasets, ...):
// their Qt parent is their owner.
class TComponent : public QObject {
    Q_OBJECT
public:
    explicit TComponent(QObject *owner = nullptr);

    QObject *Owner() const { return ComponentModel::OwnerOf(this); }
    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    qint64 Tag() const { return ComponentModel::Tag(this); }
    void SetTag(qint64 tag) { ComponentModel::SetTag(this, tag); }
    int ComponentCount() const { return static_cast<int>(ComponentModel::Components(this).size()); }
    QObject *Component(int index) const { return ComponentModel::Components(this).value(index); }
    QObject *FindComponent(const QString &name) const { return ComponentModel::FindComponent(this, name); }
};

} // namespace tp
