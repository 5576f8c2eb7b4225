/*
 * Builds and drives the start screen's graphic menu. BuildMenu turns MainMenu's top items into a
 * row of picture buttons, adds exit, maximise, minimise and logo buttons to the header, and turns
 * the children into hidden buttons on the two drop-down panels that CreateMenuPanels makes;
 * without those panels only the row is built. The buttons of each level are linked through their
 * prior and next items into a ring, which the arrow keys in KeyDown walk. MenuClick, OpenMenuPanel
 * and OpenSubMenuPanel show one parent's buttons at a time and keep the pushed state in step,
 * while CloseMenus, CloseSubMenu and Deactivate hide the panels and unpush. The file also hides
 * items by window rights, picks the menu colour, fills the open-windows popup, translates the form
 * and installs the program-wide shortcuts once.
 */
#include "tallyport/framework/startscreen/StartMenu.h"

#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/PopupActionBarEx.h"
#include "tallyport/framework/startscreen/StartFavourites.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartPictures.h"
#include "tallyport/framework/startscreen/StartShortCuts.h"
#include "tallyport/framework/trace/SQLTraceForm.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QKeyEvent>
#include <cmath>
#include <memory>

namespace tp {

namespace {

// StartMenuColor picks one of the first two colours for the buttons' on and font colours;
// BuildMenu sets the off colour from the third each time it runs.
constexpr TColor DemoMenuColor = 0x0000AA;
constexpr TColor NormalMenuColor = 0x284768;
constexpr TColor OffMenuColor = 0xFFFFFF;
// Horizontal step between main-row buttons, in design pixels, scaled by the form's zoom when used.
constexpr int MainButtonPitch = 118;
// The second main button stands 2 pixels further right than the pitch says.
constexpr int SecondButtonOffset = 120;
// Both values are used unscaled: the row's top in pixels and the font size in points before
// NewMenuButton adjusts it for the zoom.
constexpr int MainButtonTop = 4;
constexpr int MenuFontPoints = 13;

// The four pictures of a button: hovered, normal, pushed and hovered, pushed.
struct TButtonPictures {
    const char *Hovered;
    const char *Normal;
    const char *PushedHovered;
    const char *Pushed;
};

// The first, last and middle buttons of the main row have their own picture sets; for the exit,
// maximise, minimise and logo buttons, both pushed pictures are the hovered one.
constexpr TButtonPictures FirstMainPictures{"MAIN_MENU_PUSHED_ON_NEW1", "MAIN_MENU_OFF_NEW1", "MAIN_MENU_PUSHED_ON_NEW1",
                                            "MAIN_MENU_PUSHED_OFF_NEW1"};
constexpr TButtonPictures LastMainPictures{"MAIN_MENU_PUSHED_ON_NEW2", "MAIN_MENU_OFF_NEW2", "MAIN_MENU_PUSHED_ON_NEW2",
                                           "MAIN_MENU_PUSHED_OFF_NEW2"};
constexpr TButtonPictures MainPictures{"MAIN_MENU_PUSHED_ON_NEW", "MAIN_MENU_OFF_NEW", "MAIN_MENU_PUSHED_ON_NEW",
                                       "MAIN_MENU_PUSHED_OFF_NEW"};
constexpr TButtonPictures ExitPictures{"EXIT_A", "EXIT_N", "EXIT_A", "EXIT_A"};
constexpr TButtonPictures MaxPictures{"MAX_A", "MAX_N", "MAX_A", "MAX_A"};
constexpr TButtonPictures MinPictures{"MIN_A", "MIN_N", "MIN_A", "MIN_A"};
constexpr TButtonPictures LogoPictures{"MAIN_BACKGROUND_ON_NEW", "MAIN_BACKGROUND_NEW", "MAIN_BACKGROUND_ON_NEW",
                                       "MAIN_BACKGROUND_ON_NEW"};

// The pictures map to the button's setters in order: the hovered one is its normal image, the
// normal one its normal-off image, and so on for the pushed pair.
void SetPictures(TGraphicMenuItem &button, const TButtonPictures &pictures)
{
    button.SetNormalImage(StartPicture(QString::fromLatin1(pictures.Hovered)));
    button.SetNormalOff(StartPicture(QString::fromLatin1(pictures.Normal)));
    button.SetPushedImage(StartPicture(QString::fromLatin1(pictures.PushedHovered)));
    button.SetPushedOff(StartPicture(QString::fromLatin1(pictures.Pushed)));
}

// True only for a direct child of MainMenu's root, i.e. an item with a main-row button.
bool IsTopItem(const TStartForm &form, const TMenuItem &item)
{
    return item.Parent() == form.MainMenu->Items();
}

// Keeps a button its distance from the form's right edge as the form's width changes.
class TRightAnchor : public QObject {
public:
    // The margin is taken once, at construction, so the control must already stand at its final
    // place relative to the form's current width. The filter is parented to the control and goes
    // away with it.
    TRightAnchor(QWidget &form, QWidget &control)
        : QObject(&control), FControl(control), FMargin(form.width() - control.x())
    {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Example: a form 1000 wide with the control at 960 gives a margin of 40; after the form
        // grows to 1200 the control moves to 1160.
        if (event->type() == QEvent::Resize)
            FControl.move(static_cast<QWidget *>(watched)->width() - FMargin, FControl.y());
        // Returns false so the resize still reaches the form itself.
        return false;
    }

private:
    QWidget &FControl;
    int FMargin;
};

// Puts the chained buttons of one level into a ring.
void CloseRing(TGraphicMenuItem *first, TGraphicMenuItem *last)
{
    // A single button is not linked to itself, so stepping past it finds no neighbour.
    if (!first || !last || first == last)
        return;
    last->SetNextItem(first);
    first->SetPriorItem(last);
}

// Appends a button to a level's chain; `first` is set only by the first call, and `last` always
// ends on the newest button.
void Chain(TGraphicMenuItem *&first, TGraphicMenuItem *&last, TGraphicMenuItem *button)
{
    if (last) {
        button->SetPriorItem(last);
        last->SetNextItem(button);
    }
    if (!first)
        first = button;
    last = button;
}

// The index says which button is made: 0 to lastIndex-1 are item buttons of the row, lastIndex is
// the exit button for the last item, -1 maximise, -2 minimise and -3 the logo that opens the about
// box.
void CreateMainButton(TStartForm &form, int index, TMenuItem &item, int lastIndex, TGraphicMenuItem *&ringFirst,
                      TGraphicMenuItem *&chainLast)
{
    const TSession &session = Session();
    // The favourites panel's width shifts the whole row right when the panel is shown.
    const int side = session.SideMenuShown ? session.SideMenuWidth : 0;
    const QImage exitPicture = StartPicture(QStringLiteral("EXIT_A"));
    const QImage header = StartPicture(QStringLiteral("MAIN_BACKGROUND_NEW"));
    // The header's right cap may have made room for the favourites already
    // (a rebuild after a new login): the panel's width counts only once.
    const int headerRight = form.BackgroundImage3->x() + form.HeaderRoomToCome();
    TGraphicMenuItem *button = nullptr;
    // The last top item becomes the exit button instead of a row button. With Scaled leaving sizes
    // unchanged, a 20-pixel-high picture and headerRight at 1000 put it at 1000-25+10 = 985.
    if (index == lastIndex) {
        button = NewMenuButton(form, &form, QStringLiteral("BUTTONX_") + item.Name(), 3, MenuFontPoints);
        button->setGeometry(headerRight - form.Scaled(exitPicture.height() + 5) + 10,
                            (header.height() - exitPicture.height()) / 2 + 1, form.Scaled(exitPicture.width()),
                            form.Scaled(exitPicture.height()));
        SetPictures(*button, ExitPictures);
        button->SetEnabled(item.Visible());
        button->SetMenuItem(&item);
        // The caption becomes the hint; a rebuild finds it there already.
        if (!item.Caption().isEmpty()) {
            item.SetHint(item.Caption());
            item.SetCaption(QString());
        }
        new TRightAnchor(form, *button);
    } else if (index < 0 && index >= -2) {
        // Maximise and minimise stand one and two picture heights left of the exit button; with
        // the numbers above, 1000-45+10 = 965 and 1000-65+10 = 945.
        const int k = index == -1 ? 2 : 3;
        button = NewMenuButton(form, &form, index == -1 ? QStringLiteral("BUTTONX_Wide") : QStringLiteral("BUTTONX_Min"), 3, MenuFontPoints);
        button->setGeometry(headerRight - form.Scaled(exitPicture.height() * k + 5) + 10,
                            static_cast<int>(std::nearbyint((header.height() - exitPicture.height()) / 2.0)) + 1,
                            form.Scaled(exitPicture.width()), form.Scaled(exitPicture.height()));
        SetPictures(*button, index == -1 ? MaxPictures : MinPictures);
        if (index == -1)
            button->OnClick = [&form](QObject *sender) { form.WideNotWide(sender); };
        else
            button->OnClick = [&form](QObject *sender) { form.MinimaClick(sender); };
        new TRightAnchor(form, *button);
    } else if (index == -3) {
        button = NewMenuButton(form, &form, QStringLiteral("BUTTONX_Aba"), 4, MenuFontPoints);
        // The logo button covers the logo picture exactly, so a click on the logo reaches
        // AbautClick.
        button->setGeometry(form.BackgroundImage->geometry());
        SetPictures(*button, LogoPictures);
        button->OnClick = [&form](QObject *sender) { form.AbautClick(sender); };
    } else {
        button = NewMenuButton(form, &form, QStringLiteral("BUTTON_") + item.Name(), 0, MenuFontPoints);
        const QImage size = StartPicture(QString::fromLatin1(FirstMainPictures.Hovered));
        // The second button uses 120 instead of 118; from the third on the step is the pitch, so
        // index 0, 1, 2, 3 stand at 0, 120, 236, 354 design pixels right of the logo.
        button->setGeometry(side + form.BackgroundImage->width() +
                                form.Scaled(index == 1 ? SecondButtonOffset : index * MainButtonPitch),
                            MainButtonTop, form.Scaled(size.width()), form.Scaled(size.height()));
        // With only two top items, index 0 is both first and last before the exit button and gets
        // the first button's pictures.
        SetPictures(*button, index == 0                ? FirstMainPictures
                             : index == lastIndex - 1 ? LastMainPictures
                                                      : MainPictures);
        // A caption of a single space leaves a disabled gap in the row.
        button->SetEnabled(item.Visible() && item.Caption() != QLatin1String(" "));
        button->SetMenuItem(&item);
        // Rewritten for every row button, so it ends as the right edge of the last one made.
        Session().StartMenuRight = button->x() + button->width();
        // Only enabled row buttons join the ring, so the arrow keys skip disabled ones.
        if (button->Enabled())
            Chain(ringFirst, chainLast, button);
    }
    button->SetItIndex(index);
    // A special button can become the ring's start only when no enabled item button came before
    // it.
    if (button->Enabled() && !ringFirst)
        ringFirst = button;
    button->show();
    button->AddTo(form.MainMenuList);
}

// The n-th shown child stands n picture heights down its panel. The buttons of one level for every
// parent share one panel and one list; they start hidden and ShowLevel picks the ones to show.
TGraphicMenuItem *CreateLevelButton(TStartForm &form, int n, TMenuItem &item, int level)
{
    QWidget *panel = level == 1 ? form.MenuPanel : form.SubMenuPanel;
    const QImage picture = StartPicture(QStringLiteral("SUB_MENU_OFF_NEW"));
    TGraphicMenuItem *button =
        NewMenuButton(form, panel, (level == 1 ? QStringLiteral("SUBBUTTON_") : QStringLiteral("SUBSUBBUTTON_")) + item.Name(),
                      level, MenuFontPoints);
    // n counts only the children that get a button, so hidden items and separators leave no gaps.
    button->setGeometry(0, form.Scaled(n * picture.height()), form.Scaled(picture.width()),
                        form.Scaled(picture.height()));
    SetLevelPictures(*button, item);
    button->SetMenuItem(&item);
    button->hide();
    button->AddTo(level == 1 ? form.MenuList : form.SubMenuList);
    return button;
}

// The buttons of the visible items under `parent` (separators left out),
// chained into a ring; the first level also builds the second under it.
void CreateLevelButtons(TStartForm &form, TMenuItem &parent, int level)
{
    TGraphicMenuItem *first = nullptr;
    TGraphicMenuItem *last = nullptr;
    int n = 0;
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem &child = *parent.Items(i);
        if (!child.Visible() || child.Caption() == QLatin1String("-"))
            continue;
        Chain(first, last, CreateLevelButton(form, n++, child, level));
        // Only two levels get buttons: the second-level call never recurses further.
        if (level == 1 && child.Count() > 0)
            CreateLevelButtons(form, child, 2);
    }
    CloseRing(first, last);
}

template <class Action>
void ForEach(const TGraphicMenuItemList &list, Action action)
{
    // Null entries of the list are skipped.
    for (int i = 0; i < list.Count(); ++i)
        if (TGraphicMenuItem *button = list.Items(i))
            action(*button);
}

void Unhover(const TGraphicMenuItemList &list)
{
    ForEach(list, [](TGraphicMenuItem &button) { button.SetState(TMenuState::msNothing); });
}

void UnpushMainButtons(TStartForm &form)
{
    // Only the form's direct children are visited: the main row and the header buttons, not the
    // panels' buttons. An unpushed button is left hovered.
    for (TGraphicMenuItem *button : form.findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly)) {
        if (!button->Pushed())
            continue;
        button->SetPushed(false);
        button->SetState(TMenuState::msOver);
        button->update();
    }
}

