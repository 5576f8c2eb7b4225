/*
 * Tests the start-screen menu built from a tree that mixes codes Anna may and may not use. It also
 * has standalone tests of menu rights, placeholder pictures and the menu colour. The fixture's
 * Create builds the form, which logs Anna in from CanStart. The tests then inspect the generated
 * button lists, positions and navigation rings, panel visibility, keyboard walking and the window
 * mask. They also cover favourites stored as XML in HOTSER, translations from HOTTRL and version
 * rows in HOTVHY. Clicked() is a list kept across calls; the exit item's handler appends to it and
 * SetUp clears it. TearDown resets the form before it deletes the windows the tests opened.
 */
#include "tallyport/framework/startscreen/StartMenu.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/UserRights.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/PopupActionBarEx.h"
#include "tallyport/framework/startscreen/StartFavourites.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartPictures.h"
#include "tallyport/framework/startscreen/StartScreenParts.h"
#include "framework/support/DialogAnswers.h"
#include "framework/support/LoginDatabase.h"
#include "framework/support/StartScreenSession.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/ScrollBox.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;
using tptest::AddMenuItem;

namespace {

// Windows the menu opens.
class THOT101 : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

class TFRO201 : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

const bool WindowsRegistered = [] {
    RegisterFormClass<THOT101>();
    RegisterFormClass<TFRO201>();
    return true;
}();

// A function-local static, so the capture-less OnClick lambda can record clicks without a pointer
// to the fixture.
QStringList &Clicked()
{
    static QStringList clicked;
    return clicked;
}

// A suite's start form with its menu tree: Anna logs in. Her rights: HOT101,
// HOT102, HOT192 and FRO201, not HOT103, HOT104 or FRO202.
class TMenuStartForm : public TStartForm {
    Q_OBJECT
public:
    explicit TMenuStartForm(bool favourites = false) : FFavourites(favourites)
    {
        TMenuItem *rooms = AddMenuItem(this, MainMenu->Items(), "M1", "&Szobák");
        AddMenuItem(this, rooms, "HOT101", "Foglalás");
        // The caption "-" marks a separator; BuildsTheButtonsOfTheTree shows it gets no button and
        // takes no place.
        AddMenuItem(this, rooms, "S1", "-");
        AddMenuItem(this, rooms, "HOT103", "Webes foglalás");
        TMenuItem *lists = AddMenuItem(this, rooms, "M1L", "Listák");
        AddMenuItem(this, lists, "FRO201", "Kassza");
        AddMenuItem(this, lists, "FRO202", "Tiltott lista");
        TMenuItem *forbidden = AddMenuItem(this, MainMenu->Items(), "M2", "Tiltott");
        AddMenuItem(this, forbidden, "HOT104", "Más forrás");
        AddMenuItem(this, forbidden, "FRO202", "Tiltott lista");
        AddMenuItem(this, MainMenu->Items(), "HOT192", "Jelszó");
        // The blank caption gives a main button that is built but disabled.
        AddMenuItem(this, MainMenu->Items(), "M4", " ");
        TMenuItem *exit = AddMenuItem(this, MainMenu->Items(), "EXIT1", "Kilépés");
        // Only the exit item records a click; the tests compare Clicked() with a list holding just
        // "exit".
        exit->OnClick = [](QObject *) { Clicked() << QStringLiteral("exit"); };
    }
    bool CanStart() override
    {
        // Without favourites the session's side-menu fields are left unchanged.
        if (FFavourites) {
            Session().SideMenuShown = true;
            Session().SideMenuWidth = 210;
        }
        return TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true);
    }
    int GetNagyitas() const override { return 96; }

private:

    bool FFavourites;
};

class StartMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Clicked().clear(); }
    void TearDown() override
    {
        // The form goes first, then the windows it opened; QPointer::data() gives null for any
        // window already deleted, and deleting null does nothing.
        Form.reset();
        for (const QPointer<QWidget> &window : tptest::TopLevelWindows(
                 [](QWidget *window) { return qobject_cast<THOT101 *>(window) || qobject_cast<TFRO201 *>(window); }))
            delete window.data();
    }
    void Create(bool favourites = false)
    {
        Form.reset(TForm::Create<TMenuStartForm>(favourites));
        // A fatal assertion inside a helper returns only from the helper, so a test that calls
        // Create goes on even when this fails.
        ASSERT_FALSE(Application().Terminated());
        Application().SetMainForm(Form.get());
    }
    TGraphicMenuItem *Button(const char *name) const
    {
        return qobject_cast<TGraphicMenuItem *>(ComponentModel::FindComponent(Form.get(), QString::fromLatin1(name)));
    }
    QStringList Names(const TGraphicMenuItemList &list) const
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Items(i)->Name();
        return names;
    }
    QStringList Shown(QWidget *panel) const
    {
        QStringList names;
        // isHidden is true only for explicitly hidden widgets, so this lists the buttons of a
        // panel even before the form is shown.
        for (TGraphicMenuItem *button : panel->findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly))
            if (!button->isHidden())
                names << button->Name();
        return names;
    }
    QString Hovered() const
    {
        QStringList names;
        // Names are joined in findChildren order; the tests expect main, then sub, then sub-sub
        // level.
        for (TGraphicMenuItem *button : Form->findChildren<TGraphicMenuItem *>())
            if (button->State() == TMenuState::msOver)
                names << button->Name();
        return names.join(QLatin1Char(','));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget when there is one, otherwise to the form itself.
        QWidget *target = Form->focusWidget() ? Form->focusWidget() : Form.get();
        QTest::keyClick(target, key, modifiers);
    }
    int OpenCount(const char *className) const
    {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += QLatin1String(window->metaObject()->className()).endsWith(QLatin1String(className));
        return count;
    }

    tptest::StartScreenSession Base;
    // The reference is initialized after Base because it is declared after it, so this order of
    // declarations must stay.
    tptest::LoginDatabase &Db = Base.Db;
    std::unique_ptr<TStartForm> Form;
};

TEST(StartMenuRights, HideForbiddenLeavesAndItemsWithoutVisibleLeaves)
{
    tptest::LoginDatabase db;
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("ANNA"), QStringLiteral("titok"), true));
    TMainMenu menu;
    const auto item = [](TMenuItem *parent, const char *name, bool visible = true) {
        auto *made = new TMenuItem(parent);
        made->SetName(QString::fromLatin1(name));
        // The visibility passed in is where ApplyMenuRights starts; the checks below show which
        // items it changes.
        made->SetVisible(visible);
        parent->Add(made);
        return made;
    };
    TMenuItem *rooms = item(menu.Items(), "M1");
    // It starts hidden, yet Anna may use HOT101, and the expectation below shows it visible after
    // the rights are applied.
    TMenuItem *booking = item(rooms, "HOT101", false);
    TMenuItem *separator = item(rooms, "S1");
    TMenuItem *web = item(rooms, "HOT103");
    TMenuItem *lists = item(rooms, "M1L");
    TMenuItem *cash = item(lists, "FRO201");
    TMenuItem *hidden = item(lists, "FRO202");
    TMenuItem *forbidden = item(menu.Items(), "M2");
    // Anna may not use HOT104, so M2 is left with no visible leaf and is hidden.
    item(forbidden, "HOT104");
    TMenuItem *leaf = item(menu.Items(), "HOT103", false);
    ApplyMenuRights(menu);
    EXPECT_TRUE(rooms->Visible());
    EXPECT_TRUE(booking->Visible());
    EXPECT_TRUE(separator->Visible());
    EXPECT_FALSE(web->Visible());
    EXPECT_TRUE(lists->Visible());
    EXPECT_TRUE(cash->Visible());
    // Forbidden FRO202 is hidden, while its sibling FRO201 keeps M1L visible.
    EXPECT_FALSE(hidden->Visible());
    EXPECT_FALSE(forbidden->Visible());
    // A top item without sub-items keeps what it had.
    EXPECT_FALSE(leaf->Visible());
}

