/*
 * Drives the start screen on a real display, where other windows take the activation from it. A
 * TStartForm subclass builds one main item holding two leaves that open registered form classes,
 * and it logs Anna in from CanStart. The fixture shows and activates the form before each test and
 * waits until it is active, so each activation change the tests check starts from a known state.
 * Tests use real mouse and key events, and poll from timers so that they can steer popups while
 * those popups are open. Opened windows are deleted before the form, and every test expects that
 * no message box appeared.
 */
#include "tallyport/framework/startscreen/StartMenu.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/StartFavourites.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartScreenParts.h"
#include "framework/support/LoginDatabase.h"
#include "framework/support/StartScreenSession.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;
using tptest::AddMenuItem;

namespace {

// Windows the menu opens by their codes.
class TDSPWIN1 : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

class TDSPWIN2 : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

// The bool exists only so that the lambda runs during static initialization, which registers both
// classes before any test builds the menu.
const bool WindowsRegistered = [] {
    RegisterFormClass<TDSPWIN1>();
    RegisterFormClass<TDSPWIN2>();
    return true;
}();

// A start screen whose one main item holds the two windows' leaves; codes
// of other than six characters need no right. With favourites it has the
// favourites panel.
class TDisplayStartForm : public TStartForm {
    Q_OBJECT
public:
    // AddMenuItem returns the new item, so it can serve as the parent of the next calls.
    explicit TDisplayStartForm(bool favourites) : FFavourites(favourites)
    {
        TMenuItem *windows = AddMenuItem(this, MainMenu->Items(), "ABLAKOK", "Ablakok");
        AddMenuItem(this, windows, "DSPWIN1", "Első ablak");
        AddMenuItem(this, windows, "DSPWIN2", "Második ablak");
        AddMenuItem(this, MainMenu->Items(), "KILEPES", "Kilépés");
    }
    // The side-menu session fields are set before the login check, in both the favourites and the
    // plain case, so each fixture gets the panel layout it asks for.
    bool CanStart() override
    {
        Session().SideMenuShown = FFavourites;
        // The width is 210 with favourites and 0 without them, so the plain start screen reserves
        // no room for the panel.
        Session().SideMenuWidth = FFavourites ? 210 : 0;
        return TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true);
    }
    int GetNagyitas() const override { return 96; }

private:
    bool FFavourites;
};

// The start screen shown and active on an X server, where windows take the
// activation from it.
class StartMenuDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creating the form can end the application, as a login during the night audit does, so
        // the next line stops the test before anything is shown.
        Form.reset(TForm::Create<TDisplayStartForm>(WithFavourites()));
        ASSERT_FALSE(Application().Terminated());
        Application().SetMainForm(Form.get());
        Form->show();
        // The tests later check that windows take the activation from the start screen, so the
        // form must hold it first.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // This is read in SetUp when the form is created, and StartFavouritesDisplayTest overrides it.
    virtual bool WithFavourites() const { return false; }
    void TearDown() override
    {
        // QPointer::data() gives null for a window that was already deleted, for example by the
        // test itself, and deleting null does nothing.
        for (const QPointer<QWidget> &window : Opened())
            delete window.data();
        // The opened windows go first, then the start form.
        Form.reset();
    }
    TGraphicMenuItem *Button(const char *name) const
    {
        // Gives null when no component has this name or it is not a TGraphicMenuItem, so tests
        // ASSERT_NE before they use a result they are unsure of.
        return qobject_cast<TGraphicMenuItem *>(ComponentModel::FindComponent(Form.get(), QString::fromLatin1(name)));
    }
    static QList<QPointer<QWidget>> Opened()
    {
        // The list is computed anew on each call, so it reflects windows deleted since the last
        // call.
        return tptest::TopLevelWindows(
            [](QWidget *window) { return qobject_cast<TDSPWIN1 *>(window) || qobject_cast<TDSPWIN2 *>(window); });
    }
    // Clicks with the left button and no modifiers at the button's centre, in its own coordinates.
    static void ClickOn(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    // The tests read the recorded texts at the end and expect them to be empty.
    tptest::MessageBoxRecorder Boxes;
    tptest::StartScreenSession Base;
    // The reference is initialized after Base because it is declared after it, so this order of
    // declarations must stay.
    tptest::LoginDatabase &Db = Base.Db;
    std::unique_ptr<TStartForm> Form;
};

