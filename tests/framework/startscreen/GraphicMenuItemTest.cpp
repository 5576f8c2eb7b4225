/*
 * Checks how graphic menu buttons on a start form react to hover, push, caption letters, clicks,
 * right presses and menu rebuilds. Each test builds a start form whose CanStart answers true, a
 * panel on it, and 60 by 30 buttons whose four pictures are solid colours, so the colour at one
 * pixel tells which picture is drawn. The form's services are replaced by lambdas: MenuClick
 * appends every clicked button to FClicked, and some tests add recorders for CloseSubMenu or
 * ButtonPopup. SetUp resets the session and the open-window list before the form is made, and
 * TearDown clears the services and flushes deferred deletions so nothing carries into the next
 * test.
 */
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/GraphicMenuItemList.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Fills the whole picture with one colour at the buttons' own 60 by 30 size, so any pixel of a
// drawn button shows which picture is in use.
QImage Filled(Qt::GlobalColor color)
{
    QImage picture(60, 30, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// Renders the button and reads pixel (1, 1); OR-ing in 0xFF000000 forces full alpha so the value
// compares equal to QColor::rgb(), which is always opaque.
QRgb Shown(QWidget &button)
{
    return button.grab().toImage().pixel(1, 1) | 0xFF000000;
}

// Sends the enter event synchronously at (2, 2), inside the button, as if the mouse had just moved
// onto it.
void Enter(QWidget &widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&widget, &enter);
}

void Leave(QWidget &widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
}

// The same button is passed as trigger and as held button, so handlers see it down while the press
// runs.
void Press(QWidget &widget, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// A window opened by the code "HOT102".
class THOT102 : public TMVForm {
    Q_OBJECT
};

// A start form whose CanStart answers true, so creating it is not cut short the way a bare
// TStartForm's start-up is.
class TReadyStartForm : public TStartForm {
    Q_OBJECT
public:
    bool CanStart() override { return true; }
};

class GraphicMenuItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSession();
        Session().LoginRequired = false;
        // A fresh open-window list, so windows left by an earlier test cannot keep a button
        // pushed.
        OpenWindows() = std::make_unique<TOpenWindowList>();
        // Each menu click lands in FClicked in order, so tests compare the exact list of clicked
        // buttons.
        StartFormServices().MenuClick = [this](TStartForm &, TGraphicMenuItem &button) { FClicked.append(&button); };
        FForm = TForm::Create<TReadyStartForm>();
        FPanel = new TPanel(FForm);
        // Buttons made by Button all share this panel as parent; hover exclusion in the first test
        // applies only among buttons of one parent.
        FPanel->setGeometry(0, 60, 200, 200);
    }
    void TearDown() override
    {
        delete FForm;
        StartFormServices() = {};
        Application().RestoreStartupState();
        ResetSession();
        // Runs pending deferred deletions now, so objects scheduled for deletion during the test
        // are gone before the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The pictures are yellow for hovered, gray for not hovered, cyan for hovered and pushed and
    // blue for pushed but not hovered, as the picture test checks; item may be null for a button
    // with no menu item.
    TGraphicMenuItem *Button(const QString &name, int type, TMenuItem *item = nullptr)
    {
        auto *button = new TGraphicMenuItem(FForm, FPanel);
        button->SetName(name);
        button->SetBtnType(type);
        button->SetMenuItem(item);
        button->resize(60, 30);
        button->SetNormalImage(Filled(Qt::yellow));
        button->SetNormalOff(Filled(Qt::gray));
        button->SetPushedImage(Filled(Qt::cyan));
        button->SetPushedOff(Filled(Qt::blue));
        return button;
    }
    // Adds the item to the form's main menu, so buttons and windows can be matched against its
    // name.
    TMenuItem *Item(const QString &name, const QString &caption)
    {
        auto *item = new TMenuItem(FForm);
        item->SetName(name);
        item->SetCaption(caption);
        FForm->MainMenu->Items()->Add(item);
        return item;
    }

    TStartForm *FForm = nullptr;
    TPanel *FPanel = nullptr;
    QList<TGraphicMenuItem *> FClicked;
};

} // namespace