void UnpushSubButtons(TStartForm &form)
{
    ForEach(form.MenuList, [](TGraphicMenuItem &button) {
        // Leaves pushed a button whose window is open and any button without children, so only a
        // parent that opened the second level is unpushed.
        if (!button.Pushed() || button.HasOpenWindow() || !button.MenuItem() || button.MenuItem()->Count() == 0)
            return;
        button.SetPushed(false);
        button.SetState(TMenuState::msOver);
        button.update();
    });
}

// Shows the buttons of a level that stand for the children of `item`.
void ShowLevel(const TGraphicMenuItemList &list, const TMenuItem *item)
{
    ForEach(list, [item](TGraphicMenuItem &button) {
        // A button is shown only when its item is a child of `item`; a null item shows no button
        // that has a parent.
        button.setVisible(button.MenuItem() && button.MenuItem()->Parent() == item);
    });
}

TGraphicMenuItem *FirstVisibleOn(QWidget *panel)
{
    if (!panel)
        return nullptr;
    // Buttons are searched in the panel's child order; null when the panel is missing or none is
    // shown.
    for (TGraphicMenuItem *button : panel->findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly))
        if (!button->isHidden())
            return button;
    return nullptr;
}

void Hover(TGraphicMenuItem *button)
{
    if (button)
        button->SetState(TMenuState::msOver);
}

