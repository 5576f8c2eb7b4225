/*
 * Checks an item list whose items are drawn with matching strings from a second list, together
 * with the copy semantics of the strings and the owner-drawn box face. DrawsSomething and
 * TextPixels paint one item into a white 120 x 20 image through DrawItem. The first paints the
 * item selected and reports any non-white pixel. The second paints it unselected and counts pixels
 * whose grey value is below 128.
 */
#include "tallyport/controls/labels/XComboBox.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The item drawn into a white picture; true when anything was painted.
bool DrawsSomething(const TXComboBox &combo, int index)
{
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter lives only in this block, so painting has ended before the pixels are read.
        combo.DrawItem(painter, index, image.rect(), true);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

// The number of dark (text) pixels of an item drawn unselected.
int TextPixels(const TXComboBox &combo, int index)
{
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        combo.DrawItem(painter, index, image.rect(), false);
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

TEST(XComboBoxTest, ItemsAreDrawnFromStringsOnlyWhenTheListsMatch)
{
    TXComboBox combo;
    combo.SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    combo.SetStrings({QStringLiteral("Egy"), QStringLiteral("Kettő")});
    // With three items and two strings the item is not drawn at all, not even its selected
    // background.
    EXPECT_FALSE(DrawsSomething(combo, 0)) << "three items, two strings: nothing drawn";
    combo.SetStrings({QStringLiteral("Egy"), QStringLiteral("Kettő"), QStringLiteral("Három")});
    EXPECT_TRUE(DrawsSomething(combo, 0));
    EXPECT_GT(TextPixels(combo, 2), 0);
    // Index -1 draws only the background, so no pixel is dark.
    EXPECT_EQ(TextPixels(combo, -1), 0) << "no item: only the background";
}

TEST(XComboBoxTest, StringsAreACopyAndReachedByName)
{
    TXComboBox combo;
    QStringList lines{QStringLiteral("Egy")};
    combo.SetStrings(lines);
    // Changing the caller's list afterwards must not reach the combo, because SetStrings keeps its
    // own copy.
    lines[0] = QStringLiteral("Más");
    EXPECT_EQ(combo.Strings(), QStringList{QStringLiteral("Egy")});
    EXPECT_TRUE(combo.setProperty("Strings", QStringList{QStringLiteral("One")}));
    EXPECT_EQ(combo.Strings(), QStringList{QStringLiteral("One")});
}

TEST(XComboBoxTest, AnOwnerDrawnBoxShowsTheStringOfTheCurrentItem)
{
    TXComboBox combo;
    combo.resize(150, 24);
    combo.SetItems({QStringLiteral("1"), QStringLiteral("2")});
    combo.SetStrings({QStringLiteral("WWWWWWWW"), QStringLiteral("i")});
    combo.SetOwnerDrawn(true);
    // Counts the dark pixels of a grab of the box, leaving out its rightmost 30 columns.
    const auto darkPixels = [&combo] {
        const QImage shot = combo.grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width() - 30; ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        return dark;
    };
    combo.SetItemIndex(1);
    const int narrow = darkPixels();
    combo.SetItemIndex(0);
    // The items "1" and "2" would give similar counts. Only drawing the strings "WWWWWWWW" and "i"
    // makes item 0 much darker.
    EXPECT_GT(darkPixels(), narrow) << "the wide string of item 0 is shown, not the item's value";
}