TEST_F(GraphicMenuItemTest, OneButtonOfAPanelIsHovered)
{
    TGraphicMenuItem *first = Button(QStringLiteral("A"), 3);
    TGraphicMenuItem *second = Button(QStringLiteral("B"), 3);
    // Parented to the form rather than the panel, so it stands outside the panel's group and keeps
    // its hover when a panel button is entered.
    auto *elsewhere = new TGraphicMenuItem(FForm, FForm);
    elsewhere->SetBtnType(3);
    elsewhere->SetState(TMenuState::msOver);
    Enter(*first);
    EXPECT_EQ(first->State(), TMenuState::msOver);
    Enter(*second);
    EXPECT_EQ(first->State(), TMenuState::msNothing);
    EXPECT_EQ(second->State(), TMenuState::msOver);
    EXPECT_EQ(elsewhere->State(), TMenuState::msOver) << "another parent";
    // StepNext is called once before any next item is set; after SetNextItem(first) the next
    // StepNext moves the hover from second to first.
    second->StepNext();
    second->SetNextItem(first);
    second->StepNext();
    EXPECT_EQ(first->State(), TMenuState::msOver);
    EXPECT_EQ(second->State(), TMenuState::msNothing);
    // Leaving clears the hover of a type 3 button at once.
    Leave(*first);
    EXPECT_EQ(first->State(), TMenuState::msNothing);
}

TEST_F(GraphicMenuItemTest, FourPicturesByHoverAndPushedState)
{
    TGraphicMenuItem *button = Button(QStringLiteral("A"), 2);
    // Unhovered states show the Off pictures and hovered states the normal ones, while Pushed
    // picks the pushed picture within each pair.
    struct Case { bool Hovered; bool Pushed; Qt::GlobalColor Shown; } cases[] = {
        {false, false, Qt::gray}, {false, true, Qt::blue}, {true, false, Qt::yellow}, {true, true, Qt::cyan}};
    for (const Case &c : cases) {
        button->SetState(c.Hovered ? TMenuState::msOver : TMenuState::msNothing);
        button->SetPushed(c.Pushed);
        // The two flags are streamed into the failure message to name the failing case.
        EXPECT_EQ(Shown(*button), QColor(c.Shown).rgb()) << c.Hovered << c.Pushed;
    }
}

TEST_F(GraphicMenuItemTest, AHoveredFirstLevelButtonTakesThePushFromTheOthers)
{
    int closes = 0;
    StartFormServices().CloseSubMenu = [&closes](TStartForm &) { ++closes; };
    TGraphicMenuItem *first = Button(QStringLiteral("A"), 1);
    TGraphicMenuItem *second = Button(QStringLiteral("B"), 1);
    // Hovering the second type 1 button takes the push from the first, draws the cyan hovered and
    // pushed picture and calls CloseSubMenu exactly once.
    first->SetPushed(true);
    second->SetState(TMenuState::msOver);
    EXPECT_EQ(Shown(*second), QColor(Qt::cyan).rgb());
    EXPECT_TRUE(second->Pushed());
    EXPECT_FALSE(first->Pushed());
    EXPECT_EQ(closes, 1);
}

TEST_F(GraphicMenuItemTest, MainRowButtonsCountAsOnePushed)
{
    TGraphicMenuItem *first = Button(QStringLiteral("A"), 0);
    TGraphicMenuItem *second = Button(QStringLiteral("B"), 0);
    TGraphicMenuItem *level = Button(QStringLiteral("C"), 1);
    first->SetPushed(true);
    second->SetPushed(true);
    // Two pushed type 0 buttons count as one, and pushing then unpushing a type 1 button leaves
    // that count alone.
    EXPECT_EQ(MainButtonPushed(), 1);
    level->SetPushed(true);
    level->SetPushed(false);
    EXPECT_EQ(MainButtonPushed(), 1);
    first->SetPushed(false);
    second->SetPushed(false);
    // Unpushing an already unpushed button keeps the count at zero rather than taking it below.
    first->SetPushed(false);
    EXPECT_EQ(MainButtonPushed(), 0);
}