TEST(StartPictures, AMissingPictureIsDrawnPlainlyInItsKindsSize)
{
    struct Case {
        const char *Name;
        QSize Size;
    };
    // Each name stands for its kind, such as main off, sub pushed, background, exit or rest, and a
    // missing picture still gets that kind's size.
    const Case cases[] = {
        {"MAIN_MENU_OFF_NEW1", {116, 42}}, {"SUB_MENU_PUSHED_ON_NEW2", {200, 23}},
        {"MAIN_BACKGROUND_NEW", {124, 50}}, {"EXIT_A", {21, 21}}, {"REST_N", {21, 21}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartPicture(QString::fromLatin1(c.Name)).size(), c.Size) << c.Name;
    // The hovered and the normal look differ.
    EXPECT_NE(StartPicture(QStringLiteral("SUB_MENU_ON_NEW")), StartPicture(QStringLiteral("SUB_MENU_OFF_NEW")));
    // A plain header picture takes exactly the size asked for.
    EXPECT_EQ(PlainHeaderPicture(30, 10).size(), QSize(30, 10));
}

TEST(StartMenuColor, IsTheDemonstrationColourInADemonstration)
{
    // With no demonstration marker text and no program path set, the normal colour is returned.
    EXPECT_EQ(StartMenuColor(), 0x284768u);
    Session().DemoMarkerText = QStringLiteral("Demó változat");
    EXPECT_EQ(StartMenuColor(), 0x0000AAu);
    // Clearing the marker and then giving a path shows that each condition alone is enough; the
    // globals are reset afterwards so later tests see the defaults.
    Session().DemoMarkerText.clear();
    SetProgramPath(QStringLiteral("/opt/demo/hotel"));
    EXPECT_EQ(StartMenuColor(), 0x0000AAu);
    SetProgramPath(QString());
}

TEST_F(StartMenuTest, BuildsTheButtonsOfTheTreeTheUserMayUse)
{
    Create();
    // The four BUTTONX entries at the end are the exit and title-bar buttons, so the list has 8
    // names.
    EXPECT_EQ(Names(Form->MainMenuList),
              QStringList({"BUTTON_M1", "BUTTON_M2", "BUTTON_HOT192", "BUTTON_M4", "BUTTONX_EXIT1", "BUTTONX_Wide",
                           "BUTTONX_Min", "BUTTONX_Aba"}));
    // HOT103 is forbidden and the separator gets no button, which leaves two leaves under M1.
    EXPECT_EQ(Names(Form->MenuList), QStringList({"SUBBUTTON_HOT101", "SUBBUTTON_M1L"}));
    EXPECT_EQ(Names(Form->SubMenuList), QStringList({"SUBSUBBUTTON_FRO201"}));
    EXPECT_TRUE(Button("BUTTON_M1")->Enabled());
    // All of M2's leaves are forbidden, so its button is built but disabled.
    EXPECT_FALSE(Button("BUTTON_M2")->Enabled());
    EXPECT_FALSE(Button("BUTTON_M4")->Enabled());
    // The pitch is 118; the second button stands 2 pixels further.
    const int first = Button("BUTTON_M1")->x();
    EXPECT_EQ(first, Form->BackgroundImage->width());
    // 120 is the 118 pitch plus the 2 pixels, and the third button at 236 is two pitches from the
    // first.
    EXPECT_EQ(Button("BUTTON_M2")->x() - first, 120);
    EXPECT_EQ(Button("BUTTON_HOT192")->x() - first, 236);
    EXPECT_EQ(Session().StartMenuRight, Button("BUTTON_M4")->x() + Button("BUTTON_M4")->width());
    // The separator takes no place: the sub-menu follows the first leaf.
    EXPECT_EQ(Button("SUBBUTTON_M1L")->y(), Button("SUBBUTTON_HOT101")->height());
    // The exit button's caption became its hint.
    EXPECT_EQ(Form->MainMenu->Items()->Items(4)->Hint(), "Kilépés");
    EXPECT_EQ(Button("BUTTONX_EXIT1")->Caption(), "");
    // The ring of the main row skips the disabled buttons.
    EXPECT_EQ(Button("BUTTON_M1")->NextItem(), Button("BUTTON_HOT192"));
    EXPECT_EQ(Button("BUTTON_HOT192")->NextItem(), Button("BUTTON_M1"));
    EXPECT_EQ(Button("BUTTON_M1")->PriorItem(), Button("BUTTON_HOT192"));
    EXPECT_EQ(Button("SUBBUTTON_HOT101")->NextItem(), Button("SUBBUTTON_M1L"));
    EXPECT_EQ(Button("SUBBUTTON_M1L")->NextItem(), Button("SUBBUTTON_HOT101"));
}

TEST_F(StartMenuTest, ARebuildAfterANewLoginKeepsTheExitHint)
{
    Create();
    // Events are processed after the rebuild so that any deferred layout runs before the checks.
    // The count stays 8, so the rebuild replaces the buttons and does not append to them.
    Form->RecreateMenu();
    QApplication::processEvents();
    EXPECT_EQ(Form->MainMenu->Items()->Items(4)->Hint(), "Kilépés");
    EXPECT_EQ(Names(Form->MainMenuList).size(), 8);
}

TEST_F(StartMenuTest, ClicksOpenAndCloseTheLevelsAndOpenWindows)
{
    Create();
    Form->show();
    Button("BUTTON_M1")->Click();
    EXPECT_TRUE(Form->MenuPanel->isVisibleTo(Form.get()));
    EXPECT_EQ(Shown(Form->MenuPanel), QStringList({"SUBBUTTON_HOT101", "SUBBUTTON_M1L"}));
    EXPECT_TRUE(Button("BUTTON_M1")->Pushed());
    // MainButtonPushed counts the pushed main buttons; here only M1 is pushed.
    EXPECT_EQ(MainButtonPushed(), 1);
    // The drop-down panel starts 2 pixels right of its main button.
    EXPECT_EQ(Form->MenuPanel->x(), Button("BUTTON_M1")->x() + 2);

    Button("SUBBUTTON_M1L")->Click();
    EXPECT_TRUE(Form->SubMenuPanel->isVisibleTo(Form.get()));
    EXPECT_EQ(Form->SubMenuPanel->x(), Form->MenuPanel->x() + Form->MenuPanel->width());
    // The sub-level stands right of the drop-down, level with the M1L row that opened it.
    EXPECT_EQ(Form->SubMenuPanel->y(), Form->MenuPanel->y() + Button("SUBBUTTON_M1L")->y());

    // Opening a window from a leaf closes every level and releases the main button.
    Button("SUBSUBBUTTON_FRO201")->Click();
    EXPECT_EQ(OpenCount("TFRO201"), 1);
    EXPECT_FALSE(Form->MenuPanel->isVisibleTo(Form.get()));
    EXPECT_EQ(MainButtonPushed(), 0);

    // A main item without sub-items opens with one click; a disabled one does nothing.
    Button("BUTTON_M2")->Click();
    EXPECT_FALSE(Form->MenuPanel->isVisibleTo(Form.get()));
    Button("BUTTON_M1")->Click();
    // A second click on the pushed main button closes its level again.
    Button("BUTTON_M1")->Click();
    EXPECT_FALSE(Form->MenuPanel->isVisibleTo(Form.get()));
    Button("BUTTONX_EXIT1")->Click();
    EXPECT_EQ(Clicked(), QStringList({"exit"}));
}

TEST_F(StartMenuTest, TheHoveredButtonOfTheOpenLevelKeepsItOpenWhileItPaints)
{
    Create();
    Form->show();
    Button("BUTTON_M1")->Click();
    // This simulates the mouse resting on the button, and each grab() below forces another paint.
    Button("BUTTON_M1")->SetState(TMenuState::msOver);
    // The mouse rests on the button: it paints again and again.
    for (int i = 0; i < 3; ++i) {
        Button("BUTTON_M1")->grab();
        EXPECT_TRUE(Form->MenuPanel->isVisibleTo(Form.get())) << "paint " << i;
        EXPECT_TRUE(Button("BUTTON_M1")->Pushed());
        QApplication::processEvents();
    }
    EXPECT_EQ(MainButtonPushed(), 1);
}

TEST_F(StartMenuTest, AWindowThatCannotOpenOpensNothing)
{
    Create();
    // Counts the dialogs shown; the failed opening shows one and leaves the button unpushed.
    tptest::DialogAnswers dialogs;
    // HOT192 names no window class of this program.
    Button("BUTTON_HOT192")->Click();
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_FALSE(Button("BUTTON_HOT192")->Pushed());
}

TEST_F(StartMenuTest, TheKeyboardWalksTheLevels)
{
    Create();
    Form->show();
    Press(Qt::Key_Down);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1");
    // Right skips the disabled M2 and M4, so from M1 it reaches HOT192, and the next Right wraps
    // back round to M1.
    Press(Qt::Key_Right);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_HOT192");
    Press(Qt::Key_Right);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1");
    Press(Qt::Key_Left);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_HOT192");
    Press(Qt::Key_Right);
    // From M1 (after the Right before it), Down opens the drop-down; the next Down hovers its
    // first leaf.
    Press(Qt::Key_Down);
    EXPECT_TRUE(Form->MenuPanel->isVisibleTo(Form.get()));
    Press(Qt::Key_Down);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1,SUBBUTTON_HOT101");
    Press(Qt::Key_Down);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1,SUBBUTTON_M1L");
    // Right on a sub-menu leaf opens the sub-level and hovers its first button.
    Press(Qt::Key_Right);
    EXPECT_TRUE(Form->SubMenuPanel->isVisibleTo(Form.get()));
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1,SUBBUTTON_M1L,SUBSUBBUTTON_FRO201");
    Press(Qt::Key_Left);
    EXPECT_FALSE(Form->SubMenuPanel->isVisibleTo(Form.get()));
    // Left has closed the sub-level, so Up moves within the drop-down from M1L back to HOT101.
    Press(Qt::Key_Up);
    EXPECT_EQ(Hovered().toStdString(), "BUTTON_M1,SUBBUTTON_HOT101");
    Press(Qt::Key_Return);
    EXPECT_EQ(OpenCount("THOT101"), 1);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Form->MenuPanel->isVisibleTo(Form.get()));
}