bool SubMenuLeftOfMenu(const TStartForm &form)
{
    // False when either panel is missing; the arrow keys use it to tell which way leads into the
    // second level.
    return form.SubMenuPanel && form.MenuPanel && form.SubMenuPanel->x() < form.MenuPanel->x();
}

} // namespace

// Depth first: a leaf is visible only when CheckWindowRight allows its name, and a parent only
// when some descendant leaf is visible. The recursive call stands first in the `||` so it always
// runs and every subtree is set.
bool SetItemsByRights(TMenuItem &item)
{
    bool any = false;
    for (int i = 0; i < item.Count(); ++i) {
        TMenuItem &child = *item.Items(i);
        if (child.Count() == 0) {
            child.SetVisible(CheckWindowRight(child.Name()));
            any = any || child.Visible();
        } else {
            any = SetItemsByRights(child) || any;
        }
    }
    item.SetVisible(any);
    return any;
}

// Top items without children are left as they are; they keep whatever visibility they had.
void ApplyMenuRights(TMainMenu &menu)
{
    TMenuItem *root = menu.Items();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Count() > 0)
            SetItemsByRights(*root->Items(i));
}

TColor StartMenuColor()
{
    const QString demo = QStringLiteral("DEMO");
    const QString marker = Session().DemoMarkerText.toUpper();
    // The demo colour is chosen when the program path, the first argument or the session's marker
    // text contains DEMO in any case, or the marker contains the accented spelling.
    const bool isDemo = ProgramPath().toUpper().contains(demo) || ParamStr(1).toUpper().contains(demo) ||
                        marker.contains(demo) || marker.contains(QStringLiteral("DEMÓ"));
    return isDemo ? DemoMenuColor : NormalMenuColor;
}