TEST_F(GraphicMenuItemTest, AButtonStaysPushedWhileAWindowOfItsCodeIsOpen)
{
    // Each button's name ends in its item's code; only the button whose code matches the open
    // THOT102 window stays pushed, drawn blue because it is not hovered, and it loses the push
    // once the window is deleted.
    TGraphicMenuItem *leaf = Button(QStringLiteral("SUBBUTTON_HOT102"), 1, Item(QStringLiteral("HOT102"), "Vendégek"));
    TGraphicMenuItem *other = Button(QStringLiteral("SUBBUTTON_HOT103"), 1, Item(QStringLiteral("HOT103"), "Árak"));
    auto *window = TForm::Create<THOT102>();
    EXPECT_TRUE(leaf->Pushed());
    EXPECT_FALSE(other->Pushed());
    EXPECT_EQ(Shown(*leaf), QColor(Qt::blue).rgb());
    delete window;
    EXPECT_FALSE(leaf->Pushed());
}

TEST_F(GraphicMenuItemTest, TheCaptionIsTheMenuItemsAndItsLetterClicks)
{
    TGraphicMenuItem *button = Button(QStringLiteral("BUTTON_HOT1"), 0, Item(QStringLiteral("HOT1"), "&Recepció"));
    TGraphicMenuItem *plain = Button(QStringLiteral("BUTTON_HOT2"), 0, Item(QStringLiteral("HOT2"), "R&&D"));
    // The caption is the menu item's, ampersand included.
    EXPECT_EQ(button->Caption(), "&Recepció");
    plain->move(0, 35);
    FForm->show();
    button->SetState(TMenuState::msOver);
    tptest::SaveScreenshot(FPanel, QStringLiteral("GraphicMenuItems.png"));
    // A doubled ampersand is a literal one, so 'D' is no accelerator and 'e' is not marked; only
    // the letter after the single ampersand clicks, matched here in lower case against 'R'.
    EXPECT_FALSE(plain->DialogChar(u'D'));
    EXPECT_FALSE(button->DialogChar(u'e'));
    EXPECT_TRUE(button->DialogChar(u'r'));
    EXPECT_EQ(FClicked, QList<TGraphicMenuItem *>({button}));
    // Once the panel is hidden the same letter no longer clicks.
    FPanel->hide();
    EXPECT_FALSE(button->DialogChar(u'r'));
    EXPECT_EQ(FClicked.size(), 1);
}

TEST_F(GraphicMenuItemTest, AClickIsTheStartScreensMenuClick)
{
    TGraphicMenuItem *button = Button(QStringLiteral("BUTTON_HOT1"), 0, Item(QStringLiteral("HOT1"), "Recepció"));
    // Click records one click, while WM_MENUCLICK sent to the button before it is hovered adds
    // none.
    button->Click();
    Perform(button, WM_MENUCLICK);
    EXPECT_EQ(FClicked.size(), 1) << "only a hovered button answers the click message";
    button->SetState(TMenuState::msOver);
    Perform(button, WM_MENUCLICK);
    EXPECT_EQ(FClicked.size(), 2);
    // A left press leaves the button unpushed.
    Press(*button, Qt::LeftButton);
    EXPECT_FALSE(button->Pushed()) << "the mouse does not push a menu button";
}

