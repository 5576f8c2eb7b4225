/*
 * Checks that the progress bar picks one of eleven stored pictures by level and shows it,
 * stretched, through the image inside it. Resource loads a level's picture and Shown reads the
 * picture the bar displays. Both are converted to RGB32 so that only pixels are compared, not the
 * formats the images came in. The tests cover the picture set, the bar's starting state, how a
 * value maps to a level, and when a picture is loaded again.
 */
#include "tallyport/controls/indicators/XProgressBar.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/panels/Image.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

QImage Resource(int level)
{
    return QImage::fromData(ResourceData(QStringLiteral("K%1").arg(level))).convertToFormat(QImage::Format_RGB32);
}

// The picture shown, as the bar's image holds it.
QImage Shown(TXProgressBar &bar)
{
    return bar.findChild<TImage *>()->Picture().convertToFormat(QImage::Format_RGB32);
}

// Whether the bar shows the level's picture (its 107 x 71 part).
bool ShowsLevel(TXProgressBar &bar, int level)
{
    // Only the top-left 107 x 71 of the 108 x 72 pictures is compared, so the last column and the
    // last row are left out.
    const QRect part(0, 0, 107, 71);
    return Shown(bar).copy(part) == Resource(level).copy(part);
}

} // namespace

TEST(XProgressBarTest, TheElevenPicturesAreThereAndDiffer)
{
    // Levels 0 through 10 inclusive give the eleven pictures; each one must differ from the one
    // before it.
    for (int level = 0; level <= 10; ++level) {
        const QImage picture = Resource(level);
        ASSERT_EQ(picture.size(), QSize(108, 72)) << level;
        if (level > 0) {
            EXPECT_NE(picture, Resource(level - 1)) << level;
        }
    }
}

TEST(XProgressBarTest, StartsWithTheEmptyPictureFillingTheBar)
{
    TXProgressBar bar;
    // A new bar takes the size of the pictures and starts at level 0.
    EXPECT_EQ(bar.size(), QSize(108, 72));
    EXPECT_EQ(bar.Level(), 0);
    EXPECT_TRUE(ShowsLevel(bar, 0));
    auto *image = bar.findChild<TImage *>();
    EXPECT_TRUE(image->Stretch());
    // Doubling the bar must double the image with it, since the image is stretched to fill the
    // bar.
    bar.resize(216, 144);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(image->geometry(), QRect(0, 0, 216, 144));
}

TEST(XProgressBarTest, LevelIsTenthsOfTheRangeHalvesToEvenClamped)
{
    const struct {
        int min, max, value, level;
    } cases[] = {
        {0, 200, 50, 2},  {0, 200, 70, 4},  {0, 200, 64, 3},  {0, 200, 150, 8}, {0, 200, -10, 0},
        {0, 200, 900, 10}, {5, 5, 100, 0},  {100, 200, 150, 5}, {0, 200, 200, 10}, {0, 10, 9, 9},
    };
    for (const auto &c : cases) {
        TXProgressBar bar;
        bar.SetMax(c.max);
        bar.SetMin(c.min);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.Level(), c.level) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_TRUE(ShowsLevel(bar, c.level)) << c.value;
    }
}

// The magenta picture is written straight into the image. A later SetValue shows whether the bar
// loaded its picture again or left the magenta in place.
TEST(XProgressBarTest, ZeroAlwaysReloadsAnotherValueLoadsOnce)
{
    TXProgressBar bar;
    bar.SetMax(200);
    auto *image = bar.findChild<TImage *>();
    QImage marked(108, 72, QImage::Format_RGB32);
    marked.fill(Qt::magenta);

    bar.SetValue(0);
    image->SetPicture(marked);
    bar.SetValue(0);
    EXPECT_TRUE(ShowsLevel(bar, 0)) << "a value of 0 reloads its picture";

    bar.SetValue(100);
    EXPECT_TRUE(ShowsLevel(bar, 5));
    image->SetPicture(marked);
    bar.SetValue(100);
    EXPECT_EQ(Shown(bar), marked.convertToFormat(QImage::Format_RGB32)) << "the same level is not loaded again";
}
