#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/MVNiceButton.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "support/MessageBoxRecorder.h"

#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A button class derived from the owner-drawn button: not "exactly this class".
class TDerivedNTButton : public TMVNTButton {
    Q_OBJECT
public:
    using TMVNTButton::TMVNTButton;
};

// A shown form owning three buttons and one of a derived class.
class NTButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(400, 200);
        A = MakeControl<TMVNTButton>(&Form, &Form, "A");
        B = MakeControl<TMVNTButton>(&Form, &Form, "B");
        C = MakeControl<TMVNTButton>(&Form, &Form, "C");
        Derived = MakeControl<TDerivedNTButton>(&Form, &Form, "Derived");
        B->move(100, 0);
        C->move(200, 0);
        Derived->move(300, 0);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // The pointer rests on the form, off every button.
        QTest::mouseMove(A, QPoint(30, 12));
        QTest::mouseMove(&Form, QPoint(390, 150));
        ASSERT_FALSE(A->MouseInControl());
    }

    TForm Form;
    TMVNTButton *A = nullptr;
    TMVNTButton *B = nullptr;
    TMVNTButton *C = nullptr;
    TDerivedNTButton *Derived = nullptr;
};

QColor PixelOf(QWidget &widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

} // namespace

TEST_F(NTButtonTest, ACodeMadeButtonIsRoundedAtItsOwnSizeInItsParentsFont)
{
    EXPECT_EQ(A->Style(), TNTStyle::Rounded);
    EXPECT_EQ(A->Color(), 0xB5FFFF);
    EXPECT_EQ(A->ColorDis(), 0xB5E0E0);
    // 80 x 25, not the designer's 75 x 25 preset of the rounded style.
    const TDesignScale scale(A->font());
    EXPECT_EQ(A->size(), QSize(scale.Width(80), scale.Height(25)));
    // The font, its colour and style, is the parent's.
    QFont bold = Form.font();
    bold.setBold(true);
    Form.setFont(bold);
    Form.SetFontColor(clNavy);
    EXPECT_TRUE(A->font().bold());
    EXPECT_EQ(A->FontColor(), clNavy);
    EXPECT_TRUE(A->Shadow());
    EXPECT_EQ(A->ModalResult(), 0);
    EXPECT_FALSE(A->Default());
    EXPECT_FALSE(A->Cancel());
    EXPECT_EQ(A->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QColorToColor(PixelOf(*A, 40, 4)), 0xB5FFFF);
    A->SetEnabled(false);
    EXPECT_EQ(QColorToColor(PixelOf(*A, 40, 4)), 0xB5E0E0);
}

TEST_F(NTButtonTest, ClickMovesTheActiveMarkAmongTheOwnersButtonsOfThisClass)
{
    int clicks = 0;
    B->OnClick = [&] { ++clicks; };
    A->SetGombAktiv(true);
    Derived->SetGombAktiv(true);
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(A->GombAktiv());
    EXPECT_TRUE(B->GombAktiv());
    EXPECT_FALSE(C->GombAktiv());
    EXPECT_TRUE(Derived->GombAktiv());

    // A button with no owner keeps to itself.
    TMVNTButton lone(&Form);
    lone.Click();
    EXPECT_TRUE(lone.GombAktiv());
    EXPECT_TRUE(B->GombAktiv());
}

