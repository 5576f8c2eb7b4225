/*
 * Builds and runs the borderless start window. The constructor makes the header pictures, the
 * favourites panel and the menus. FormCreate lays them out at the screen's pixels per inch, checks
 * the start conditions and calls the StartFormServices hooks, which hold the menu, rights,
 * translation and favourites logic. LayOutHeader keeps the header pictures' right margins on every
 * width change, the window switches between a normal and a screen-wide width, and its position is
 * kept in workstation settings. The window's mask is rebuilt from what its controls draw whenever
 * a child shows, hides, moves or resizes. Function-local statics hold state shared across the
 * start screen's code.
 */
#include "tallyport/framework/startscreen/StartForm.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/PopupActionBarEx.h"
#include "tallyport/framework/startscreen/StartPictures.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/ScrollBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <optional>

namespace tp {

namespace {

// These are the pixels per inch the design sizes assume; Scaled maps them to the screen's.
constexpr int DesignZoom = 96;
constexpr int DesignClientWidth = 1178;
constexpr int DesignClientHeight = 730;
constexpr int DesignHeaderHeight = 50;
constexpr TColor SideMenuColor = 0x3C3C3C;
constexpr TColor LinkHoverColor = 0xFF6600;
constexpr TColor LinkColor = 0x0000FF;

// A stored position: an integer, or nothing.
std::optional<int> StoredInteger(const QString &syskod)
{
    // Gives nothing without the data module, for a missing value, or for a text that is no integer
    // after trimming. " 40 " gives 40.
    if (!Hot_M())
        return std::nullopt;
    QString value;
    bool found = false;
    Hot_M()->GetWorkstationValue(QStringLiteral("P"), syskod, value, found);
    int number = 0;
    if (!found || !TryStrToInt(Trim(value), number))
        return std::nullopt;
    return number;
}

// The part of a shown control, in its parent's coordinates, that the window
// is made of: a panel in the window's own colour (no background and no frame
// of its own) only where its controls are, as the window's colour is
// see-through; a label only when it has a text; any other control whole.
QRegion DrawnPart(const QWidget &control)
{
    if (const auto *label = qobject_cast<const TLabel *>(&control))
        return label->Caption().isEmpty() ? QRegion() : QRegion(control.geometry());
    const auto *panel = qobject_cast<const TPanel *>(&control);
    // A panel that paints a background or a frame counts whole.
    if (!panel || panel->autoFillBackground() || panel->frameShape() != QFrame::NoFrame)
        return control.geometry();
    QRegion drawn;
    for (const QWidget *child : control.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            drawn += DrawnPart(*child);
    // The children's regions are in the panel's coordinates. A child at 5, 5 in a panel at 10, 20
    // lands at 15, 25, and the result is clipped to the panel.
    return drawn.translated(control.pos()) & QRegion(control.geometry());
}

// Passes a link label's hovers and clicks to the start form's link handlers.
class TLinkLabelEvents : public QObject {
public:
    // Parented to the label, the filter is deleted with it.
    TLinkLabelEvents(TStartForm &form, TLabel &label, bool web) : QObject(&label), FForm(form), FLabel(label), FWeb(web)
    {
        label.setCursor(Qt::PointingHandCursor);
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only web links change colour on hover. A left release opens the web address or the mail
        // address.
        if (FWeb && event->type() == QEvent::Enter)
            FForm.MainLabel1MouseEnter(&FLabel);
        else if (FWeb && event->type() == QEvent::Leave)
            FForm.MainLabel1MouseLeave(&FLabel);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FWeb ? FForm.MainLabel1Click(&FLabel) : FForm.MainLabel8Click(&FLabel);
        // The label still gets every event.
        return QObject::eventFilter(watched, event);
    }

private:
    TStartForm &FForm;
    TLabel &FLabel;
    bool FWeb;
};

} // namespace

TStartFormServices &StartFormServices()
{
    // Each of these function-local statics is one instance for the whole program, made on first
    // use.
    static TStartFormServices services;
    return services;
}

int &StartFormNormalWidth()
{
    // This is the window's normal width in pixels, including the favourites panel when it shows;
    // FormCreate sets it.
    static int width = 0;
    return width;
}

int &MainButtonPushed()
{
    static int pushed = 0;
    return pushed;
}

bool &HoverOpening()
{
    static bool opening = false;
    return opening;
}

// Every control is owned by this form, and SideLabel, Label2 and both scroll boxes sit inside
// SideMenuP.
TStartForm::TStartForm(QWidget *parent)
    : TForm(parent), BackgroundImage2(MakeControl<TImage>(this, this, "BackgroundImage2")),
      BackgroundImage(MakeControl<TImage>(this, this, "BackgroundImage")),
      BackgroundImage3(MakeControl<TImage>(this, this, "BackgroundImage3")),
      BackgroundImage4(MakeControl<TImage>(this, this, "BackgroundImage4")),
      SideMenuP(MakeControl<TPanel>(this, this, "SideMenuP")),
      SideLabel(MakeControl<TLabel>(this, SideMenuP, "SideLabel")),
      Label2(MakeControl<TLabel>(this, SideMenuP, "Label2")),
      FavoriteSC(MakeControl<TScrollBox>(this, SideMenuP, "FavoriteSC")),
      ScrollBox2(MakeControl<TScrollBox>(this, SideMenuP, "ScrollBox2")), MainMenu(new TMainMenu(this)),
      SideMenu(new TMainMenu(this)), MenuWatchingTimer(new QTimer(this))
{
    SetName(QStringLiteral("StartForm"));
    SetCaption(QStringLiteral("Rendszer-indítóképernyő"));
    // Without a frame, the window is moved by dragging its header (FilterEvent) and shaped by
    // UpdateShape.
    setWindowFlag(Qt::FramelessWindowHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    BackgroundImage2->SetStretch(true);
    BackgroundImage3->SetStretch(true);
    BackgroundImage4->SetStretch(true);
    BackgroundImage4->hide();
    BackgroundImage->SetAutoSize(true);
    // The header pictures' mouse events come to FilterEvent for dragging.
    for (TImage *header : {BackgroundImage2, BackgroundImage3, BackgroundImage4})
        header->installEventFilter(this);

    SideMenuP->setFrameShape(QFrame::NoFrame);
    SideMenuP->SetColor(SideMenuColor);
    SideMenuP->hide();
    SideLabel->SetCaption(QStringLiteral("Kedvenc funkciók"));
    SideLabel->setAlignment(Qt::AlignCenter);
    SideLabel->SetFontBold(true);
    SideLabel->SetFontColor(clGray);
    SideLabel->SetColor(SideMenuColor);
    Label2->SetCaption(QStringLiteral("Nyitott ablakok"));
    Label2->SetFontColor(clWhite);
    Label2->hide();
    ScrollBox2->hide();

    MainMenu->SetName(QStringLiteral("MainMenu"));
    SideMenu->SetName(QStringLiteral("SideMenu"));
    MenuWatchingTimer->setObjectName(QStringLiteral("MenuWatchingTimer"));
    // The timer repeats every 200 ms, but its handler stops it, so each start gives one tick.
    MenuWatchingTimer->setInterval(200);
    MenuWatchingTimer->setSingleShot(false);
    connect(MenuWatchingTimer, &QTimer::timeout, this,
            [this] { Application().HandleEvent([this] { MenuWatchingTimerTimer(); }); });
}

TStartForm::~TStartForm() = default;

int TStartForm::Scaled(int designPixels) const
{
    // 50 design pixels at 144 pixels per inch give 75.
    return MulDiv(designPixels, Nagyitas(), DesignZoom);
}

int TStartForm::GetNagyitas() const
{
    return Screen().PixelsPerInch();
}

void TStartForm::SetMenuRights()
{
    if (StartFormServices().ApplyMenuRights)
        StartFormServices().ApplyMenuRights(*this);
}

void TStartForm::NewVersionRegistered(const QString &systemCode)
{
    static_cast<void>(systemCode);
}

void TStartForm::DoShortCut(const QString &windowName, bool &handled)
{
    static_cast<void>(windowName);
    static_cast<void>(handled);
}

void TStartForm::FormCreate()
{
    TForm::FormCreate();
    // Cleared here. The panel's extra width is added below only if the panel is on once CanStart
    // has returned.
    Session().SideMenuShown = false;
    First = true;
    IsAbaut = false;
    MainButtonPushed() = 0;
    // The statics outlive any one form, so they are reset at each creation.
    StartFormNormalWidth() = Scaled(StartFormDesignWidth);
    HoverOpening() = false;

    // The design layout at the start screen's zoom, then its place and width.
    SetKeyPreview(true);
    resize(Scaled(DesignClientWidth), Scaled(DesignClientHeight));
    BackgroundImage2->setGeometry(Scaled(6), 0, Scaled(1002), Scaled(DesignHeaderHeight));
    BackgroundImage3->setGeometry(Scaled(1008), 0, Scaled(15), Scaled(DesignHeaderHeight));
    BackgroundImage4->setGeometry(Scaled(124), 0, Scaled(97), Scaled(DesignHeaderHeight));
    SideMenuP->setGeometry(0, Scaled(DesignHeaderHeight), Scaled(210), Scaled(680));
    SideLabel->setGeometry(Scaled(1), Scaled(6), Scaled(206), Scaled(16));
    FavoriteSC->setGeometry(Scaled(5), Scaled(30), Scaled(199), Scaled(485));
    QFont sideFont = SideMenuP->font();
    sideFont.setPointSize(MulDiv(10, Nagyitas(), Screen().PixelsPerInch()));
    SideMenuP->setFont(sideFont);
    // The header stretches with the window and its right cap stays at the right.
    FImage2RightMargin = width() - BackgroundImage2->x() - BackgroundImage2->width();
    FImage3RightMargin = width() - BackgroundImage3->x();
    BackgroundImage2->SetPicture(PlainHeaderPicture(BackgroundImage2->width(), BackgroundImage2->height()));
    BackgroundImage3->SetPicture(PlainHeaderPicture(BackgroundImage3->width(), BackgroundImage3->height()));
    move(0, 0);
    SetFormWidth(StartFormNormalWidth());

    const QImage logo = StartPicture(QStringLiteral("MAIN_BACKGROUND_NEW"));
    BackgroundImage->SetPicture(logo);
    // The logo is scaled for the pixels per inch, and its size gives the header height the session
    // shares.
    ScaleImageToDpi(*BackgroundImage, Nagyitas());
    BackgroundImage->move(0, 0);
    Session().StartLogoWidth = BackgroundImage->width();
    Session().StartHeaderHeight = BackgroundImage->height();
    BackgroundImage2->SetHeight(BackgroundImage->height());
    BackgroundImage3->SetHeight(BackgroundImage->height());
    BackgroundImage3->move(BackgroundImage2->x() + BackgroundImage2->width(), 0);
    // The margin is measured again after the cap was moved to the middle picture's right end.
    FImage3RightMargin = width() - BackgroundImage3->x();

    // A refused start ends the application and skips the rest of the setup, the menu included.
    if (!CanStart()) {
        Application().Terminate();
        return;
    }
    if (Session().SideMenuShown) {
        // The favourites panel shifts the header right by its width: the
        // window grows by as much, so the title-bar buttons stay inside it,
        // while the header keeps its place until the panel makes room.
        FImage2RightMargin += Session().SideMenuWidth;
        FImage3RightMargin += Session().SideMenuWidth;
        StartFormNormalWidth() += Session().SideMenuWidth;
        SetFormWidth(StartFormNormalWidth());
    }
    if (Session().TranslateOn)
        SelfTranslate();
    // A failed version check ends the application the same way.
    if (StartFormServices().CheckVersions && !StartFormServices().CheckVersions(*this)) {
        Application().Terminate();
        return;
    }
    if (StartFormServices().CreateMenuPanels)
        StartFormServices().CreateMenuPanels(*this);
    SetMenuRights();
    if (StartFormServices().BuildMenu)
        StartFormServices().BuildMenu(*this);
    // The header's right end is recorded after the menu is built; WideWidth depends on it.
    Session().StartPictureRight = BackgroundImage3->x() + BackgroundImage3->width();

    // mid(1) skips the program's own path.
    ApplyVncArgument(QCoreApplication::arguments().mid(1));

    if (StartFormServices().InstallShortCuts)
        StartFormServices().InstallShortCuts(*this);
    JustNowActived = false;
    // The position is loaded only after StartPictureRight is set, as a stored wide state computes
    // its width from it.
    LoadPosition();
    if (StartFormServices().LoadFavourites)
        StartFormServices().LoadFavourites(*this);
    if (StartFormServices().StoreWorkstationKey)
        StartFormServices().StoreWorkstationKey(*this);
    // The window is still hidden here, so UpdateShape goes by the controls' own hidden flags.
    UpdateShape();
}

void TStartForm::ApplyVncArgument(const QStringList &arguments)
{
    FVNC.clear();
    for (const QString &argument : arguments) {
        // Only the first "VNC" argument counts, in any letter case. Without one, FVNC stays empty.
        if (argument.compare(QLatin1String("VNC"), Qt::CaseInsensitive) != 0)
            continue;
        // Pictures cost too much over a remote screen.
        BackgroundImage->hide();
        for (const char *name : {"MenuPanelImage", "SubMenuPanelImage"})
            if (auto *picture = qobject_cast<QWidget *>(ComponentModel::FindComponent(this, QLatin1String(name))))
                picture->hide();
        FVNC = QStringLiteral("VNC");
        return;
    }
}

void TStartForm::RecreateMenu()
{
    // Menus close before the rights and the menu are rebuilt, and then the shape follows the new
    // controls.
    CloseMenus();
    SetMenuRights();
    if (StartFormServices().BuildMenu)
        StartFormServices().BuildMenu(*this);
    UpdateShape();
}

void TStartForm::SelfTranslate()
{
    if (StartFormServices().SelfTranslate)
        StartFormServices().SelfTranslate(*this);
}

void TStartForm::CloseMenus()
{
    if (StartFormServices().CloseMenus)
        StartFormServices().CloseMenus(*this);
}

void TStartForm::CloseSubMenu()
{
    if (StartFormServices().CloseSubMenu)
        StartFormServices().CloseSubMenu(*this);
}

void TStartForm::FormDeactivate(QObject *Sender)
{
    if (StartFormServices().Deactivate)
        StartFormServices().Deactivate(*this, Sender);
    // The about box is closed on deactivation too, when it shows.
    AbautOff();
}

void TStartForm::MenuClick(QObject *Sender)
{
    auto *button = qobject_cast<TGraphicMenuItem *>(Sender);
    // Only picture menu buttons reach the hook.
    if (button && StartFormServices().MenuClick)
        StartFormServices().MenuClick(*this, *button);
}

int TStartForm::WideWidth() const
{
    // The header's right end reaches the screen's right edge: the part of the
    // normal width right of the header is kept beyond it, at this zoom.
    const int side = Session().SideMenuShown ? Session().SideMenuWidth : 0;
    // A 1920-pixel screen, normal width 1178 and header end 1023 give 1920 + 1178 - 1023 = 2075.
    // The normal width includes the panel, so the panel's width is taken off when it shows.
    return Screen().Width() + StartFormNormalWidth() - side - Session().StartPictureRight;
}

bool TStartForm::IsWide() const
{
    // The window counts as wide only at the top-left corner and at exactly the wide width; any
    // other size counts as normal.
    return x() <= 0 && y() <= 0 && width() == WideWidth();
}

void TStartForm::WideNotWide(QObject *Sender)
{
    static_cast<void>(Sender);
    const int wide = WideWidth();
    auto *maxButton = qobject_cast<TGraphicMenuItem *>(ComponentModel::FindComponent(this, QStringLiteral("Buttonx_Wide")));
    const bool toNormal = IsWide();
    if (maxButton) {
        // The button shows the action to come: maximize pictures once the window turns normal,
        // restore pictures once it turns wide.
        maxButton->SetNormalImage(StartPicture(toNormal ? QStringLiteral("MAX_A") : QStringLiteral("REST_A")));
        maxButton->SetNormalOff(StartPicture(toNormal ? QStringLiteral("MAX_N") : QStringLiteral("REST_N")));
    }
    if (toNormal) {
        SetFormWidth(StartFormNormalWidth());
        if (SubMenuPanel && MenuPanel && SubMenuPanel->isVisible()) {
            const int right = SubMenuPanel->x() + SubMenuPanel->width();
            // A sub-menu panel that would stick out of the normal width or the screen moves to the
            // left of the menu panel.
            if (right > StartFormNormalWidth() || right > Screen().Width()) {
                SubMenuPanel->hide();
                SubMenuPanel->move(MenuPanel->x() - SubMenuPanel->width(), SubMenuPanel->y());
                SubMenuPanel->show();
            }
        }
    } else {
        move(0, 0);
        SetFormWidth(wide);
        // Turning wide puts a sub-menu panel back on the right of the menu panel when it fits on
        // the screen.
        if (SubMenuPanel && MenuPanel && SubMenuPanel->isVisible() && SubMenuPanel->x() < MenuPanel->x() &&
            MenuPanel->x() + MenuPanel->width() + SubMenuPanel->width() < Screen().Width()) {
            SubMenuPanel->hide();
            SubMenuPanel->move(MenuPanel->x() + MenuPanel->width(), SubMenuPanel->y());
            SubMenuPanel->show();
        }
    }
}

void TStartForm::MinimaClick(QObject *Sender)
{
    static_cast<void>(Sender);
    Application().Minimize();
}

void TStartForm::AbautOn()
{
    IsAbaut = true;
    if (!StartFormServices().AboutOn)
        return;
    FAboutShowing = true;
    // FAboutShowing is set only while the AboutOn hook runs, and it is cleared whether the hook
    // returns or throws.
    TScopeGuard shown([this] { FAboutShowing = false; });
    StartFormServices().AboutOn(*this);
}

void TStartForm::AbautOff()
{
    // Acts only while AboutOn is still running.
    if (FAboutShowing && StartFormServices().AboutOff)
        StartFormServices().AboutOff(*this);
}

void TStartForm::AbautClick(QObject *Sender)
{
    static_cast<void>(Sender);
    if (FAboutShowing)
        AbautOff();
    else
        AbautOn();
}

void TStartForm::LoadPosition()
{
    if (!Hot_M())
        return;
    QString wide;
    bool found = false;
    Hot_M()->GetWorkstationValue(QStringLiteral("P"), Session().SystemCode + QStringLiteral("STARTMAX"), wide, found);
    // A stored "I" restores the wide width and skips the stored coordinates.
    if (found && wide == QLatin1String("I")) {
        WideNotWide(this);
        return;
    }
    // Each coordinate is used only when it is stored as an integer. Its key is the system code
    // plus "STARTX" or "STARTY".
    if (const std::optional<int> left = StoredInteger(Session().SystemCode + QStringLiteral("STARTX")))
        move(*left, y());
    if (const std::optional<int> top = StoredInteger(Session().SystemCode + QStringLiteral("STARTY")))
        move(x(), *top);
}

void TStartForm::SavePosition()
{
    if (!Hot_M())
        return;
    const QString prefix = Session().SystemCode;
    // qMax covers a minimum width above the normal one, so a window held at its minimum still
    // counts as normal ("N").
    const int normal = qMax(minimumWidth(), StartFormNormalWidth());
    Hot_M()->SetWorkstationValue(QStringLiteral("P"), prefix + QStringLiteral("STARTMAX"),
                                 width() == normal ? QStringLiteral("N") : QStringLiteral("I"));
    Hot_M()->SetWorkstationValue(QStringLiteral("P"), prefix + QStringLiteral("STARTX"), QString::number(x()));
    Hot_M()->SetWorkstationValue(QStringLiteral("P"), prefix + QStringLiteral("STARTY"), QString::number(y()));
}

void TStartForm::SetApplicationTitle()
{
    if (!Hot_M())
        return;
    const QString title = Hot_M()->GetSystemValue(QStringLiteral("HOT"), QStringLiteral("APPLICATION_TITLE"));
    // At most 10 characters of the stored title go before the current title.
    if (!title.isEmpty())
        Application().SetTitle(title.left(10) + Application().Title());
}

void TStartForm::MakeHeaderRoomForSideMenu()
{
    // The cap moves right by the panel's width and the middle picture widens towards it. Both
    // margins are measured again, so LayOutHeader keeps this layout.
    const int capLeft = BackgroundImage3->x() + Session().SideMenuWidth;
    const int middleWidth = capLeft + BackgroundImage3->width() - 20;
    BackgroundImage3->move(capLeft, BackgroundImage3->y());
    BackgroundImage2->SetWidth(middleWidth);
    FImage2RightMargin = width() - BackgroundImage2->x() - middleWidth;
    FImage3RightMargin = width() - capLeft;
    FHeaderRoomMade = true;
}

int TStartForm::HeaderRoomToCome() const
{
    // This is how far the header still has to shift for the favourites panel: 0 once done, or
    // without the panel.
    return Session().SideMenuShown && !FHeaderRoomMade ? Session().SideMenuWidth : 0;
}

void TStartForm::MainLabel1MouseEnter(TLabel *Sender)
{
    Sender->SetFontColor(LinkHoverColor);
}

void TStartForm::MainLabel1MouseLeave(TLabel *Sender)
{
    Sender->SetFontColor(LinkColor);
}

void TStartForm::MainLabel1Click(TLabel *Sender)
{
    static_cast<void>(Sender);
    TAboutLinks::Report(TAboutLinks::OpenAddress(MakerContact().WebAddress));
}

void TStartForm::MainLabel8Click(TLabel *Sender)
{
    static_cast<void>(Sender);
    TAboutLinks::Report(TAboutLinks::OpenMail(MakerContact().Email));
}

void TStartForm::SetWebLinkLabel(TLabel *label)
{
    new TLinkLabelEvents(*this, *label, true);
}

void TStartForm::SetMailLinkLabel(TLabel *label)
{
    new TLinkLabelEvents(*this, *label, false);
}

void TStartForm::MenuWatchingTimerTimer()
{
    // Stopping first makes the repeating timer act once per start.
    MenuWatchingTimer->stop();
    // A button that a rebuild took out of the menu waits only to be freed.
    if (!SendObj || SendObj->Owner() != this)
        return;
    SendObj->setEnabled(true);
    SendObj->SetState(TMenuState::msOver);
}

void TStartForm::FormActivate()
{
    JustNowActived = true;
    // The auto-start favourites and the stored title run only on the first activation.
    if (!First)
        return;
    if (StartFormServices().RunAutoStartFavourites)
        StartFormServices().RunAutoStartFavourites(*this);
    SetApplicationTitle();
    First = false;
}

bool TStartForm::event(QEvent *event)
{
    // The translate message is consumed here and never reaches TForm.
    if (event->type() == TMessageEvent::EventType() &&
        static_cast<TMessageEvent *>(event)->Msg() == WM_STARTFORMTRANSLATE) {
        SelfTranslate();
        return true;
    }
    if (event->type() == QEvent::ChildAdded) {
        // The window's shape follows its controls as they show and hide.
        if (auto *control = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            control->installEventFilter(this);
        // Many children arrive together; ScheduleShape folds them into one update.
        ScheduleShape();
    }
    if (event->type() == QEvent::WindowActivate)
        Application().HandleEvent([this] { FormActivate(); });
    else if (event->type() == QEvent::WindowDeactivate && !FAboutShowing)
        // The about box takes the activation while it shows; it is not closed for that.
        Application().HandleEvent([this] { FormDeactivate(this); });
    return TForm::event(event);
}

bool TStartForm::PreviewKeyPress(QKeyEvent *event)
{
    // The services' key hook may take the key first.
    if (StartFormServices().KeyDown && StartFormServices().KeyDown(*this, *event))
        return true;
    // A letter is an accelerator of the menu buttons that show.
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isLetterOrNumber())
        return false;
    const QList<TGraphicMenuItem *> buttons = findChildren<TGraphicMenuItem *>();
    // findChildren searches all descendants, and the first button that accepts the character takes
    // it.
    for (TGraphicMenuItem *button : buttons)
        if (button->DialogChar(text.at(0)))
            return true;
    return false;
}

void TStartForm::keyReleaseEvent(QKeyEvent *event)
{
    TForm::keyReleaseEvent(event);
    // Only exactly Ctrl+Alt+K, with no other modifier, brings the window back to 1, 1.
    if (event->key() == Qt::Key_K && event->modifiers() == (Qt::ControlModifier | Qt::AltModifier))
        move(1, 1);
}

void TStartForm::mousePressEvent(QMouseEvent *event)
{
    TForm::mousePressEvent(event);
    // The window's own surface stands for the space around the menu: a
    // click there puts the other windows in front.
    lower();
    if (MenuPanel && MenuPanel->isVisible()) {
        // Called once more when the menu panel still shows after the first call.
        CloseMenus();
        if (MenuPanel->isVisible())
            CloseMenus();
    }
}

void TStartForm::closeEvent(QCloseEvent *event)
{
    try {
        SavePosition();
    } catch (const std::exception &) {
        // The position is a convenience: a failure to keep it does not keep the program open.
    }
    // Favourites are saved only while the panel is on.
    if (Session().SideMenuShown && StartFormServices().SaveFavourites)
        Application().HandleEvent([this] { StartFormServices().SaveFavourites(*this); });
    TForm::closeEvent(event);
    // A close refused by TForm keeps the menu lists for the window that stays open.
    if (!event->isAccepted())
        return;
    BeforeFormDestroy();
    ClassList.reset();
    SubMenuList.Clear();
    MenuList.Clear();
    MainMenuList.Clear();
}

void TStartForm::resizeEvent(QResizeEvent *event)
{
    TForm::resizeEvent(event);
    LayOutHeader();
    UpdateShape();
}

void TStartForm::SetFormWidth(int width)
{
    // A hidden window hears of its new size only when shown: the header is
    // laid out at once.
    resize(width, height());
    LayOutHeader();
}

void TStartForm::LayOutHeader()
{
    // Widening to 2075 with margins 170 and x 6 makes the middle picture 1899 wide and puts the
    // cap at 1905. qMax keeps the width from going negative on a narrow window.
    BackgroundImage2->SetWidth(qMax(0, width() - FImage2RightMargin - BackgroundImage2->x()));
    BackgroundImage3->move(width() - FImage3RightMargin, BackgroundImage3->y());
}

bool TStartForm::FilterEvent(QObject *watched, QEvent *event)
{
    const bool header = watched == BackgroundImage2 || watched == BackgroundImage3 || watched == BackgroundImage4;
    // Header presses are swallowed. A move with the left button held then starts the system move.
    if (header && event->type() == QEvent::MouseButtonPress)
        return true;
    if (header && event->type() == QEvent::MouseMove) {
        StartDrag(watched, static_cast<QMouseEvent *>(event));
        return true;
    }
    const QEvent::Type type = event->type();
    // A child's show, hide, move or resize changes the drawn area, so the mask is rebuilt. The
    // window's own size changes are left to resizeEvent.
    if (watched != this && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize))
        ScheduleShape();
    return TForm::FilterEvent(watched, event);
}

void TStartForm::StartDrag(QObject *source, QMouseEvent *event)
{
    static_cast<void>(source);
    // The about box closes before a drag.
    AbautOff();
    // The borderless window is dragged by its header.
    if (event->buttons().testFlag(Qt::LeftButton) && windowHandle())
        windowHandle()->startSystemMove();
}

void TStartForm::ScheduleShape()
{
    // Only one rebuild is pending at a time, and it runs on a later turn of the event loop.
    if (FShapeScheduled)
        return;
    FShapeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        FShapeScheduled = false;
        UpdateShape();
    });
}

void TStartForm::UpdateShape()
{
    QRegion shape;
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // A hidden window reports every child as not visible, so before it shows, each child's own
    // hidden flag decides.
    for (const QWidget *control : controls)
        if (control->isVisible() || (!isVisible() && !control->isHidden()))
            shape += DrawnPart(*control);
    // Without any drawn part, the mask is cleared and the whole window counts.
    if (shape.isEmpty())
        clearMask();
    else
        setMask(shape);
}

} // namespace tp
