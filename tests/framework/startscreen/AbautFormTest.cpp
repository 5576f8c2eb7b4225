/*
 * Tests the frameless about box TAbautForm: its texts, its window shape, what closes it and which
 * links it starts. SetUp points the registry at an empty temporary directory, replaces the shell
 * with a lambda that records each request in Started and answers with Answer, fills the maker
 * contact and session values, and only then creates the box, because the box reads them when it is
 * built. ClosesOn runs an action from a zero-delay timer inside ShowModal's loop and aborts the
 * box if the action left it open. TearDown destroys the box first and then restores the shell,
 * registry root, contact and session.
 */
#include "tallyport/framework/startscreen/AbautForm.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "framework/support/MessageDialogAnswerer.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// The box with the maker's contact lines, a registry without any program,
// and the shell replaced by a record.
class AbautFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an empty registry no browser or remote support program is found, so links fall back
        // to opening the address through the desktop.
        qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8());
        // Open requests are recorded by address, start requests by program and parameters; a
        // default Answer lets requests succeed, and one with an error text makes them fail.
        SetShellHandler([this](const TShellRequest &request) {
            Started << (request.Action == TShellAction::Open ? request.Address.toString()
                                                             : request.Program + QLatin1Char(' ') + request.Parameters);
            return Answer;
        });
        // The tests below show the first field on MainLabel4, the fourth on MainLabel1, the fifth
        // on MainLabel8 and the sixth as the page tmwB opens.
        MakerContact() = {QStringLiteral("Példa Szoftver Kft."), QStringLiteral("+36 1 234 5678"),
                          QStringLiteral("1234 Budapest, Minta utca 1."), QStringLiteral("www.pelda.hu"),
                          QStringLiteral("info@pelda.hu"), QStringLiteral("https://pelda.hu/tavsegitseg")};
        Session().SystemTitle = QStringLiteral("Szállodai rendszer");
        // These sizes shape the mask checked below: a logo 120 wide and a header band beside it
        // that is cut out of the box.
        Session().StartLogoWidth = 120;
        Session().StartHeaderHeight = 50;
        // Owned by the unique_ptr, so TearDown and any reset in a test destroy the box.
        Box.reset(TForm::Create<TAbautForm>());
        Box->SetpLeft(30);
        Box->SetpTop(56);
        // A fixed version caption keeps the screenshot the same from run to run.
        Box->VersioLabel->SetCaption(QStringLiteral("Verzió: 7.6.1.10 (p12) [3]"));
    }
    void TearDown() override
    {
        // The box goes first, while the shell handler and contact it was built with are still in
        // place.
        Box.reset();
        SetShellHandler({});
        qunsetenv("TP_REGISTRY_ROOT");
        MakerContact() = {};
        ResetSession();
    }
    // Shows the box modally, runs `act` on it once it is up and tells
    // whether it closed by itself (a guard closes it otherwise).
    bool ClosesOn(const std::function<void()> &act)
    {
        bool closedByItself = true;
        // The zero-delay timer fires only once ShowModal's loop runs, so act works on a box that
        // is shown; processEvents lets its key and click handlers finish before the result is
        // read. If the result is still mrNone, mrAbort ends the loop so ShowModal returns instead
        // of blocking the test.
        QTimer::singleShot(0, [&] {
            act();
            QApplication::processEvents();
            if (Box->ModalResult() == mrNone) {
                closedByItself = false;
                Box->SetModalResult(mrAbort);
            }
        });
        Box->ShowModal();
        return closedByItself;
    }
    // A key pressed where the focus is, as the user presses it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the box itself when nothing has focus, so a key always lands somewhere.
        QWidget *target = Box->focusWidget() ? Box->focusWidget() : Box.get();
        QTest::keyClick(target, key, modifiers);
    }
    void MoveOverPicture(int x, int y)
    {
        // The position is in BgImage's own coordinates, and the global point is derived from it so
        // both agree.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Box->BgImage->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Box->BgImage, &move);
    }

    tptest::TempDir Dir;
    QStringList Started;
    TShellResult Answer;
    std::unique_ptr<TAbautForm> Box;
};