TGraphicMenuItem *NewMenuButton(TStartForm &form, QWidget *parent, const QString &name, int btnType, int points)
{
    auto *button = new TGraphicMenuItem(&form, parent);
    button->SetName(name);
    button->SetBtnType(btnType);
    button->SetOnColor(form.MenuColor);
    button->SetOffColor(form.OffMenuColor);
    button->SetFontColor(form.MenuColor);
    QFont font(QStringLiteral("Tahoma"));
    // Example: 13 points at zoom 120 on a 96 dots-per-inch screen gives 13*120/96 = 16.25, about
    // 16 points; the result is never below 1.
    font.setPointSize(std::max(1, MulDiv(points, form.Nagyitas(), Screen().PixelsPerInch())));
    font.setBold(false);
    button->SetFont(font);
    return button;
}

void SetLevelPictures(TGraphicMenuItem &button, const TMenuItem &item)
{
    static constexpr TButtonPictures leaf{"SUB_MENU_ON_NEW", "SUB_MENU_OFF_NEW", "SUB_MENU_PUSHED_ON_NEW",
                                          "SUB_MENU_PUSHED_OFF_NEW"};
    static constexpr TButtonPictures parent{"SUB_MENU_ON_NEW2", "SUB_MENU_OFF_NEW2", "SUB_MENU_PUSHED_ON_NEW2",
                                            "SUB_MENU_PUSHED_OFF_NEW2"};
    // Items with children get the second picture set, so the button shows it opens a further
    // level.
    SetPictures(button, item.Count() > 0 ? parent : leaf);
}

