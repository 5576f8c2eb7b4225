#include "tallyport/platform/ui/panels/Image.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Two pixels: red on the left, blue on the right.
QImage RedBlue()
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    return picture;
}

TEST(ImageTest, AutoSizeTakesThePicturesSize)
{
    TImage image;
    image.resize(50, 40);
    image.SetPicture(RedBlue());
    EXPECT_EQ(image.size(), QSize(50, 40));
    image.SetAutoSize(true);
    EXPECT_EQ(image.size(), QSize(2, 1));
    image.SetPicture(QImage(7, 3, QImage::Format_RGB32));
    EXPECT_EQ(image.size(), QSize(7, 3));
    image.SetAutoSize(false);
    image.SetWidth(30);
    image.SetHeight(12);
    EXPECT_EQ(image.size(), QSize(30, 12));
}

TEST(ImageTest, StretchFillsTheControlWithThePicture)
{
    struct Case { bool stretch; bool rightHalfBlue; } cases[] = {{true, true}, {false, false}};
    for (const Case &c : cases) {
        TImage image;
        image.SetPicture(RedBlue());
        image.SetStretch(c.stretch);
        image.resize(20, 10);
        const QImage shown = image.grab().toImage();
        EXPECT_EQ(shown.pixel(15, 5) == qRgb(0, 0, 255), c.rightHalfBlue) << c.stretch;
        EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0)) << c.stretch;
    }
}

} // namespace