TEST_F(AbautFormTest, ShowsTheTitleVersionAndContactLinesWhereItIsTold)
{
    EXPECT_EQ(Box->MainLabel2->Caption(), "Szállodai rendszer");
    EXPECT_EQ(Box->MainLabel4->Caption(), "Példa Szoftver Kft.");
    EXPECT_EQ(Box->MainLabel1->Caption(), "www.pelda.hu");
    EXPECT_EQ(Box->MainLabel8->Caption(), "info@pelda.hu");
    for (TLabel *line : {Box->MainLabel2, Box->MainLabel4, Box->MainLabel1, Box->MainLabel5, Box->MainLabel6,
                         Box->MainLabel7, Box->MainLabel8})
        EXPECT_TRUE(line->isVisibleTo(Box.get())) << line->Name().toStdString();
    EXPECT_TRUE(Box->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Without the suite's picture: the logo, and right of it in the header
    // band the start screen shows through (the box stands 6 pixels lower).
    const QRegion shape = Box->mask();
    // Worked points: (10,10) lies in the logo; (300,10) and (121,43) lie in the header band right
    // of the logo and are cut out; (300,44) is the first row below the band and is kept.
    EXPECT_TRUE(shape.contains(QPoint(10, 10)));
    EXPECT_FALSE(shape.contains(QPoint(300, 10)));
    EXPECT_FALSE(shape.contains(QPoint(121, 43)));
    EXPECT_TRUE(shape.contains(QPoint(300, 44)));
    EXPECT_TRUE(shape.contains(Box->MainLabel4->geometry().center()));
    EXPECT_TRUE(shape.contains(Box->tmwB->geometry().center()));
    QPoint shownAt;
    // The position is read while the box is up, because ShowModal is what places it at the pLeft
    // and pTop given in SetUp; CloseBox then ends the loop.
    QTimer::singleShot(0, [&] {
        shownAt = Box->pos();
        tptest::SaveScreenshot(Box.get(), QStringLiteral("about-box.png"));
        Box->CloseBox();
    });
    Box->ShowModal();
    EXPECT_EQ(shownAt, QPoint(30, 56));
}

TEST_F(AbautFormTest, LinesTheSuiteLeftEmptyAreHiddenAndEmptyLinksStartNothing)
{
    // The second field is null and the third only blanks: both count as empty and hide their
    // lines.
    MakerContact() = {QStringLiteral("Példa Szoftver Kft."), QString(), QStringLiteral("  "), QString(), QString(),
                      QString()};
    // Rebuilt because the contact lines are read when the box is created.
    Box.reset(TForm::Create<TAbautForm>());
    EXPECT_TRUE(Box->MainLabel4->isVisibleTo(Box.get()));
    // The title comes from the session, not the contact, so it still shows.
    EXPECT_TRUE(Box->MainLabel2->isVisibleTo(Box.get()));
    for (TLabel *line : {Box->MainLabel1, Box->MainLabel5, Box->MainLabel6, Box->MainLabel7, Box->MainLabel8})
        EXPECT_FALSE(line->isVisibleTo(Box.get())) << line->Name().toStdString();
    // Without TeamViewer and without a support page, and with no address at all.
    Box->tmwB->click();
    TAboutLinks::OpenWebPage(QStringLiteral(" "));
    TAboutLinks::OpenMail(QString());
    TAboutLinks::OpenAddress(QString());
    EXPECT_EQ(Started, QStringList());
}

TEST_F(AbautFormTest, EnterEscAndClicksOnThePlainLinesCloseIt)
{
    EXPECT_TRUE(ClosesOn([this] { Press(Qt::Key_Escape); }));
    // Return closes even with Shift held; a letter key does not, and then the guard aborts the
    // box.
    EXPECT_TRUE(ClosesOn([this] { Press(Qt::Key_Return, Qt::ShiftModifier); }));
    EXPECT_FALSE(ClosesOn([this] { Press(Qt::Key_A); }));
    for (TLabel *label : {Box->VersioLabel, Box->MainLabel2, Box->MainLabel4, Box->MainLabel5, Box->MainLabel6,
                          Box->MainLabel7}) {
        SCOPED_TRACE(label->Name().toStdString());
        EXPECT_TRUE(ClosesOn([label] { QTest::mouseClick(label, Qt::LeftButton); }));
    }
    // A click on the picture away from the links closes it as well.
    EXPECT_TRUE(ClosesOn([this] { QTest::mouseClick(Box->BgImage, Qt::LeftButton, {}, QPoint(300, 300)); }));
    // None of these closing clicks asked the shell for anything.
    EXPECT_EQ(Started, QStringList());
}

TEST_F(AbautFormTest, TheLinksOpenWithoutClosingIt)
{
    EXPECT_FALSE(ClosesOn([this] {
        QTest::mouseClick(Box->MainLabel1, Qt::LeftButton);
        QTest::mouseClick(Box->MainLabel8, Qt::LeftButton);
        Box->tmwB->click();
    }));
    EXPECT_EQ(Started, QStringList({"http://www.pelda.hu", "mailto:info@pelda.hu", "https://pelda.hu/tavsegitseg"}));
}

TEST_F(AbautFormTest, ALinkThatCannotOpenSaysWhy)
{
    // A non-empty error text in the answer makes the shell request fail.
    Answer = {QStringLiteral("nincs böngésző")};
    tptest::MessageDialogAnswerer answerer;
    EXPECT_FALSE(ClosesOn([this] { QTest::mouseClick(Box->MainLabel1, Qt::LeftButton); }));
    // The message names the link as shown on the label, followed by the shell's own error text.
    EXPECT_EQ(answerer.Texts(), QStringList({"A \"www.pelda.hu\" nem nyitható meg: nincs böngésző"}));
}

TEST_F(AbautFormTest, LeavingThePictureClosesIt)
{
    struct Case {
        int X;
        int Y;
        bool Closes;
    };
    // Coordinates are in BgImage's space; a negative X or Y is outside the picture, which closes
    // the box.
    const Case cases[] = {
        {60, 20, false},  // over the logo
        {125, 54, false}, // at the logo's edge
        {126, 20, true},  // right of the logo, in the header band
        {300, 60, false}, // below the header band
        {-1, 100, true},  {100, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        EXPECT_EQ(ClosesOn([&] { MoveOverPicture(c.X, c.Y); }), c.Closes);
    }
}

} // namespace