TEST_F(StartMenuTest, AltF4ClicksTheExitButton)
{
    Create();
    Form->show();
    Press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(Clicked(), QStringList({"exit"}));
    // With Shift added the shortcut does nothing, so the list still holds one "exit".
    Press(Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clicked(), QStringList({"exit"}));
}

TEST_F(StartMenuTest, FavouritesLoadAddRemoveAndSaveForTheirUser)
{
    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'FAU', "
                           "'<favorites><favorite name=\"HOT101\" text=\"Foglalás\" auto=\"1\"/>"
                           "<favorite name=\"FRO201\" text=\"Kassza &amp; zárás\" auto=\"0\"/></favorites>')"));
    Create(true);
    TStartFavourites &favourites = TStartFavourites::Of(*Form);
    // The &amp; in the stored XML comes back as a plain ampersand in the text.
    EXPECT_EQ(favourites.Items(), QList<TFavourite>({{"HOT101", "Foglalás", 1}, {"FRO201", "Kassza & zárás", 0}}));
    EXPECT_EQ(Form->SideLabel->Caption(), "Kedvenc funkciók (2)");
    EXPECT_EQ(Shown(Form->FavoriteSC->Content()), QStringList({"SUBBUTTON_HOT101_SIDE", "SUBBUTTON_FRO201_SIDE"}));
    // Every row shows whole, and the panel ends just below the last one.
    int rowsBottom = 0;
    for (const TGraphicMenuItem *row : Form->FavoriteSC->Content()->findChildren<TGraphicMenuItem *>()) {
        const int top = row->mapTo(Form->SideMenuP, QPoint(0, 0)).y();
        EXPECT_GE(top, Form->SideLabel->y() + Form->SideLabel->height()) << row->Name().toStdString();
        rowsBottom = std::max(rowsBottom, top + row->height());
    }
    EXPECT_EQ(Form->SideMenuP->height(), Session().SideMenuHeight);
    EXPECT_GE(Session().SideMenuHeight, rowsBottom);
    EXPECT_LE(Session().SideMenuHeight, rowsBottom + 5);

    // The first activation opens the auto-start favourite.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form.get(), &activate);
    EXPECT_EQ(OpenCount("THOT101"), 1);

    TMenuItem add;
    add.SetName(QStringLiteral("FAV_HOT192"));
    add.SetHint(QStringLiteral("Jelszó"));
    // The added item's name is FAV_ followed by the code, and its hint becomes the favourite's
    // text.
    favourites.AddFavouriteClick(&add);
    TMenuItem remove;
    remove.SetName(QStringLiteral("FRO201_SIDE1"));
    remove.SetTag(1);
    // A popup item's name starts with the code before _SIDE. Tag 1 removes that favourite (here
    // FRO201), and Tag 2 toggles auto-start, which turns it on for the newly added HOT192.
    favourites.FavouritePopupClick(&remove);
    TMenuItem toggle;
    toggle.SetName(QStringLiteral("HOT192_SIDE2"));
    toggle.SetTag(2);
    favourites.FavouritePopupClick(&toggle);
    EXPECT_EQ(favourites.Items(), QList<TFavourite>({{"HOT101", "Foglalás", 1}, {"HOT192", "Jelszó", 1}}));
    EXPECT_EQ(Form->SideLabel->Caption(), "Kedvenc funkciók (2)");
    // The side button's Tag carries the favourite's auto-start flag.
    EXPECT_EQ(Button("SUBBUTTON_HOT192_SIDE")->Tag(), 1);

    // Another user logs in; the favourites on the panel are still Anna's.
    ASSERT_TRUE(TUserLogin::CheckPsw(QStringLiteral("PETER"), QStringLiteral("plain1"), true));
    // Closing saves the favourites under IDGNUM 1, Anna's, even after Peter's login; no row is
    // written for IDGNUM 2.
    Form->close();
    EXPECT_EQ(Db.Value(QStringLiteral("select SRTEXT from HOTSER where IDGNUM = 1")),
              FavouritesToXml({{"HOT101", "Foglalás", 1}, {"HOT192", "Jelszó", 1}}));
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTSER where IDGNUM = 2")), "0");
}

