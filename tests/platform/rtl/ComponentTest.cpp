/*
 * Checks that an owner lists components in the order they were given to it, finds them by name
 * regardless of case, and deletes them all when it is deleted. That includes a widget whose Qt
 * parent is another widget. Without an owner, nothing is owned.
 */
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;

TEST(Component, OwnerListsFindsAndFreesItsComponents)
{
    auto *owner = new TComponent;
    auto *a = new TComponent(owner);
    a->SetName("NativeDB");
    auto *b = new TComponent(owner);
    b->SetName("NativeTr");
    // A visual control: parent is a panel, owner is the form.
    auto *panel = new QWidget;
    auto *label = new QWidget(panel);
    label->setObjectName("lSablon");
    // Ownership is set apart from the Qt parent, which stays the panel as checked below.
    ComponentModel::SetOwner(label, owner);

    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Component(0), a);
    EXPECT_EQ(owner->Component(2), label);
    EXPECT_EQ(owner->FindComponent("nativetr"), b);
    EXPECT_EQ(owner->FindComponent("missing"), nullptr);
    EXPECT_EQ(label->parent(), panel);

    QPointer<QWidget> watch(label);
    delete owner;
    EXPECT_TRUE(watch.isNull());
    // The label is already gone, so deleting the panel frees only the panel itself.
    delete panel;
}

TEST(Component, NoOwnerOwnsNothing)
{
    EXPECT_TRUE(ComponentModel::Components(nullptr).isEmpty());
    EXPECT_EQ(ComponentModel::FindComponent(nullptr, "fMain"), nullptr);
    TComponent lone;
    EXPECT_EQ(lone.Owner(), nullptr);
    EXPECT_EQ(lone.ComponentCount(), 0);
}
