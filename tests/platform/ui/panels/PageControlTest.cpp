#include "tallyport/platform/ui/panels/PageControl.h"

#include <QTabBar>
#include <gtest/gtest.h>

using namespace tp;

namespace {

struct ThreePages {
    TPageControl pc;
    TTabSheet *export_ = new TTabSheet;
    TTabSheet *settings = new TTabSheet;
    TTabSheet *run = new TTabSheet;
    ThreePages()
    {
        export_->SetCaption(QString::fromUtf8("Exportálás"));
        settings->SetCaption(QString::fromUtf8("Beállítás"));
        run->SetCaption(QString::fromUtf8("Konvertálás"));
        for (TTabSheet *s : {export_, settings, run})
            s->SetPageControl(&pc);
        pc.show();
    }
};

} // namespace

TEST(PageControlTest, HiddenTabKeepsItsPage)
{
    ThreePages p;
    EXPECT_EQ(p.pc.PageCount(), 3);
    EXPECT_EQ(p.pc.tabText(2), QString::fromUtf8("Konvertálás"));
    p.pc.SetActivePage(p.export_);
    p.run->SetTabVisible(false);
    EXPECT_FALSE(p.run->TabVisible());
    EXPECT_FALSE(p.pc.isTabVisible(2));
    EXPECT_EQ(p.pc.PageCount(), 3);
    EXPECT_EQ(p.pc.Pages(2), p.run);
    EXPECT_EQ(p.run->PageControl(), &p.pc);
    EXPECT_EQ(p.pc.ActivePage(), p.export_);
}

TEST(PageControlTest, SwitchingToTheRunPageAndBack)
{
    ThreePages p;
    p.run->SetTabVisible(false);

    p.run->SetTabVisible(true);
    p.pc.SetActivePage(p.run);
    p.export_->SetTabVisible(false);
    p.settings->SetTabVisible(false);
    EXPECT_EQ(p.pc.ActivePage(), p.run);
    EXPECT_TRUE(p.run->isVisible());
    EXPECT_FALSE(p.pc.isTabVisible(0));
    EXPECT_FALSE(p.pc.isTabVisible(1));

    p.export_->SetTabVisible(true);
    p.settings->SetTabVisible(true);
    p.pc.SetActivePage(p.export_);
    p.run->SetTabVisible(false);
    EXPECT_EQ(p.pc.ActivePage(), p.export_);
    EXPECT_TRUE(p.export_->isVisible());
    EXPECT_FALSE(p.pc.isTabVisible(2));
}

TEST(PageControlTest, CaptionAndTabStateSetBeforeThePageJoins)
{
    TPageControl pc;
    auto *sheet = new TTabSheet;
    sheet->SetCaption("A");
    sheet->SetTabVisible(false);
    sheet->SetPageControl(&pc);
    EXPECT_EQ(pc.tabText(0), "A");
    EXPECT_FALSE(pc.isTabVisible(0));
    sheet->SetCaption("B");
    EXPECT_EQ(pc.tabText(0), "B");
}