TEST_F(NTButtonTest, AnErrorOfTheClickHandlerGoesToTheErrorDisplay)
{
    tptest::MessageBoxRecorder boxes;
    A->OnClick = [] { throw Exception(QStringLiteral("Nem sikerült")); };
    QTest::mouseClick(A, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(boxes.Texts(), QStringList({"Nem sikerült."}));
    EXPECT_TRUE(A->GombAktiv());

    // A failing release handler ends the release there, as any handler's
    // error ends its event: no click follows; the next click works.
    boxes.Clear();
    int clicks = 0;
    A->OnClick = [&] { ++clicks; };
    A->OnMouseUp = [](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        throw Exception(QStringLiteral("Felengedve"));
    };
    QTest::mouseClick(A, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(boxes.Texts(), QStringList({"Felengedve."}));
    EXPECT_EQ(clicks, 0);
    A->OnMouseUp = nullptr;
    QTest::mouseClick(A, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
}

TEST_F(NTButtonTest, APressThatSlidesOffAndIsReleasedOutsideDoesNotClick)
{
    int clicks = 0;
    A->OnClick = [&] { ++clicks; };
    QTest::mousePress(A, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseMove(A, QPoint(120, 12));
    QTest::mouseRelease(A, Qt::LeftButton, {}, QPoint(120, 12));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(A->GombAktiv());

    // Sliding back in before the release clicks after all.
    QTest::mousePress(A, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseMove(A, QPoint(120, 12));
    QTest::mouseMove(A, QPoint(30, 12));
    QTest::mouseRelease(A, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);

    // A disabled button does not click.
    A->SetEnabled(false);
    QTest::mouseClick(A, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
}

TEST_F(NTButtonTest, EnterAndEscapeClickTheDefaultAndCancelButtonsWithoutModifiers)
{
    A->SetDefault(true);
    B->SetCancel(true);
    int aClicks = 0, bClicks = 0;
    A->OnClick = [&] { ++aClicks; };
    B->OnClick = [&] { ++bClicks; };
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool A, B;
    };
    const Case cases[] = {{Qt::Key_Return, {}, true, false},
                          {Qt::Key_Enter, Qt::KeypadModifier, true, false},
                          {Qt::Key_Escape, {}, false, true},
                          {Qt::Key_Return, Qt::ShiftModifier, false, false},
                          {Qt::Key_Return, Qt::ControlModifier, false, false},
                          {Qt::Key_Escape, Qt::AltModifier, false, false},
                          {Qt::Key_Space, {}, false, false}};
    for (const Case &c : cases) {
        aClicks = bClicks = 0;
        QTest::keyClick(&Form, c.Key, c.Modifiers);
        EXPECT_EQ(aClicks, c.A ? 1 : 0) << c.Key;
        EXPECT_EQ(bClicks, c.B ? 1 : 0) << c.Key;
    }
    // A disabled default button is not clicked.
    aClicks = 0;
    A->SetEnabled(false);
    QTest::keyClick(&Form, Qt::Key_Return);
    EXPECT_EQ(aClicks, 0);

    // A cancel button the window keeps out of sight answers Esc; one on a
    // hidden panel does not, nor does a disabled one.
    B->hide();
    bClicks = 0;
    QTest::keyClick(&Form, Qt::Key_Escape);
    EXPECT_EQ(bClicks, 1);
    B->SetEnabled(false);
    QTest::keyClick(&Form, Qt::Key_Escape);
    EXPECT_EQ(bClicks, 1);
    B->SetEnabled(true);
    auto *page = new QWidget(&Form);
    B->setParent(page);
    B->show();
    page->hide();
    QTest::keyClick(&Form, Qt::Key_Escape);
    EXPECT_EQ(bClicks, 1);
}

TEST(NTButtonModalTest, TheClickGivesTheFormItsModalResult)
{
    TForm dialog;
    auto *ok = MakeControl<TMVNTButton>(&dialog, &dialog, "Ok");
    auto *keep = MakeControl<TMVNTButton>(&dialog, &dialog, "Keep");
    keep->move(100, 0);
    ok->SetModalResult(mrOk);
    bool openAfterKeep = false;
    int okHandlerSaw = -1;
    ok->OnClick = [&] { okHandlerSaw = dialog.ModalResult(); };
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(30, 12));
        openAfterKeep = dialog.isVisible();
        QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(30, 12));
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterKeep);
    EXPECT_EQ(okHandlerSaw, mrOk);
    EXPECT_FALSE(dialog.isVisible());

    // A button on no form gives its result to nobody.
    TMVNTButton lone;
    lone.SetModalResult(mrOk);
    lone.Click();
    EXPECT_TRUE(lone.GombAktiv());
}

TEST_F(NTButtonTest, TheLedShowsTheState)
{
    // The LED's centre pixel of each picture, as the button must show it.
    const auto ledCentre = [](const char *name) {
        return LoadZoomedJpgGlyph(QString::fromLatin1(name)).pixelColor(4, 4);
    };
    A->resize(75, 35);
    QTest::mouseMove(A, QPoint(40, 17));
    EXPECT_TRUE(A->MouseInControl());
    EXPECT_EQ(PixelOf(*A, 12, 17), ledCentre("LEDFLAT"));
    QTest::mouseMove(&Form, QPoint(390, 150));
    EXPECT_FALSE(A->MouseInControl());
    EXPECT_EQ(PixelOf(*A, 12, 17), ledCentre("LEDFEL"));
    QTest::mousePress(A, Qt::LeftButton, {}, QPoint(40, 17));
    EXPECT_EQ(PixelOf(*A, 12, 17), ledCentre("LEDLE"));
    QTest::mouseRelease(A, Qt::LeftButton, {}, QPoint(200, 17));
    EXPECT_FALSE(A->MouseInControl());
    EXPECT_EQ(PixelOf(*A, 12, 17), ledCentre("LEDFEL"));
    A->SetEnabled(false);
    EXPECT_EQ(PixelOf(*A, 12, 17), ledCentre("LEDOFF"));
    // The LED's white corner takes the face colour.
    EXPECT_EQ(QColorToColor(PixelOf(*A, 8, 13)), 0xB5E0E0);
}

TEST_F(NTButtonTest, DownKeepsTheButtonPressed)
{
    // The LED sits 8 pixels in from the left and from the top of a 25 pixels
    // high middle band.
    const int ledCentreY = (A->height() - 25) / 2 + 12;
    A->SetDown(true);
    EXPECT_TRUE(A->Down());
    EXPECT_EQ(PixelOf(*A, 12, ledCentreY), LoadZoomedJpgGlyph(QStringLiteral("LEDLE")).pixelColor(4, 4));
    A->SetDown(false);
    EXPECT_EQ(PixelOf(*A, 12, ledCentreY), LoadZoomedJpgGlyph(QStringLiteral("LEDFEL")).pixelColor(4, 4));
}

TEST_F(NTButtonTest, RectangleStyleFillsItsFaceWithTheBlueGradient)
{
    A->SetStyle(TNTStyle::Rectangle);
    A->SetCaption(QString());
    A->resize(140, 300);
    const QImage face = A->grab().toImage();
    // c = x * 80 / picture width; blue = (255 - c - y), its low byte past 255 rows.
    EXPECT_EQ(face.pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(face.pixelColor(2 + 68, 2 + 10), QColor(0, 0, 255 - 40 - 10));
    EXPECT_EQ(face.pixelColor(2, 2 + 260), QColor(0, 0, 251));
    // The raised frame: light top-left, dark bottom-right.
    EXPECT_EQ(QColorToColor(face.pixelColor(0, 0)), 0xFF7070);
    EXPECT_EQ(QColorToColor(face.pixelColor(139, 299)), 0x3F0000);

    // While it carries the active mark it shows the light picture.
    A->SetGombAktiv(true);
    EXPECT_EQ(PixelOf(*A, 2, 2), QColor(0x2F, 223, 0xFF));
}

TEST_F(NTButtonTest, AcceleratorOfTheCaptionClicks)
{
    int clicks = 0;
    A->SetCaption(QStringLiteral("&Rendben"));
    A->OnClick = [&] { ++clicks; };
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    QTest::keyClick(&Form, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    A->SetEnabled(false);
    QTest::keyClick(&Form, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

TEST(OwnerDrawnButtonCaptionTest, TheCaptionIsAPropertyByName)
{
    // The translator reaches the captions of both owner-drawn buttons by the
    // property name "Caption".
    TMVNTButton nt;
    TMVNiceButton nice;
    for (QObject *button : std::initializer_list<QObject *>{&nt, &nice}) {
        EXPECT_TRUE(button->setProperty("Caption", QStringLiteral("Daily@closing")));
        EXPECT_EQ(button->property("Caption").toString(), "Daily@closing");
    }
    EXPECT_EQ(nt.Caption(), "Daily@closing");
    EXPECT_EQ(nice.Caption(), "Daily@closing");
}

#include "MVNTButtonTest.moc"