TEST_F(StartMenuTest, AFavouritesPopupAndHintSayWhatTheyDo)
{
    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'FAU', "
                           "'<favorites><favorite name=\"HOT101\" text=\"Foglalás\" auto=\"1\"/></favorites>')"));
    Create(true);
    TGraphicMenuItem &button = *Button("SUBBUTTON_HOT101_SIDE");
    QStringList items;
    // items is read right after ButtonPopup returns, so this zero-delay lambda must run inside it
    // while the menu is up. It closes the menu so that ButtonPopup can return.
    QTimer::singleShot(0, [&] {
        QMenu *menu = Form->SideMenuButtonRigthPopup->PopupMenu();
        ASSERT_NE(menu, nullptr);
        for (const QAction *action : menu->actions())
            items << action->text() + (action->isChecked() ? QStringLiteral(" [x]") : QString());
        menu->close();
    });
    TStartFavourites::Of(*Form).ButtonPopup(button, QPoint(10, 10));
    EXPECT_EQ(items, QStringList({"Foglalás törlése a kedvencek közül", "Foglalás automatikus indítása [x]"}));
    // Painting is what sets the hint, so the tooltip is checked after a grab.
    button.grab();
    EXPECT_EQ(button.toolTip(), "Indításkor automatikusan megnyílik");
}

