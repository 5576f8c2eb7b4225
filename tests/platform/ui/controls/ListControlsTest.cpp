#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/CustomRadioGroup.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/StaticText.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tp;

TEST(CustomRadioGroup, ChoosesOneItemAndLetsGoOfIt)
{
    TCustomRadioGroup group;
    EXPECT_FALSE(group.inherits("tp::TGroupBox"));
    group.SetItems({QStringLiteral("Be"), QStringLiteral("Ki"), QStringLiteral("Át")});
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    group.SetItemIndex(0);
    EXPECT_EQ(group.ItemIndex(), 0);
    // The user's click chooses too.
    group.findChildren<QRadioButton *>().at(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItem(1, QStringLiteral("Out"));
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(group.Items(), (QStringList{"Be", "Out", "Át"}));
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    group.SetItems({QStringLiteral("Egy")});
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.findChildren<QRadioButton *>().size(), 1);
}

TEST(ComboBox, NewItemsLeaveNoSelection)
{
    TComboBox combo;
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    combo.SetItems({QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Items(), (QStringList{"c", "d"}));
}

TEST(CheckListBox, ItemTextChangesKeepTheChecks)
{
    TCheckListBox box;
    box.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(box.Checked(0));
    box.SetChecked(1, true);
    box.SetItem(1, QStringLiteral("bee"));
    EXPECT_TRUE(box.Checked(1));
    EXPECT_EQ(box.Items(), (QStringList{"a", "bee"}));
    EXPECT_FALSE(box.Checked(5));
}

TEST(MenuItem, DashCaptionIsASeparator)
{
    QObject owner;
    auto *item = new TMenuItem(&owner);
    EXPECT_EQ(ComponentModel::Components(&owner).value(0), item);
    item->SetCaption(QStringLiteral("-"));
    EXPECT_TRUE(item->isSeparator());
    EXPECT_EQ(item->Caption(), "-");
    item->SetCaption(QStringLiteral("Fájl"));
    EXPECT_FALSE(item->isSeparator());
    EXPECT_EQ(item->text(), "Fájl");
}

TEST(StaticText, IsNoLabel)
{
    TStaticText text;
    EXPECT_FALSE(text.inherits("tp::TLabel"));
    text.SetCaption(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
}
