/*
 * Checks the popup menu built from a tree of TMenuItem objects: how items turn into QMenu actions,
 * when OnPopup and item clicks run, and how a submenu is filled. Show queues a zero-delay
 * single-shot timer and then calls Popup, so the check runs on the menu while it shows and then
 * closes it. By the time Show returns the menu has closed. Every handler writes into FLog, so
 * tests compare the order of popup, fill and click entries.
 */
#include "tallyport/framework/startscreen/PopupActionBarEx.h"
#include "tallyport/platform/ui/app/Application.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace tp;

namespace {

class PopupActionBarExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Logs once for each showing and checks that the popup passes itself as sender.
        FPopup.OnPopup = [this](QObject *sender) {
            FLog << QStringLiteral("popup");
            EXPECT_EQ(sender, &FPopup);
        };
    }

    TMenuItem *Item(TMenuItem *parent, const QString &caption)
    {
        // Items are owned by FOwner, which also owns the popup, and each click logs the item's
        // caption.
        auto *item = new TMenuItem(&FOwner);
        item->SetCaption(caption);
        item->OnClick = [this](QObject *sender) {
            FLog << QStringLiteral("click ") + static_cast<TMenuItem *>(sender)->Caption();
        };
        parent->Add(item);
        return item;
    }

    // Shows the popup and, once it shows, runs `look` on it and closes it.
    void Show(const std::function<void(QMenu &menu)> &look)
    {
        // Queued before Popup so it fires while the menu shows; the menu is closed only if it is
        // still there, since look may already have closed it.
        QTimer::singleShot(0, [this, look] {
            QMenu *menu = FPopup.PopupMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(FPopup.MenuActive());
            look(*menu);
            if (FPopup.PopupMenu())
                FPopup.PopupMenu()->close();
        });
        FPopup.Popup(10, 10);
    }

    QObject FOwner;
    TPopupActionBarEx FPopup{&FOwner};
    QStringList FLog;
};

QStringList Entries(const QMenu &menu)
{
    QStringList entries;
    for (const QAction *action : menu.actions()) {
        // Each action becomes its text plus markers: a dash for a separator, '>' for a submenu,
        // '[x]' when checked.
        QString entry = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->menu())
            entry += QStringLiteral(" >");
        if (action->isChecked())
            entry += QStringLiteral(" [x]");
        // A hidden action counts as disabled as well.
        if (!action->isVisible())
            entry += QStringLiteral(" (hidden)");
        else if (!action->isEnabled())
            entry += QStringLiteral(" (off)");
        entries << entry;
    }
    return entries;
}

} // namespace

TEST_F(PopupActionBarExTest, TheItemsShowAsTheyAre)
{
    TMenuItem *root = FPopup.Items();
    Item(root, QStringLiteral("Vendégek"))->SetChecked(true);
    Item(root, QStringLiteral("-"));
    Item(root, QString());
    Item(root, QStringLiteral("Árak"))->SetEnabled(false);
    TMenuItem *hidden = Item(root, QStringLiteral("Rejtett"));
    Item(hidden, QStringLiteral("Alatta"));
    hidden->SetVisible(false);
    Item(Item(root, QStringLiteral("Ablakok")), QStringLiteral("Első"));

    // The item captioned "-" shows as a separator, the item with an empty caption is left out, the
    // hidden item is listed but marked hidden, and the submenu's child has no text until the
    // submenu opens.
    Show([](QMenu &menu) {
        EXPECT_EQ(Entries(menu),
                  QStringList({"Vendégek [x]", "-", "Árak (off)", "Rejtett (hidden)", "Ablakok >"}));
        tptest::SaveScreenshot(&menu, QStringLiteral("PopupActionBarEx.png"));
        const QMenu *sub = menu.actions().last()->menu();
        ASSERT_EQ(sub->actions().size(), 1);
        EXPECT_EQ(sub->actions().first()->text(), "") << "filled when it opens";
    });
    // After closing, OnPopup has run once, the popup is inactive and holds no menu.
    EXPECT_EQ(FLog, QStringList({"popup"}));
    EXPECT_FALSE(FPopup.MenuActive());
    EXPECT_EQ(FPopup.PopupMenu(), nullptr);
}

TEST_F(PopupActionBarExTest, ChoosingAnItemRunsItsClickHandler)
{
    Item(FPopup.Items(), QStringLiteral("Vendégek"));
    Item(FPopup.Items(), QStringLiteral("Árak"));
    // Triggering the second action runs that item's OnClick with the item as sender.
    Show([](QMenu &menu) { menu.actions().at(1)->trigger(); });
    EXPECT_EQ(FLog, QStringList({"popup", "click Árak"}));

    // A second showing while one shows does nothing.
    FLog.clear();
    // A Popup call while the menu is active shows nothing more, so only the first popup entry is
    // logged.
    Show([this](QMenu &) { FPopup.Popup(20, 20); });
    EXPECT_EQ(FLog, QStringList({"popup"}));
}

// A window brought up by the choice keeps the activation: the choice acts
// once the menu has closed, not while it still shows.
TEST_F(PopupActionBarExTest, TheChoiceActsAfterTheMenuHasClosed)
{
    bool menuShowing = true;
    // The handler records whether the menu was still active when it ran; since MenuActive is still
    // true just after trigger, a false record shows the click ran after the menu closed.
    Item(FPopup.Items(), QStringLiteral("Vendégek"))->OnClick = [this, &menuShowing](QObject *) {
        menuShowing = FPopup.MenuActive();
    };
    Show([this](QMenu &menu) {
        menu.actions().at(0)->trigger();
        EXPECT_TRUE(FPopup.MenuActive());
    });
    EXPECT_FALSE(menuShowing);
}

TEST_F(PopupActionBarExTest, ASubMenuIsFilledByItsItemWhenItOpens)
{
    TMenuItem *windows = Item(FPopup.Items(), QStringLiteral("Ablakok"));
    Item(windows, QStringLiteral("régi"));
    // The parent item's OnClick refills its submenu, replacing the old child with two new ones.
    windows->OnClick = [this, windows](QObject *sender) {
        EXPECT_EQ(sender, windows);
        FLog << QStringLiteral("fill");
        windows->Clear();
        Item(windows, QStringLiteral("Vendégek"));
        Item(windows, QStringLiteral("Árak"));
    };
    Show([this, windows](QMenu &menu) {
        QMenu *sub = menu.actions().first()->menu();
        // Emitting aboutToShow runs the parent's OnClick first, so the submenu lists the new
        // children, not the old one.
        emit sub->aboutToShow();
        EXPECT_EQ(Entries(*sub), QStringList({"Vendégek", "Árak"}));
        // PopupHandler is called with the submenu and its item before the second new action is
        // triggered, and the log then shows that action's click.
        FPopup.PopupHandler(sub, windows);
        sub->actions().at(1)->trigger();
    });
    EXPECT_EQ(FLog, QStringList({"popup", "fill", "click Árak"}));
}