TEST_F(StartMenuTest, WithFavouritesTheHeaderAndItsTitleBarButtonsStayInsideTheWindow)
{
    Create(true);
    // Shown, so that the buttons hear of the window's width.
    Form->show();
    QApplication::processEvents();
    const int side = Session().SideMenuWidth;
    // The normal width is the scaled design width plus the side panel's width.
    EXPECT_EQ(StartFormNormalWidth(), Form->Scaled(StartFormDesignWidth) + side);
    const auto inside = [this, side](const char *name) {
        const QRect area = Form->rect();
        for (const char *button : {"BUTTONX_EXIT1", "BUTTONX_Wide", "BUTTONX_Min"})
            EXPECT_TRUE(area.contains(Button(button)->geometry())) << name << ": " << button;
        EXPECT_TRUE(area.contains(Form->BackgroundImage3->geometry())) << name;
        // The main row starts right of the logo and the panel.
        EXPECT_GE(Button("BUTTON_M1")->x(), Form->BackgroundImage->width() + side) << name;
        // The title-bar buttons stand at the header's right end.
        EXPECT_LE(Button("BUTTONX_EXIT1")->x() + Button("BUTTONX_EXIT1")->width(),
                  Form->BackgroundImage3->x() + Form->BackgroundImage3->width())
            << name;
        EXPECT_GT(Button("BUTTONX_Min")->x(), Button("BUTTON_HOT192")->x() + Button("BUTTON_HOT192")->width())
            << name;
    };
    inside("normal");
    // WideNotWide toggles the mode, and wide mode stretches the header to the screen's width.
    Form->WideNotWide(Form.get());
    ASSERT_TRUE(Form->IsWide());
    inside("wide");
    EXPECT_EQ(Form->BackgroundImage3->x() + Form->BackgroundImage3->width(), Screen().Width());
    Form->WideNotWide(Form.get());
    EXPECT_EQ(Form->width(), StartFormNormalWidth());
    inside("normal again");
}

// The favourites panel has moved the header's right cap by its width before
// any rebuild: a rebuild (after a new login) must not move the title-bar
// buttons again. Rebuilt in normal and in wide mode, each time back in the
// mode of the first build they stand where that build put them.
TEST_F(StartMenuTest, WithFavouritesRebuildsLeaveTheTitleBarButtonsWhereTheFirstBuildPutThem)
{
    Create(true);
    Form->show();
    QApplication::processEvents();
    const char *const names[] = {"BUTTONX_EXIT1", "BUTTONX_Wide", "BUTTONX_Min"};
    QList<QRect> first;
    for (const char *name : names)
        first << Button(name)->geometry();
    // Each pass rebuilds the menu, and the wide pass does so in wide mode and then switches back.
    // Every comparison is therefore made in normal mode against the positions of the first build.
    for (const bool wide : {false, false, true, false}) {
        if (wide)
            Form->WideNotWide(Form.get());
        Form->RecreateMenu();
        if (wide)
            Form->WideNotWide(Form.get());
        QApplication::processEvents();
        ASSERT_FALSE(Form->IsWide());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Button(names[i])->geometry(), first[i]) << names[i] << (wide ? " (rebuilt wide)" : "");
            EXPECT_TRUE(Form->rect().contains(Button(names[i])->geometry())) << names[i];
        }
    }
}

TEST_F(StartMenuTest, BelowAShortListTheDropDownLetsThroughWhatLiesBeneath)
{
    Create();
    Form->show();
    Button("BUTTON_M1")->Click();
    QApplication::processEvents();
    ASSERT_TRUE(Form->MenuPanel->isVisible());
    const TGraphicMenuItem *first = Button("SUBBUTTON_HOT101");
    ASSERT_TRUE(first->isVisible());
    int bottom = 0;
    for (const TGraphicMenuItem *button : Form->MenuPanel->findChildren<TGraphicMenuItem *>())
        if (button->isVisible())
            bottom = std::max(bottom, button->geometry().bottom());
    const QRegion shape = Form->mask();
    const QPoint panel = Form->MenuPanel->pos();
    // Button geometry is relative to the panel, so the panel's position is added to get a point in
    // the form's coordinates.
    EXPECT_TRUE(shape.contains(panel + first->geometry().center()));
    EXPECT_TRUE(shape.contains(panel + QPoint(5, bottom)));
    // The panel reaches far below its few buttons; that part is not the window's.
    ASSERT_GT(Form->MenuPanel->height(), bottom + 20);
    EXPECT_FALSE(shape.contains(panel + QPoint(5, bottom + 10)));
    EXPECT_FALSE(shape.contains(panel + QPoint(5, Form->MenuPanel->height() - 2)));

    // Another main item's list changes the shape with it; closed, none is left.
    Form->CloseMenus();
    QApplication::processEvents();
    // Once the menus are closed, the area of the former first leaf is no longer part of the
    // window's shape.
    EXPECT_FALSE(Form->mask().contains(panel + first->geometry().center()));
}