// The start screen with its favourites panel, on which Anna has the first window.
class StartFavouritesDisplayTest : public StartMenuDisplayTest {
protected:
    void SetUp() override
    {
        // The row must exist before the base SetUp creates the form, so that the favourites panel
        // is built with the DSPWIN1 button.
        Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'FAU', "
                               "'<favorites><favorite name=\"DSPWIN1\" text=\"Első ablak\" auto=\"0\"/></favorites>')"));
        StartMenuDisplayTest::SetUp();
    }
    bool WithFavourites() const override { return true; }
    TGraphicMenuItem *Favourite() const { return Button("SUBBUTTON_DSPWIN1_SIDE"); }
    // Right-clicks the favourite and chooses the entry `index` of its popup
    // with the keys, as soon as the popup is up; the check marks it showed.
    QList<bool> ChooseOnFavourite(int index)
    {
        QList<bool> checks;
        bool shown = false;
        QTimer watch;
        // The handler polls every 20 ms, and a popup seen but not yet visible is skipped until a
        // later tick.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopping first keeps the handler from running again while the keys below are
            // processed.
            watch.stop();
            shown = true;
            for (const QAction *action : menu->actions())
                checks << action->isChecked();
            // The first Down selects entry 0, so the loop presses Down index + 1 times; for index
            // 1 it presses twice.
            for (int i = 0; i <= index; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        watch.start(20);
        QTest::mouseClick(Favourite(), Qt::RightButton, {}, QPoint(5, 5));
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function and
        // this one returns a list.
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown; }));
        // Stops the timer even when the popup never appeared, so it cannot fire after the function
        // returns.
        watch.stop();
        // Gives the chosen action time to rebuild the panel before the caller looks for the
        // favourite again.
        QTest::qWait(50);
        return checks;
    }
};

} // namespace

TEST_F(StartMenuDisplayTest, ALeafOpenedByMouseStaysPushedWhileItsWindowIsOpen)
{
    ClickOn(Button("BUTTON_ABLAKOK"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->MenuPanel->isVisible(); }));
    TGraphicMenuItem *leaf = Button("SUBBUTTON_DSPWIN1");
    ASSERT_NE(leaf, nullptr);
    ClickOn(leaf);
    // Exactly one window is opened by the single leaf click.
    ASSERT_EQ(Opened().size(), 1);
    QWidget *window = Opened().first();
    // The new window takes the activation from the start screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Lets the start screen handle losing the activation before the pushed state is checked.
    QTest::qWait(50);
    EXPECT_TRUE(leaf->Pushed()) << "right after the opening";
    EXPECT_FALSE(Button("SUBBUTTON_DSPWIN2")->Pushed());

    // The level opened again shows the leaf still pushed.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ClickOn(Button("BUTTON_ABLAKOK"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->MenuPanel->isVisible(); }));
    EXPECT_TRUE(leaf->Pushed());
    tptest::SaveScreenshot(Form.get(), QStringLiteral("StartMenuOpenWindowLeaf.png"));
    // Hovering the other leaf leaves it pushed too.
    QTest::mouseMove(Button("SUBBUTTON_DSPWIN2"));
    // Hover is held for 300 ms, so any hover handling has run before the leaf is checked again.
    QTest::qWait(300);
    EXPECT_TRUE(leaf->Pushed());

    // Closing the window releases it.
    delete window;
    // Checked at once, without waiting, so the release follows the window's deletion directly.
    EXPECT_FALSE(leaf->Pushed());
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(StartMenuDisplayTest, AWindowChosenFromTheWindowListTakesTheActivation)
{
    ClickOn(Button("BUTTON_ABLAKOK"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->MenuPanel->isVisible(); }));
    ClickOn(Button("SUBBUTTON_DSPWIN1"));
    ASSERT_EQ(Opened().size(), 1);
    QWidget *window = Opened().first();
    // The window list shows titles, so the title set here is the entry the test expects below.
    window->setWindowTitle(QStringLiteral("Első ablak"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));

    // The right press shows the list of open windows; the user picks the one with the keys.
    QStringList listed;
    // Fires 300 ms later, while the popup from the right press is open. A single Down selects the
    // only entry and Return picks it.
    QTimer::singleShot(300, [&listed] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            listed << action->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // A press without a release is enough to bring up the list.
    QTest::mousePress(Button("BUTTON_ABLAKOK"), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&listed] { return !listed.isEmpty(); }));
    EXPECT_EQ(listed, QStringList({"Első ablak"}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QLatin1Char('|')).toStdString();
}

// The popup's choice rebuilds the panel, the button right-clicked with it.
TEST_F(StartFavouritesDisplayTest, AChoiceInAFavouritesPopupRebuildsThePanelOfTheClickedButton)
{
    ASSERT_NE(Favourite(), nullptr);
    // On the first pass no entry is checked. Entry 1 is the auto-start toggle, and choosing it
    // turns the button's Tag to 1.
    EXPECT_EQ(ChooseOnFavourite(1), QList<bool>({false, false}));
    ASSERT_NE(Favourite(), nullptr);
    EXPECT_EQ(Favourite()->Tag(), 1) << "auto-start on";
    // The auto-start entry now shows its check mark, and choosing it again turns the Tag back to
    // 0.
    EXPECT_EQ(ChooseOnFavourite(1), QList<bool>({false, true}));
    ASSERT_NE(Favourite(), nullptr);
    EXPECT_EQ(Favourite()->Tag(), 0) << "auto-start off again";
    // Entry 0 removes the favourite, and the panel is rebuilt without its button.
    ChooseOnFavourite(0);
    EXPECT_EQ(Favourite(), nullptr);
    EXPECT_TRUE(TStartFavourites::Of(*Form).Items().isEmpty());
    // With no favourites the panel shrinks to its title alone, 28 pixels high, the same height
    // StartMenuTest expects.
    EXPECT_EQ(Form->SideMenuP->height(), 28);
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QLatin1Char('|')).toStdString();
}

#include "StartMenuDisplayTest.moc"
