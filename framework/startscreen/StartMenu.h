#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QPoint>
#include <QString>

class QKeyEvent;
class QObject;
class QWidget;

namespace tp {

class TGraphicMenuItem;
class TMainMenu;
class TMenuItem;
class TStartForm;

// The start screen's graphic menu: the menu tree of its MainMenu shown as
// picture buttons, a main row beside the logo with the title-bar buttons, a
// first-level panel under a main button and a second-level panel beside it.
// Leaf items open the framework window of their name.

// Shows a menu item's leaves by the user's window rights and the item when
// any of its leaves shows; the answer is whether it shows.
bool SetItemsByRights(TMenuItem &item);
// SetItemsByRights for every top item with sub-items; a top item without
// any keeps its visibility.
void ApplyMenuRights(TMainMenu &menu);

// The buttons' text colour: $0000AA in a demonstration installation (the
// program's path, its first argument or the demonstration marker text says
// "DEMO"), else $284768.
TColor StartMenuColor();

// A button of the start form's menus (owned by the form, on `parent`) in
// the menu's colours, with a Tahoma font of `points` at the form's zoom.
TGraphicMenuItem *NewMenuButton(TStartForm &form, QWidget *parent, const QString &name, int btnType, int points);
// The four pictures of a level's button; an item with sub-items has its own.
void SetLevelPictures(TGraphicMenuItem &button, const TMenuItem &item);

// Opens a framework window by its name and shows it; nothing when it cannot
// be opened.
void OpenAndShowWindow(const QString &name);

// The menu's work on a start form.
class TStartMenu {
public:
    TStartMenu() = delete;

    static void CreateMenuPanels(TStartForm &form);
    static void BuildMenu(TStartForm &form);
    static void OpenMenuPanel(TStartForm &form, TGraphicMenuItem &button);
    static void OpenSubMenuPanel(TStartForm &form, TGraphicMenuItem &button);
    static void CloseMenus(TStartForm &form);
    static void CloseSubMenu(TStartForm &form);
    static void Deactivate(TStartForm &form, QObject *sender);
    static void MenuClick(TStartForm &form, TGraphicMenuItem &button);
    // The button the keyboard works on; `found` False when it is only the
    // fallback of its level.
    static TGraphicMenuItem *FindActiveMenuButton(TStartForm &form, bool &found);
    // The start screen's keys; never takes a key from the form.
    static bool KeyDown(TStartForm &form, QKeyEvent &event);
    // The right press on a main-row button: the list of open windows.
    static void ShowWindowList(TStartForm &form, const QPoint &at);
    // Fills the window list: one item per open window without an open child.
    static void WindowListPopup(TStartForm &form);
    static void SelfTranslate(TStartForm &form);
    // The program-wide shortcuts, watching while the form lives.
    static void InstallShortCuts(TStartForm &form);
};

} // namespace tp
