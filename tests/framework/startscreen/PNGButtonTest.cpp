/*
 * Checks the picture button that draws its normal or pushed picture with a caption over it, tracks
 * hover and push from mouse events and calls OnClick. Each test uses an 80 by 40 button with a
 * yellow normal picture, a cyan pushed picture and a font without antialiasing, so caption pixels
 * are exactly black or grey. Tests render the button with Picture and find where a colour lies
 * with PixelsOf, instead of looking inside the button.
 */
#include "tallyport/framework/startscreen/PNGButton.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Form.h"
#include "support/Screenshot.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tp;

namespace {

QImage Filled(int width, int height, Qt::GlobalColor color)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// Enter and Leave get their own event types; mouse events hold the button while pressed and none
// on release, which is what a real release reports.
void Send(QWidget &widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, QPoint at = {5, 5})
{
    if (type == QEvent::Enter) {
        QEnterEvent enter(at, at, at);
        QCoreApplication::sendEvent(&widget, &enter);
        return;
    }
    if (type == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
        return;
    }
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent mouse(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &mouse);
}

// The box around the pixels of that colour; empty when there are none.
QRect PixelsOf(const QImage &image, QRgb color)
{
    // A default QRect is invalid; uniting each matching 1 by 1 rectangle grows it into the
    // bounding box, so no match leaves it invalid.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Picture(QWidget &widget)
{
    // Converting to RGB32 drops transparency, so pixels compare directly with QColor::rgb().
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class PNGButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FButton.resize(80, 40);
        QFont font = FButton.Font();
        // Exact colours: no smoothing of the letters.
        font.setStyleStrategy(QFont::NoAntialias);
        FButton.SetFont(font);
        FButton.SetNormalImage(Filled(80, 40, Qt::yellow));
        FButton.SetPushedImage(Filled(80, 40, Qt::cyan));
        // Each click records its sender, which the tests expect to be the button itself.
        FButton.OnClick = [this](QObject *sender) { FClicks.append(sender); };
    }
    // Undoes the main form that the zoom test sets on the application.
    void TearDown() override { Application().RestoreStartupState(); }

    TPNGButton FButton;
    QList<QObject *> FClicks;
};

} // namespace

TEST_F(PNGButtonTest, TheButtonKeepsItsOwnCopyOfAPicture)
{
    {
        QImage picture = Filled(10, 10, Qt::red);
        FButton.SetNormalImage(picture);
        // Refilling the caller's picture afterwards leaves the button's copy red.
        picture.fill(Qt::blue);
    }
    EXPECT_EQ(FButton.NormalImage().pixel(3, 3), QColor(Qt::red).rgb());
}

TEST_F(PNGButtonTest, TheMouseHoversPushesAndClicks)
{
    // The default font is bold and its colour is black.
    EXPECT_TRUE(FButton.Font().bold());
    EXPECT_EQ(FButton.FontColor(), clBlack);
    Send(FButton, QEvent::Enter);
    EXPECT_EQ(FButton.State(), TMenuState::msOver);
    EXPECT_EQ(Picture(FButton).pixel(1, 1), QColor(Qt::yellow).rgb());

    // The press pushes the button and shows cyan but does not click; the release over the button
    // unpushes it and clicks once.
    Send(FButton, QEvent::MouseButtonPress);
    EXPECT_TRUE(FButton.Pushed());
    EXPECT_EQ(Picture(FButton).pixel(1, 1), QColor(Qt::cyan).rgb());
    EXPECT_TRUE(FClicks.isEmpty());
    Send(FButton, QEvent::MouseButtonRelease);
    EXPECT_FALSE(FButton.Pushed());
    EXPECT_EQ(FClicks, QList<QObject *>({&FButton}));

    // A double click is one more click; a release outside is none.
    Send(FButton, QEvent::MouseButtonDblClick);
    EXPECT_EQ(FClicks.size(), 2);
    Send(FButton, QEvent::MouseButtonPress);
    Send(FButton, QEvent::MouseButtonRelease, Qt::LeftButton, {200, 5});
    EXPECT_EQ(FClicks.size(), 2);

    Send(FButton, QEvent::Leave);
    EXPECT_EQ(FButton.State(), TMenuState::msNothing);
}

TEST_F(PNGButtonTest, ADisabledButtonIgnoresTheMouseOverItAndGreysItsCaption)
{
    FButton.SetCaption(QStringLiteral("Szobák"));
    // Black caption pixels exist while the button is enabled; once it is disabled the caption is
    // drawn in 0x808080 grey and no black is left.
    EXPECT_TRUE(PixelsOf(Picture(FButton), 0x000000).isValid());
    FButton.SetEnabled(false);
    Send(FButton, QEvent::Enter);
    EXPECT_EQ(FButton.State(), TMenuState::msNothing);
    const QImage picture = Picture(FButton);
    EXPECT_FALSE(PixelsOf(picture, 0x000000).isValid());
    EXPECT_TRUE(PixelsOf(picture, 0x808080).isValid());

    FButton.SetEnabled(true);
    Send(FButton, QEvent::Enter);
    // A disabled button ignores Leave as it ignores Enter, so the hover taken while enabled stays.
    FButton.SetEnabled(false);
    Send(FButton, QEvent::Leave);
    EXPECT_EQ(FButton.State(), TMenuState::msOver);
}

// The caption's box moves by 2, 2 and is centred again from there: the text
// moves by one pixel.
TEST_F(PNGButtonTest, ThePushedCaptionMovesDownAndRight)
{
    FButton.SetCaption(QStringLiteral("Recepció"));
    const QRect normal = PixelsOf(Picture(FButton), 0x000000);
    ASSERT_TRUE(normal.isValid());
    // Centred in the button.
    EXPECT_LE(qAbs(normal.center().y() - 20), 3);
    EXPECT_LE(qAbs(normal.center().x() - 40), 2);
    Send(FButton, QEvent::MouseButtonPress);
    // The pushed caption's box is the normal one moved by exactly one pixel right and one pixel
    // down.
    EXPECT_EQ(PixelsOf(Picture(FButton), 0x000000), normal.translated(1, 1));
    tptest::SaveScreenshot(&FButton, QStringLiteral("PNGButtonPushed.png"));
}

TEST_F(PNGButtonTest, ThePictureFollowsTheStartScreensZoom)
{
    TForm main;
    // A Nagyitas of 120 scales the picture by 120/96: 40 by 20 becomes 50 by 25, drawn from the
    // top-left corner.
    main.setProperty("Nagyitas", 120);
    Application().SetMainForm(&main);
    FButton.resize(100, 60);
    FButton.SetNormalImage(Filled(40, 20, Qt::yellow));
    const QImage picture = Picture(FButton);
    EXPECT_EQ(PixelsOf(picture, QColor(Qt::yellow).rgb()), QRect(0, 0, 50, 25));
}