void OpenAndShowWindow(const QString &name)
{
    // Nothing is shown when OpenForm returns null.
    if (TForm *window = OpenForm(name))
        ShowMe(*window);
}

void TStartMenu::CreateMenuPanels(TStartForm &form)
{
    const QImage sub = StartPicture(QStringLiteral("SUB_MENU_OFF_NEW"));
    const QImage header = StartPicture(QStringLiteral("MAIN_BACKGROUND_NEW"));
    const auto panel = [&form, &sub](const char *name) {
        auto *made = MakeControl<TPanel>(&form, &form, name);
        made->setFrameShape(QFrame::NoFrame);
        made->SetCaption(QString());
        made->setAutoFillBackground(false);
        // Both panels are the width of one level button and 550 design pixels high, and stay
        // hidden until a level opens.
        made->resize(form.Scaled(sub.width()), form.Scaled(550));
        made->hide();
        return made;
    };
    form.MenuPanel = panel("MainMenuPanel");
    // The first-level panel starts just under the header; OpenMenuPanel later moves it under the
    // pushed button.
    form.MenuPanel->move(form.Scaled(10), form.Scaled(header.height() - 3));
    const auto label = [&form](const char *name, int top, int left, TColor color) {
        TLabel *made = MakeLabel(&form, form.MenuPanel, name, QString());
        made->setGeometry(form.Scaled(left), form.Scaled(top), form.Scaled(form.MenuPanel->width()), form.Scaled(80));
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(20);
        SetFontAntialiased(font);
        made->setFont(font);
        made->SetFontColor(color);
        made->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return made;
    };
    // The two labels lie one pixel apart in both directions with different colours, so the second
    // is drawn slightly offset over the first.
    form.L1 = label("L1", 40, 2, 0xD6ECF2);
    form.L2 = label("L2", 39, 1, 0x465A8C);
    form.SubMenuPanel = panel("SubMainMenuPanel");
    // This position holds only until OpenSubMenuPanel places the panel beside the first level.
    form.SubMenuPanel->move(form.Scaled(204), form.Scaled(40));
}

void TStartMenu::BuildMenu(TStartForm &form)
{
    form.MenuColor = StartMenuColor();
    form.OffMenuColor = OffMenuColor;
    // The lists are emptied so that a rebuild after a new login does not keep the previous user's
    // buttons in them.
    form.MainMenuList.Clear();
    form.MenuList.Clear();
    form.SubMenuList.Clear();
    TMenuItem *root = form.MainMenu->Items();
    const int lastIndex = root->Count() - 1;
    TGraphicMenuItem *ringFirst = nullptr;
    TGraphicMenuItem *chainLast = nullptr;
    for (int i = 0; i <= lastIndex; ++i) {
        TMenuItem &item = *root->Items(i);
        CreateMainButton(form, i, item, lastIndex, ringFirst, chainLast);
        // The special buttons are made only after the exit button, because their places are taken
        // from the same cap position.
        if (i == lastIndex)
            for (int special : {-1, -2, -3})
                CreateMainButton(form, special, item, lastIndex, ringFirst, chainLast);
        // Level buttons are made only once CreateMenuPanels has run; without it the row has no
        // drop-downs.
        if (item.Count() > 0 && form.MenuPanel)
            CreateLevelButtons(form, item, 1);
    }
    CloseRing(ringFirst, chainLast);
}

