/*
 * Tests the function and navigation buttons. Each button type sets a picture and a hint; for
 * navigation buttons it also sets a size that scales with the main window's zoom. The fixture
 * makes a form with Nagyitas 96 the main window and restores the application's startup state
 * afterwards, so zoom changes do not reach other tests.
 */
#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVNavButton.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A main window with a zoom, made the main window while the fixture lives.
class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Start.setProperty("Nagyitas", 96);
        Application().SetMainForm(&Start);
    }
    // TearDown runs before Start is destroyed, so the startup state is restored while the form
    // still exists.
    void TearDown() override { Application().RestoreStartupState(); }

    TForm Start;
};

} // namespace

TEST_F(ZoomTest, FunctionButtonsTakePictureAndHintFromTheirType)
{
    struct Case {
        MVFunButtonTypes Type;
        const char *Picture;
        const char *Hint;
    };
    const Case cases[] = {{MVFunButtonTypes::Kilep, "CLOSE", "Bezárás"},
                          {MVFunButtonTypes::Nyomtat, "PRINT", "Nyomtatás"},
                          {MVFunButtonTypes::Rogzit, "SAVE", "Rögzít"},
                          {MVFunButtonTypes::Elvet, "CANCEL", "Elvet"},
                          {MVFunButtonTypes::Torol, "DELETE", "Töröl"},
                          {MVFunButtonTypes::Uj, "NEW", "Új"},
                          {MVFunButtonTypes::Modosit, "EDIT", "Módosít"},
                          {MVFunButtonTypes::Nez, "VIEW", "Néz"},
                          {MVFunButtonTypes::Jovahagy, "OK", "Jóváhagy"},
                          {MVFunButtonTypes::Visszavon, "NO", "Visszavon"}};
    TMVFunButton button;
    for (const Case &c : cases) {
        button.SetButtonType(c.Type);
        EXPECT_EQ(button.ButtonType(), c.Type);
        EXPECT_EQ(button.Hint(), QString::fromUtf8(c.Hint));
        // The expected image is what LoadZoomedJpgGlyph returns at zoom 96, and QImage equality
        // compares the pixels.
        const QImage picture = LoadZoomedJpgGlyph(QString::fromLatin1(c.Picture));
        ASSERT_FALSE(picture.isNull()) << c.Picture;
        EXPECT_EQ(button.Glyph(), picture) << c.Picture;
        // At zoom 96, CLOSE is 64x32: two 32-pixel glyphs side by side, which gives a 32x32 icon.
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_EQ(button.iconSize(), QSize(32, 32));
    }
}

TEST_F(ZoomTest, ANewFunctionButtonIsAFlatCloseButton)
{
    TMVFunButton button;
    EXPECT_EQ(button.size(), QSize(40, 40));
    EXPECT_TRUE(button.Flat());
    EXPECT_TRUE(button.Transparent());
    EXPECT_EQ(button.ButtonType(), MVFunButtonTypes::Kilep);
    EXPECT_EQ(button.Hint(), "Bezárás");
    EXPECT_EQ(button.Glyph(), LoadZoomedJpgGlyph(QStringLiteral("CLOSE")));

    // Setting the type after the zoom is raised to 120 gives an 80x40 picture and a 40x40 icon,
    // while the button itself stays 40x40.
    Start.setProperty("Nagyitas", 120);
    button.SetButtonType(MVFunButtonTypes::Uj);
    EXPECT_EQ(button.Glyph().size(), QSize(80, 40));
    EXPECT_EQ(button.iconSize(), QSize(40, 40));
    EXPECT_EQ(button.size(), QSize(40, 40));
}

TEST_F(ZoomTest, NavigationButtonsTakePictureHintAndSizeFromTheirType)
{
    struct Case {
        MVNavButtonTypes Type;
        const char *Picture;
        const char *Hint; // null: unchanged
        int Size96, Size120;
    };
    // Sizes scale by 120/96: 40 becomes 50, and 29 becomes 36.25, which is expected as 36.
    const Case cases[] = {
        {MVNavButtonTypes::AranyFel, "ARROW_UP", "Előző oldal", 40, 50},
        {MVNavButtonTypes::AranyLe, "ARROW_DOWN", "Következő oldal", 40, 50},
        {MVNavButtonTypes::AranyElso, "ARROW_FIRST", "Első oldal", 40, 50},
        {MVNavButtonTypes::AranyUtolso, "ARROW_LAST", "Utolsó oldal", 40, 50},
        {MVNavButtonTypes::ZoldLe, "GREEN_ARROW_DOWN", nullptr, 40, 50},
        {MVNavButtonTypes::ZoldFel, "GREEN_ARROW_UP", nullptr, 40, 50},
        {MVNavButtonTypes::ZoldJobbra, "GREEN_ARROW_RIGHT", nullptr, 40, 50},
        {MVNavButtonTypes::ZoldBalra, "GREEN_ARROW_LEFT", nullptr, 40, 50},
        {MVNavButtonTypes::KicsiZoldLe, "LITTLE_GREEN_DOWN", nullptr, 29, 36},
        {MVNavButtonTypes::KicsiZoldFel, "LITTLE_GREEN_UP", nullptr, 29, 36},
        {MVNavButtonTypes::KicsiZoldJobbra, "LITTLE_GREEN_RIGHT", nullptr, 29, 36},
        {MVNavButtonTypes::KicsiZoldBalra, "LITTLE_GREEN_LEFT", nullptr, 29, 36},
    };
    for (const Case &c : cases) {
        for (int zoom : {96, 120}) {
            Start.setProperty("Nagyitas", zoom);
            // Each case and zoom gets a new button with its own hint set first, so the check shows
            // whether the type replaces the hint.
            TMVNavButton button;
            button.SetHint(QStringLiteral("saját"));
            button.SetButtonType(c.Type);
            EXPECT_EQ(button.ButtonType(), c.Type);
            EXPECT_EQ(button.Hint(), c.Hint ? QString::fromUtf8(c.Hint) : QStringLiteral("saját")) << c.Picture;
            EXPECT_EQ(button.Glyph(), LoadZoomedJpgGlyph(QString::fromLatin1(c.Picture))) << c.Picture;
            const int size = zoom == 96 ? c.Size96 : c.Size120;
            EXPECT_EQ(button.size(), QSize(size, size)) << c.Picture << " at " << zoom;
            EXPECT_EQ(button.NumGlyphs(), 2);
        }
    }
}

TEST_F(ZoomTest, BeforeClickCanStopANavigationClick)
{
    TMVNavButton button;
    button.SetButtonType(MVNavButtonTypes::ZoldJobbra);
    QStringList calls;
    bool stop = true;
    // The stop flag arrives false, and the handler sets it from the test's stop variable.
    button.OnBeforeClick = [&](QObject *sender, bool &s) {
        EXPECT_EQ(sender, &button);
        EXPECT_FALSE(s);
        calls << "before";
        s = stop;
    };
    button.OnClick = [&] { calls << "click"; };
    button.OnAfterClick = [&](QObject *sender) {
        EXPECT_EQ(sender, &button);
        calls << "after";
    };
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // With stop set to true, neither OnClick nor OnAfterClick runs.
    EXPECT_EQ(calls, QStringList({"before"}));
    calls.clear();
    stop = false;
    QTest::mouseClick(&button, Qt::LeftButton);
    // When the click is allowed, the handlers run in the order before, click, after.
    EXPECT_EQ(calls, QStringList({"before", "click", "after"}));
}