TEST_F(StartMenuTest, OnlyALeafNotAmongTheFavouritesOffersToBeAdded)
{
    Create(true);
    TStartFavourites &favourites = TStartFavourites::Of(*Form);
    // Only a leaf not yet among the favourites offers to be added; a sub-menu item such as M1L
    // never does.
    EXPECT_TRUE(favourites.OffersToAdd(*Button("SUBBUTTON_HOT101")));
    EXPECT_FALSE(favourites.OffersToAdd(*Button("SUBBUTTON_M1L")));
    TMenuItem add;
    add.SetName(QStringLiteral("FAV_HOT101"));
    add.SetHint(QStringLiteral("Foglalás"));
    favourites.AddFavouriteClick(&add);
    EXPECT_FALSE(favourites.OffersToAdd(*Button("SUBBUTTON_HOT101")));
    EXPECT_FALSE(favourites.OffersToAdd(*Button("SUBBUTTON_HOT101_SIDE")));
    EXPECT_TRUE(favourites.OffersToAdd(*Button("SUBSUBBUTTON_FRO201")));
    // With the side menu hidden, no button offers to be added.
    Session().SideMenuShown = false;
    EXPECT_FALSE(favourites.OffersToAdd(*Button("SUBSUBBUTTON_FRO201")));
}

TEST_F(StartMenuTest, TheWindowListNamesTheOpenWindowsWithoutAnOpenChild)
{
    Create();
    OpenAndShowWindow(QStringLiteral("HOT101"));
    OpenAndShowWindow(QStringLiteral("FRO201"));
    QList<TForm *> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<THOT101 *>(window) || qobject_cast<TFRO201 *>(window))
            windows << static_cast<TForm *>(window);
    ASSERT_EQ(windows.size(), 2);
    windows[0]->SetCaption(QStringLiteral("Első"));
    windows[1]->SetCaption(QStringLiteral("Második"));
    // The second window now has an open child, so only "Első" is listed.
    TFormFamily::Of(*windows[1]).ChildWindow = windows[0];
    TStartMenu::WindowListPopup(*Form);
    TMenuItem *items = Form->WindowList->Items();
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Items(0)->Caption(), "Első");
    // A second call rebuilds the list rather than appending to it, so it still has one entry.
    TStartMenu::WindowListPopup(*Form);
    EXPECT_EQ(Form->WindowList->Items()->Count(), 1);
}

TEST_F(StartMenuTest, ALoginInAnotherLanguageTranslatesTheMenu)
{
    // These translation rows are for language 2; the captions change only after the session
    // switches language and SelfTranslate runs.
    Db.Exec(QStringLiteral("insert into HOTTRL values ('STARTFORM', 2, 'M1', 'Rooms')"));
    Db.Exec(QStringLiteral("insert into HOTTRL values ('STARTFORM', 2, 'HOT192', 'Password')"));
    Create();
    EXPECT_EQ(Button("BUTTON_HOT192")->Caption(), "Jelszó");
    Session().LanguageCode = 2;
    Session().TranslateOn = true;
    Form->SelfTranslate();
    EXPECT_EQ(Button("BUTTON_HOT192")->Caption(), "Password");
    EXPECT_EQ(Button("BUTTON_M1")->Caption(), "Rooms");
}

TEST_F(StartMenuTest, ALoginWhileTheNightAuditRunsEndsTheProgram)
{
    // The lock lasts until an hour from now, written in the format the check reads, followed by a
    // machine name after the semicolon.
    const QString until = QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss"));
    Db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'UPD_LOCK', '%1;ZARO-GEP')").arg(until));
    tptest::MessageBoxRecorder boxes;
    // The form is built directly, because Create asserts that the application was not terminated.
    std::unique_ptr<TStartForm> form(TForm::Create<TMenuStartForm>());
    EXPECT_TRUE(Application().Terminated());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("ZARO-GEP"))) << boxes.Texts()[0].toStdString();
}