void TStartMenu::OpenMenuPanel(TStartForm &form, TGraphicMenuItem &button)
{
    // The second level of the previous parent closes first, so only one parent's children are ever
    // shown.
    CloseSubMenu(form);
    ShowLevel(form.MenuList, button.MenuItem());
    UnpushMainButtons(form);
    button.SetPushed(true);
    button.update();
    // The first row button's panel sits 2 pixels further right than the button's left edge.
    form.MenuPanel->move(button.x() + (button.ItIndex() == 0 ? 2 : 0), form.MenuPanel->y());
    form.MenuPanel->show();
    // Raised so the panel lies above the header's other controls.
    form.MenuPanel->raise();
}

void TStartMenu::OpenSubMenuPanel(TStartForm &form, TGraphicMenuItem &button)
{
    ShowLevel(form.SubMenuList, button.MenuItem());
    UnpushSubButtons(form);
    button.SetPushed(true);
    button.update();
    TPanel &menu = *form.MenuPanel;
    TPanel &sub = *form.SubMenuPanel;
    // The second level goes right of the first unless it would pass the form's or screen's width.
    // Example: first level at 300, both 200 wide, form 600 wide: 500+200 = 700 > 600, so it goes
    // to 300-200 = 100.
    int left = menu.x() + menu.width();
    if (left + sub.width() > form.width() || left + sub.width() > Screen().Width())
        left = menu.x() - menu.width();
    // The button's top is in the panel's coordinates, so the panel's own top is added to line the
    // second level up with it.
    sub.move(left, button.y() + menu.y());
    sub.show();
    sub.raise();
}

void TStartMenu::CloseMenus(TStartForm &form)
{
    if (!form.MenuPanel)
        return;
    // The second level closes first so its parent buttons are unpushed before the row.
    CloseSubMenu(form);
    UnpushMainButtons(form);
    form.MenuPanel->hide();
}

void TStartMenu::CloseSubMenu(TStartForm &form)
{
    if (!form.SubMenuPanel)
        return;
    UnpushSubButtons(form);
    form.SubMenuPanel->hide();
}

void TStartMenu::Deactivate(TStartForm &form, QObject *)
{
    // A button whose window is open stays pushed.
    ForEach(form.MenuList, [](TGraphicMenuItem &button) { button.Unpush(); });
    ForEach(form.MainMenuList, [](TGraphicMenuItem &button) {
        // Only pushed main-row buttons are touched; header buttons have other types.
        if (button.BtnType() != 0 || !button.Pushed())
            return;
        button.SetPushed(false);
        // Queued, not at once: a main-row button's own paint deactivates the
        // form when it is hovered with a level open, and a widget may not
        // be painted again inside its paint.
        button.update();
    });
    // CloseMenus closes the second level before the first.
    CloseMenus(form);
}

void TStartMenu::MenuClick(TStartForm &form, TGraphicMenuItem &button)
{
    TMenuItem *item = button.MenuItem();
    if (!item || !button.Enabled())
        return;
    QString name = item->Name();
    // Everything from the first "_SIDE" onward is cut, so an item named FOO_SIDE2 opens the window
    // FOO.
    const qsizetype side = name.indexOf(QLatin1String("_SIDE"));
    if (side >= 0)
        name.truncate(side);
    // An item's own click handler takes precedence over opening levels or windows.
    if (item->OnClick) {
        item->OnClick(item);
        return;
    }
    const bool top = IsTopItem(form, *item);
    if (item->Count() > 0) {
        if (!top) {
            OpenSubMenuPanel(form, button);
        } else {
            form.raise();
            form.activateWindow();
            // A second click on the pushed button of an open level closes it; any other click
            // opens that button's level.
            if (form.MenuPanel->isVisible() && button.Pushed()) {
                CloseSubMenu(form);
                CloseMenus(form);
                button.SetPushed(false);
                button.update();
            } else {
                OpenMenuPanel(form, button);
            }
        }
    } else if (!HoverOpening()) {
        if (top) {
            OpenAndShowWindow(name.toUpper());
            button.SetPushed(false);
            button.update();
        } else {
            // A deeper leaf first closes every level, then opens its window.
            form.FormDeactivate(&form);
            OpenAndShowWindow(name.toUpper());
        }
    } else if (top && form.SubMenuPanel && form.SubMenuPanel->isVisible()) {
        CloseMenus(form);
    }
    // Not reached on the early returns above: a disabled button or an item handler leaves the flag
    // as it was.
    form.JustNowActived = false;
}

