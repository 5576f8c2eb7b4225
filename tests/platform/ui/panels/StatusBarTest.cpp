#include "tallyport/platform/ui/panels/StatusBar.h"

#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tp;

TEST(StatusBarTest, PanelsSitSideBySideAndTheLastTakesTheRest)
{
    TStatusBar bar;
    bar.resize(400, 20);
    bar.AddPanel({60, Qt::AlignHCenter, TStatusPanelStyle::Text, QStringLiteral("A")});
    bar.AddPanel({70, Qt::AlignLeft, TStatusPanelStyle::Text, QStringLiteral("B")});
    bar.AddPanel({50, Qt::AlignLeft, TStatusPanelStyle::OwnerDraw, QString()});
    ASSERT_EQ(bar.PanelCount(), 3);
    EXPECT_EQ(bar.PanelRect(0).left(), 0);
    EXPECT_EQ(bar.PanelRect(0).width(), 60);
    EXPECT_EQ(bar.PanelRect(1).left(), 62);
    EXPECT_EQ(bar.PanelRect(2).left(), 134);
    EXPECT_EQ(bar.PanelRect(2).right(), 399);
    bar.SetPanelText(1, QStringLiteral("kész"));
    EXPECT_EQ(bar.Panel(1).Text, "kész");
}

TEST(StatusBarTest, OwnerDrawnPanelsAreDrawnByTheHandler)
{
    TStatusBar bar;
    bar.resize(300, 20);
    bar.AddPanel({100, Qt::AlignLeft, TStatusPanelStyle::Text, QStringLiteral("text")});
    bar.AddPanel({100, Qt::AlignLeft, TStatusPanelStyle::OwnerDraw, QString()});
    QList<int> drawn;
    bar.OnDrawPanel = [&drawn](TStatusBar &, TCanvas &canvas, int index, const QRect &rect) {
        drawn << index;
        canvas.SetBrushColor(clRed);
        canvas.FillRect(rect);
    };
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(drawn, QList<int>({1}));
    const QRect second = bar.PanelRect(1);
    EXPECT_EQ(image.pixelColor(second.center()), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(bar.PanelRect(0).center()), QColor(Qt::red));
}
