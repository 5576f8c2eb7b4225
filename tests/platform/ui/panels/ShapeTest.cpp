#include "tallyport/platform/ui/app/Keyboard.h"
#include "tallyport/platform/ui/panels/Shape.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tp;

TEST(ShapeTest, TheBrushFillsTheRectangleAndThePenOutlinesItUnlessSwitchedOff)
{
    TShape shape;
    shape.resize(20, 10);
    shape.SetBrushColor(0x0000FF);
    shape.SetPenColor(0x00FF00);
    QImage drawn = shape.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(drawn.pixelColor(19, 9), QColor(0, 255, 0));
    EXPECT_EQ(drawn.pixelColor(10, 5), QColor(255, 0, 0));
    shape.SetPenVisible(false);
    drawn = shape.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(19, 9), QColor(255, 0, 0));
}

TEST(KeyboardTest, CapsLockIsAskedOfTheProbeWhileOneIsSet)
{
    // The offscreen platform has no keyboard to ask.
    EXPECT_FALSE(CapsLockToggled());
    SetCapsLockProbe([] { return true; });
    EXPECT_TRUE(CapsLockToggled());
    SetCapsLockProbe({});
    EXPECT_FALSE(CapsLockToggled());
}