TGraphicMenuItem *TStartMenu::FindActiveMenuButton(TStartForm &form, bool &found)
{
    // `found` stays true only when a hovered button is returned; otherwise the result is a
    // starting point for the arrow keys, or null.
    found = true;
    const auto hovered = [](const TGraphicMenuItemList &list) -> TGraphicMenuItem * {
        for (int i = 0; i < list.Count(); ++i)
            if (TGraphicMenuItem *button = list.Items(i); button && button->State() == TMenuState::msOver)
                return button;
        return nullptr;
    };
    // Precedence: a hovered button of the second level, then of the first, then the first shown
    // button of an open first level.
    if (form.SubMenuPanel && form.SubMenuPanel->isVisible())
        if (TGraphicMenuItem *button = hovered(form.SubMenuList))
            return button;
    if (form.MenuPanel && form.MenuPanel->isVisible()) {
        if (TGraphicMenuItem *button = hovered(form.MenuList))
            return button;
        found = false;
        return FirstVisibleOn(form.MenuPanel);
    }
    TGraphicMenuItem *fallback = nullptr;
    // With no level open, a hovered enabled row or header button is returned, else the first
    // enabled shown one.
    for (TGraphicMenuItem *button : form.findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly)) {
        if (!button->Enabled() || button->isHidden())
            continue;
        if (button->State() == TMenuState::msOver)
            return button;
        if (!fallback)
            fallback = button;
    }
    found = false;
    return fallback;
}

bool TStartMenu::KeyDown(TStartForm &form, QKeyEvent &event)
{
    const Qt::KeyboardModifiers shift =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    // Every branch returns false, so the key is never reported as taken here.
    if (key == Qt::Key_M && shift == (Qt::ControlModifier | Qt::ShiftModifier)) {
        form.MinimaClick(&form);
        return false;
    }
    if (key == Qt::Key_F4 && shift == Qt::AltModifier) {
        // Row buttons have indexes below the last one and header buttons negative ones, so only
        // the exit button matches.
        const int exitIndex = form.MainMenu->Items()->Count() - 1;
        for (TGraphicMenuItem *button : form.findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly))
            if (button->Enabled() && button->ItIndex() == exitIndex) {
                button->Click();
                break;
            }
        return false;
    }
    bool found = false;
    TGraphicMenuItem *current = FindActiveMenuButton(form, found);
    const bool subVisible = form.SubMenuPanel && form.SubMenuPanel->isVisible();
    const bool hasChildren = current && current->MenuItem() && current->MenuItem()->Count() > 0;
    const bool mainRow = current && current->BtnType() == 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (found && current)
            current->Click();
        break;
    case Qt::Key_Escape:
        if (subVisible) {
            Unhover(form.SubMenuList);
            CloseSubMenu(form);
        } else {
            Unhover(form.MenuList);
            CloseMenus(form);
        }
        break;
    case Qt::Key_Down:
        // When nothing is hovered yet, the first arrow only hovers the starting button.
        if (!found)
            Hover(current);
        else if (mainRow) {
            Unhover(form.MenuList);
            if (hasChildren)
                OpenMenuPanel(form, *current);
        } else
            current->StepNext();
        break;
    case Qt::Key_Up:
        if (!found)
            Hover(current);
        else
            current->StepPrior();
        break;
    case Qt::Key_Left:
        if (!found)
            Hover(current);
        else if (mainRow)
            current->StepPrior();
        else {
            Unhover(form.SubMenuList);
            if (subVisible) {
                // Left from a first-level button goes into the second level when it opened on the
                // left side, else closes it.
                if (SubMenuLeftOfMenu(form))
                    Hover(FirstVisibleOn(form.SubMenuPanel));
                else
                    CloseSubMenu(form);
            }
        }
        break;
    case Qt::Key_Right:
        if (!found)
            Hover(current);
        else if (mainRow)
            current->StepNext();
        else if (hasChildren) {
            if (!subVisible)
                OpenSubMenuPanel(form, *current);
            Hover(FirstVisibleOn(form.SubMenuPanel));
        } else if (subVisible && SubMenuLeftOfMenu(form)) {
            Unhover(form.SubMenuList);
            CloseSubMenu(form);
        } else
            Hover(FirstVisibleOn(form.SubMenuPanel));
        break;
    default:
        break;
    }
    return false;
}

