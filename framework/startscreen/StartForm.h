#pragma once

#include "tallyport/framework/startscreen/GraphicMenuItemList.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QKeyEvent;
class QTimer;

namespace tp {

class TGraphicMenuItem;
class TImage;
class TLabel;
class TMainMenu;
class TPanel;
class TPopupActionBarEx;
class TScrollBox;
class TStartForm;
class TStringList;

// The start screen's graphic menu, favourites, version checks and about box
// are set in here by the parts of the framework that build them. Each entry
// may be empty: that step is then left out.
struct TStartFormServices {
    // Translates the form, its menus and the buttons' captions.
    std::function<void(TStartForm &form)> SelfTranslate;
    // The version checks at create; false ends the program.
    std::function<bool(TStartForm &form)> CheckVersions;
    // The drop-down panels of the menu, made once at create.
    std::function<void(TStartForm &form)> CreateMenuPanels;
    // Hides the items of MainMenu that the user may not open.
    std::function<void(TStartForm &form)> ApplyMenuRights;
    // Builds the buttons of the graphic menu from MainMenu.
    std::function<void(TStartForm &form)> BuildMenu;
    std::function<void(TStartForm &form)> CloseMenus;
    std::function<void(TStartForm &form)> CloseSubMenu;
    // The form lost the focus (also asked by the menu buttons): every level closes.
    std::function<void(TStartForm &form, QObject *sender)> Deactivate;
    // The click of a menu button that stands for a menu item.
    std::function<void(TStartForm &form, TGraphicMenuItem &button)> MenuClick;
    // A right press on a menu button, at a point of the screen.
    std::function<void(TStartForm &form, TGraphicMenuItem &button, const QPoint &at)> ButtonPopup;
    // The start screen's own keys; true when the key was taken.
    std::function<bool(TStartForm &form, QKeyEvent &event)> KeyDown;
    // The program-wide shortcuts, installed once the menu is built.
    std::function<void(TStartForm &form)> InstallShortCuts;
    std::function<void(TStartForm &form)> LoadFavourites;
    std::function<void(TStartForm &form)> SaveFavourites;
    std::function<void(TStartForm &form)> RunAutoStartFavourites;
    std::function<void(TStartForm &form)> StoreWorkstationKey;
    // Shows the about box modally under the logo; AboutOff closes it from outside.
    std::function<void(TStartForm &form)> AboutOn;
    std::function<void(TStartForm &form)> AboutOff;
};
TStartFormServices &StartFormServices();

// The width the start screen takes in normal mode: its design width scaled by
// its zoom, set when it is created.
int &StartFormNormalWidth();
// How many main-row buttons are pushed (0 or 1): a first level is open.
int &MainButtonPushed();
// Set while a level opens because the mouse rests on its button.
bool &HoverOpening();

// The start screen of a suite program: a borderless strip across the top of
// the screen with the logo, the graphic menu built from MainMenu, title-bar
// buttons, drop-down panels and an optional favourites panel. Only the
// header's pictures and the panels that are shown are drawn: the rest of the
// window lets through what lies beneath. A program derives its start form,
// fills MainMenu and logs the user in in CanStart; the base class alone ends
// the program. Its zoom Nagyitas (dots per inch, 96 = 100 %) scales every
// design size. Create through TForm::Create (or Application().CreateForm).
class TStartForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(int Nagyitas READ Nagyitas)
    // Set before the controls below are made: the form's event handlers read
    // them while it makes them.
    bool FAboutShowing = false;
    bool FShapeScheduled = false;
    int FImage2RightMargin = 0;
    int FImage3RightMargin = 0;
    bool FHeaderRoomMade = false;

public:
    explicit TStartForm(QWidget *parent = nullptr);
    ~TStartForm() override;

    TImage *BackgroundImage2;
    TImage *BackgroundImage;
    TImage *BackgroundImage3;
    TImage *BackgroundImage4;
    TPanel *SideMenuP;
    TLabel *SideLabel;
    TLabel *Label2;
    TScrollBox *FavoriteSC;
    TScrollBox *ScrollBox2;
    TMainMenu *MainMenu;
    TMainMenu *SideMenu;
    QTimer *MenuWatchingTimer;