TEST_F(StartMenuTest, AFavouriteAddedOnTheShownPanelShowsWholeAndThePanelEndsBelowIt)
{
    Create(true);
    Form->show();
    QApplication::processEvents();
    // With no favourites the panel is its title alone, 28 pixels high.
    EXPECT_EQ(Form->SideMenuP->height(), 28) << "no favourites: the title alone";
    TMenuItem add;
    add.SetName(QStringLiteral("FAV_HOT101"));
    add.SetHint(QStringLiteral("Foglalás"));
    TStartFavourites::Of(*Form).AddFavouriteClick(&add);
    QApplication::processEvents();
    const TGraphicMenuItem *row = Button("SUBBUTTON_HOT101_SIDE");
    ASSERT_NE(row, nullptr);
    const int bottom = row->mapTo(Form->SideMenuP, QPoint(0, row->height())).y();
    EXPECT_GE(Form->SideMenuP->height(), bottom);
    EXPECT_LE(Form->SideMenuP->height(), bottom + 5);
}

TEST_F(StartMenuTest, ThePanelTitleSavesAndFolds)
{
    Create(true);
    TStartFavourites &favourites = TStartFavourites::Of(*Form);
    TMenuItem add;
    add.SetName(QStringLiteral("FAV_HOT101"));
    add.SetHint(QStringLiteral("Foglalás"));
    favourites.AddFavouriteClick(&add);
    // A single click on the title saves the favourites, writing Anna's row.
    QTest::mouseClick(Form->SideLabel, Qt::LeftButton);
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTSER where IDGNUM = 1")), "1");
    // A double click folds the panel to its title, and another unfolds it to the stored height.
    QTest::mouseDClick(Form->SideLabel, Qt::LeftButton);
    EXPECT_EQ(Form->SideMenuP->height(), 28);
    QTest::mouseDClick(Form->SideLabel, Qt::LeftButton);
    EXPECT_EQ(Form->SideMenuP->height(), Session().SideMenuHeight);
}

TEST_F(StartMenuTest, ErrorsOfTheMenusOwnEventsEndInAMessage)
{
    Create(true);
    Form->show();
    tptest::MessageBoxRecorder boxes;
    // The accelerator letter of an item whose own handler fails.
    Button("BUTTON_M1")->MenuItem()->OnClick = [](QObject *) {
        throw Exception(QStringLiteral("A menüpont nem futott le"));
    };
    // The favourites' table is gone: the title cannot save them.
    Db.Exec(QStringLiteral("drop table HOTSER"));
    bool loopWentOn = false;
    // Both errors are raised from the running event loop, so the form's own handlers must turn
    // them into messages. The inner timer proves that the loop went on after them.
    QTimer::singleShot(0, Form.get(), [&] {
        QTest::keyClick(Form.get(), Qt::Key_S, Qt::AltModifier);
        QTest::mouseClick(Form->SideLabel, Qt::LeftButton);
        QTimer::singleShot(0, Form.get(), [&] { loopWentOn = true; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }));
    ASSERT_EQ(boxes.Count(), 2);
    // The first message is the exception's text with a full stop added.
    EXPECT_EQ(boxes.Texts().at(0), "A menüpont nem futott le.");
    EXPECT_TRUE(boxes.Texts().at(1).contains(QLatin1String("HOTSER"))) << boxes.Texts().at(1).toStdString();
}

TEST_F(StartMenuTest, VersionChecksRunAtCreateAndFillTheVersionText)
{
    Create();
    EXPECT_TRUE(Form->Versio.startsWith(QStringLiteral("Verzió: "))) << Form->Versio.toStdString();
    // Creating the form writes one HOTVHY row for this program's suite.
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTVHY where ALREND = 'HOT'")), "1");
}

TEST_F(StartMenuTest, ScreenshotsOfTheOpenMenuAndTheFavourites)
{
    Create();
    Form->show();
    Button("BUTTON_M1")->Click();
    Button("SUBBUTTON_M1L")->Click();
    Button("SUBBUTTON_M1L")->SetState(TMenuState::msOver);
    QApplication::processEvents();
    tptest::SaveScreenshot(Form.get(), QStringLiteral("start-screen-menu.png"));
    EXPECT_TRUE(Form->SubMenuPanel->isVisible());
    // The first form is destroyed before the favourites row is added and the second form is
    // created.
    Form.reset();

    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'FAU', "
                           "'<favorites><favorite name=\"HOT101\" text=\"Foglalás\" auto=\"0\"/>"
                           "<favorite name=\"FRO201\" text=\"Kassza\" auto=\"0\"/></favorites>')"));
    Create(true);
    Form->show();
    QApplication::processEvents();
    tptest::SaveScreenshot(Form.get(), QStringLiteral("start-screen-favourites.png"));
    EXPECT_TRUE(Form->SideMenuP->isVisible());
}

} // namespace

#include "StartMenuTest.moc"