void TStartMenu::ShowWindowList(TStartForm &form, const QPoint &at)
{
    // The popup is made on first use; its OnPopup handler refills the list each time it opens.
    if (!form.WindowList) {
        form.WindowList = new TPopupActionBarEx(&form);
        form.WindowList->OnPopup = [&form](QObject *) { WindowListPopup(form); };
    }
    form.WindowList->Popup(at.x(), at.y());
}

void TStartMenu::WindowListPopup(TStartForm &form)
{
    if (!form.WindowList)
        form.WindowList = new TPopupActionBarEx(&form);
    TMenuItem *items = form.WindowList->Items();
    items->Clear();
    const TOpenWindowList *windows = OpenWindows().get();
    // A null list adds no items.
    for (int i = 0; windows && i < windows->Count(); ++i) {
        QWidget *window = windows->Windows(i);
        auto *opened = qobject_cast<TForm *>(window);
        // Windows that belong to another form's family as child windows are left out, and so are
        // null entries.
        if (!window || (opened && TFormFamily::Of(*opened).ChildWindow))
            continue;
        auto *item = new TMenuItem(form.WindowList);
        item->SetCaption(window->windowTitle());
        // The native window id of the window is kept in the item's tag.
        item->SetTag(static_cast<qint64>(window->winId()));
        // The click holds a guarded pointer, so a window closed since the popup opened is ignored.
        item->OnClick = [target = QPointer<QWidget>(window)](QObject *) {
            if (!target)
                return;
            target->show();
            target->raise();
            target->activateWindow();
        };
        items->Add(item);
    }
}

void TStartMenu::SelfTranslate(TStartForm &form)
{
    TStringList lines;
    lines.SetText(GetFormTranslations(form.Name().toUpper(), true));
    std::unique_ptr<TQLTranslate> temporary;
    TQLTranslate *translator = nullptr;
    // A translator already among the form's components is used; its class name is compared without
    // regard to case.
    for (QObject *component : ComponentModel::Components(&form))
        if (QString::fromLatin1(component->metaObject()->className()).compare(QLatin1String("tp::TQLTranslate"), Qt::CaseInsensitive) == 0) {
            translator = static_cast<TQLTranslate *>(component);
            break;
        }
    if (!translator) {
        // Otherwise a temporary translator does the work and is freed when the method returns.
        temporary = std::make_unique<TQLTranslate>();
        translator = temporary.get();
    }
    translator->SetList(lines);
    translator->GetLabel(&form);
    // Every button is repainted so the new captions show at once.
    for (TGraphicMenuItemList *list : {&form.MainMenuList, &form.MenuList, &form.SubMenuList})
        ForEach(*list, [](TGraphicMenuItem &button) { button.update(); });
    form.update();
}

void TStartMenu::InstallShortCuts(TStartForm &form)
{
    // Returns when the form already has its shortcuts object, so a rebuild of the menu does not
    // install a second set.
    if (form.findChild<TStartShortCuts *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The object is a child of the form, so the form reference captured in the handlers below
    // lives at least as long as they do.
    auto *shortCuts = new TStartShortCuts(&form);
    shortCuts->OnSqlTrace = [] {
        // The SQL trace opens only when Hot() returns a connection.
        if (Hot())
            ShowSqlTrace(Hot()->NativeDB);
    };
    shortCuts->OnMinimize = [&form] { form.MinimaClick(&form); };
    shortCuts->OnReLogin = [] { ReLogin(); };
    shortCuts->OnDoShortCut = [&form](const QString &name, bool &handled) { form.DoShortCut(name, handled); };
    shortCuts->OnOpenWindow = OpenAndShowWindow;
}

} // namespace tp