    // "VNC" when the program was started with the argument VNC.
    QString FVNC;
    // The drop-down panels and their labels; made by the graphic menu.
    TPanel *MenuPanel = nullptr;
    TPanel *SubMenuPanel = nullptr;
    TLabel *L1 = nullptr;
    TLabel *L2 = nullptr;
    // The main-row, first-level and second-level menu buttons.
    TGraphicMenuItemList MainMenuList;
    TGraphicMenuItemList MenuList;
    TGraphicMenuItemList SubMenuList;
    // The right-click popups, made on first use.
    TPopupActionBarEx *WindowList = nullptr;
    TPopupActionBarEx *MenuButtonRigthPopup = nullptr;
    TPopupActionBarEx *SideMenuButtonRigthPopup = nullptr;
    // A descendant's list; freed with the form.
    std::unique_ptr<TStringList> ClassList;
    bool First = true;
    bool JustNowActived = false;
    TColor MenuColor = 0x284768;
    TColor OffMenuColor = 0xFFFFFF;
    bool IsAbaut = false;
    // The button whose hover the menu timer completes; it may go away meanwhile.
    QPointer<TGraphicMenuItem> SendObj;
    // The version text of the about box.
    QString Versio;

    int Nagyitas() const { return GetNagyitas(); }
    // A design size in pixels at the start screen's zoom (rounded).
    int Scaled(int designPixels) const;

    // The descendant's start-up step: logs the user in; False ends the program.
    virtual bool CanStart() { return false; }
    virtual void BeforeFormDestroy() {}
    // Hides the menu items the user may not open.
    virtual void SetMenuRights();
    // A new version of the system was registered.
    virtual void NewVersionRegistered(const QString &systemCode);
    // A user shortcut to a window; set handled to take it.
    virtual void DoShortCut(const QString &windowName, bool &handled);
    // The screen's dots per inch in the base.
    virtual int GetNagyitas() const;

    // The program's arguments (without its name): the first "VNC" (any
    // case) switches the logo and the menu panels' pictures off.
    void ApplyVncArgument(const QStringList &arguments);
    // After a new login: the menu built anew for the new user.
    Q_INVOKABLE void RecreateMenu();
    void SelfTranslate();
    void CloseMenus();
    void CloseSubMenu();
    void FormDeactivate(QObject *Sender);
    // The click handler of every menu button that stands for a menu item.
    void MenuClick(QObject *Sender);

    // Wide mode: the header reaches the screen's right edge; normal mode:
    // the normal width. The click handler of the maximise button.
    void WideNotWide(QObject *Sender);
    // Minimises the program, every shown window of it together; the click
    // handler of the minimise button, and Ctrl+Shift+M.
    void MinimaClick(QObject *Sender);
    void AbautOn();
    void AbautOff();
    void AbautClick(QObject *Sender);
    // The width of wide mode.
    int WideWidth() const;
    bool IsWide() const;

    // Where the window stood and whether it was wide, from this workstation's
    // settings; stored again when the window closes.
    void LoadPosition();
    void SavePosition();
    // The application title gets the first 10 characters of the system
    // setting APPLICATION_TITLE in front.
    void SetApplicationTitle();
    // The favourites panel makes room in the header: its right cap moves
    // right by the panel's width and the middle reaches to it; both keep
    // their new distance from the right edge as the window's width changes.
    void MakeHeaderRoomForSideMenu();
    // How far the header's right cap has yet to move right for the
    // favourites panel: the panel's width while it is used and has not made
    // room, else 0. The title-bar buttons are placed against the cap as it
    // stands once the room is made, in every build of the menu.
    int HeaderRoomToCome() const;

    // The handlers of a descendant's link labels: hovering a web link
    // colours it; a click opens the maker's web site or a new mail to the
    // maker's address (nothing when that address is empty).
    void MainLabel1MouseEnter(TLabel *Sender);
    void MainLabel1MouseLeave(TLabel *Sender);
    void MainLabel1Click(TLabel *Sender);
    void MainLabel8Click(TLabel *Sender);
    // Gives a descendant's label the handlers of a web link (or of a mail
    // link): its clicks and hovers reach them.
    void SetWebLinkLabel(TLabel *label);
    void SetMailLinkLabel(TLabel *label);

    // The menu timer completes the hover of SendObj.
    void MenuWatchingTimerTimer();

protected:
    void FormCreate() override;
    virtual void FormActivate();

    bool event(QEvent *event) override;
    bool PreviewKeyPress(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    void SetFormWidth(int width);
    void LayOutHeader();
    // Only the controls that show are part of the window's shape, so the
    // rest lets through what lies beneath, to the eye and to the mouse.
    void UpdateShape();
    void ScheduleShape();
    void StartDrag(QObject *source, QMouseEvent *event);
};

} // namespace tp