TEST_F(GraphicMenuItemTest, ARightPressOpensThePopupOfTheButton)
{
    QList<TGraphicMenuItem *> popups;
    StartFormServices().ButtonPopup = [&popups](TStartForm &, TGraphicMenuItem &button, const QPoint &) {
        popups.append(&button);
    };
    TGraphicMenuItem *main = Button(QStringLiteral("BUTTON_HOT1"), 0, Item(QStringLiteral("HOT1"), "Recepció"));
    TGraphicMenuItem *leaf = Button(QStringLiteral("SUBBUTTON_HOT2"), 1, Item(QStringLiteral("HOT2"), "Vendégek"));
    // Right presses only post the popup request, so nothing opens until posted events run.
    Press(*main, Qt::RightButton);
    Press(*leaf, Qt::RightButton);
    EXPECT_TRUE(popups.isEmpty()) << "the popup opens once the press is over";
    QCoreApplication::sendPostedEvents();
    // With SideMenuShown off only the type 0 button gets its popup; the type 1 button's request is
    // dropped.
    EXPECT_EQ(popups, QList<TGraphicMenuItem *>({main})) << "favourites are off";
    Session().SideMenuShown = true;
    Press(*leaf, Qt::RightButton);
    // With favourites on the type 1 button gets its popup, and the left press on the other button
    // adds none.
    Press(*main, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(popups, QList<TGraphicMenuItem *>({main, leaf}));
    // A button gone before its popup opens has none.
    Press(*leaf, Qt::RightButton);
    // Deleting the button before posted events run drops its pending popup.
    delete leaf;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(popups.size(), 2);
}

TEST_F(GraphicMenuItemTest, TheMenuTimerHoversTheButtonTheMouseRestsOn)
{
    TGraphicMenuItem *level = Button(QStringLiteral("SUBBUTTON_A"), 1);
    // Entering a type 1 button does not hover it at once: it becomes the form's SendObj and the
    // watching timer starts, and the timer's handler then hovers it and stops the timer.
    Enter(*level);
    EXPECT_EQ(level->State(), TMenuState::msNothing) << "not at once";
    EXPECT_EQ(FForm->SendObj, level);
    EXPECT_TRUE(FForm->MenuWatchingTimer->isActive());
    FForm->MenuWatchingTimerTimer();
    EXPECT_EQ(level->State(), TMenuState::msOver);
    EXPECT_FALSE(FForm->MenuWatchingTimer->isActive());
}

TEST_F(GraphicMenuItemTest, ARebuildFreesNoButtonStillInUse)
{
    TGraphicMenuItem *level = Button(QStringLiteral("SUBBUTTON_A"), 1);
    TGraphicMenuItem *main = Button(QStringLiteral("BUTTON_HOT1"), 0, Item(QStringLiteral("HOT1"), "Recepció"));
    // Both buttons go into the form's lists, so clearing a list is what removes them.
    level->AddTo(FForm->MenuList);
    main->AddTo(FForm->MainMenuList);
    QPointer<TGraphicMenuItem> levelAlive = level;
    QPointer<TGraphicMenuItem> mainAlive = main;

    // The menu is rebuilt while the timer holds a button.
    Enter(*level);
    // The list is cleared while SendObj still refers to the button; the timer handler that follows
    // must leave it unhovered.
    FForm->MenuList.Clear();
    FForm->MenuWatchingTimerTimer();
    EXPECT_EQ(level->State(), TMenuState::msNothing);

    // ... and from a button's own click, which goes on using the button.
    QString seen;
    // The handler clears the list that holds the very button being clicked and then reads its menu
    // item, so the button must outlive its own click.
    StartFormServices().MenuClick = [this, &seen](TStartForm &, TGraphicMenuItem &button) {
        FForm->MainMenuList.Clear();
        seen = button.MenuItem()->Caption();
    };
    main->Click();
    EXPECT_EQ(seen, "Recepció");
    EXPECT_EQ(FForm->MainMenuList.Count(), 0);
    // After the clear the button is no longer found by name and is hidden, yet it is still alive
    // and usable.
    EXPECT_EQ(ComponentModel::FindComponent(FForm, QStringLiteral("BUTTON_HOT1")), nullptr);
    EXPECT_FALSE(main->isVisible());

    // Only the deferred deletion frees both buttons, and SendObj then reads as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(levelAlive.isNull());
    EXPECT_TRUE(mainAlive.isNull());
    EXPECT_TRUE(FForm->SendObj.isNull());
}

#include "GraphicMenuItemTest.moc"
