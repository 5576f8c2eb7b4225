/*
 * Base window of the framework. The constructor builds the five-panel status bar, the translator
 * and the focus highlighter. Unless the session skips set-up, FormCreate registers the window,
 * sets its style, finds its standard function buttons, links matching menu items and shortcut keys
 * to them, lays out the tool bar and status bar, and sends WM_FRAMECREATE to its frames. The first
 * activation runs FirstActivate and posts WM_AFTERFIRSTACTIVATE, which event handles. Closing
 * reports to the opener through ChildReleased, and drag events go to a drop target made on first
 * use.
 */
#include "tallyport/framework/forms/MVForm.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVNiceButton.h"
#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/Translatro0.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/forms/FocusHighlighter.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/framework/forms/VersionCheck.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/app/Printer.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QResizeEvent>
#include <array>

namespace tp {

namespace {

int ScaleToScreen(int designPixels)
{
    // Design pixels are at 96 dpi. For example, 42 design pixels on a 144 dpi screen become 63.
    return MulDiv(designPixels, Screen().PixelsPerInch(), 96);
}

// Clicks a button that is there, enabled and not hidden; true when it did.
bool ClickIfReady(QWidget *button)
{
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    if (auto *pushable = qobject_cast<QAbstractButton *>(button))
        pushable->click();
    else if (auto *graphic = qobject_cast<TGraphicControl *>(button))
        graphic->Click();
    else
        return false;
    return true;
}

// The status panels as stored: width (design pixels), alignment, style,
// text.
struct TStoredPanel {
    int Width;
    Qt::Alignment Alignment;
    TStatusPanelStyle Style;
    const char *Text;
};
// The order is the panel index that FillStatusPanels and StatuszSorDrawPanel rely on. The last
// panel is owner-drawn and shows the prefix and message text.
constexpr std::array<TStoredPanel, 5> StoredPanels{{
    {60, Qt::AlignHCenter, TStatusPanelStyle::Text, "?"},
    {70, Qt::AlignHCenter, TStatusPanelStyle::Text, "Dátum"},
    {80, Qt::AlignHCenter, TStatusPanelStyle::Text, ""},
    {180, Qt::AlignLeft, TStatusPanelStyle::Text, "?"},
    {240, Qt::AlignLeft, TStatusPanelStyle::OwnerDraw, ""},
}};

// Scaled with TDesignScale when the status bar is built.
constexpr int StatusBarDesignHeight = 19;

// The page of a window's help topic: the help file's topics stand unpacked
// in a folder of the help file's name without its extension, in the help
// folder ("Morvane.chm" of the class TDatumDlg: Morvane/Dat/DatumDlg.htm).
QString HelpTopicFile(const QString &helpDir, const QString &helpFile, const QString &className)
{
    QString topics = helpFile;
    const qsizetype dot = topics.lastIndexOf(u'.');
    // Only a dot after the last path separator counts as an extension, so "help.v2/Morvane" is
    // kept whole.
    if (dot > topics.lastIndexOf(u'/') && dot > topics.lastIndexOf(u'\\'))
        topics.truncate(dot);
    // With no help file name, the topic folders sit directly in the help folder.
    if (!topics.isEmpty())
        topics += u'/';
    // The leading letter of the class name is dropped, and the next three letters name the
    // subfolder. For example, TAbcdForm gives Abc/AbcdForm.htm.
    return helpDir + topics + className.mid(1, 3) + u'/' + className.mid(1) + QStringLiteral(".htm");
}

} // namespace

// The second exit button's click: the window's exit with the button as sender.
struct TMVForm::TExitClick {
    TMVForm *Form;
    TMVNiceButton *Button;
    // A named type rather than a lambda, so that SetKilNice can recognise it through
    // std::function::target.
    void operator()() const { Form->KilepClick(Button); }
};

TMVFormServices &MVFormServices()
{
    // Made on first use. Its hooks are empty until assigned, and every caller checks a hook before
    // calling it.
    static TMVFormServices services;
    return services;
}

TMVForm::TMVForm(QWidget *parent)
    : TForm(parent), StatuszSor(MakeControl<TStatusBar>(this, this, "StatuszSor")), Transl(new TQLTranslate(this)),
      Highlighter(new TFocusHighlighter(this))
{
    Transl->setObjectName(QStringLiteral("Transl"));
    const TDesignScale scale;
    // Panels are added in StoredPanels order, so their indexes match the stored ones.
    for (const TStoredPanel &stored : StoredPanels) {
        TStatusPanel panel;
        panel.Width = scale.Width(stored.Width);
        panel.Alignment = stored.Alignment;
        panel.Style = stored.Style;
        panel.Text = QString::fromUtf8(stored.Text);
        StatuszSor->AddPanel(panel);
    }
    StatuszSor->setFixedHeight(scale.Height(StatusBarDesignHeight));
    StatuszSor->OnDrawPanel = [this](TStatusBar &bar, TCanvas &canvas, int index, const QRect &rect) {
        StatuszSorDrawPanel(bar, canvas, index, rect);
    };
    // The default client size, in design pixels scaled to the screen.
    SetClientSize(scale.Width(435), scale.Height(308));
}

bool TMVForm::DisableChangeColor() const
{
    // The highlighter is made in the constructor, so this never reads through a null pointer.
    return Highlighter->DisableChangeColor;
}

void TMVForm::SetDisableChangeColor(bool value)
{
    Highlighter->DisableChangeColor = value;
}

TMVForm::~TMVForm()
{
    // The frames are told first, while the window's components still exist.
    BroadcastToControls(WM_FRAMEDESTROY);
    RemoveOpenWindow(Name());
    // Deleted here, before the window's children are torn down, so its switch-off still finds its
    // owner.
    delete FMvDropTarget;
}

TMVDropTarget *TMVForm::MvDropTarget()
{
    // Made on the first drag event or the first request.
    if (!FMvDropTarget)
        FMvDropTarget = new TMVDropTarget(this);
    return FMvDropTarget;
}

void TMVForm::DragEnter(QDragEnterEvent *event)
{
    MvDropTarget()->DragEnter(event);
}

void TMVForm::DragOver(QDragMoveEvent *event)
{
    MvDropTarget()->DragOver(event);
}

void TMVForm::DragLeave(QDragLeaveEvent *event)
{
    MvDropTarget()->DragLeave(event);
}

void TMVForm::Drop(QDropEvent *event)
{
    MvDropTarget()->Drop(event);
}

void TMVForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt's drag handlers go through the virtual TFileDropReceiver operations, so a subclass can
    // override them.
    DragEnter(event);
}

void TMVForm::dragMoveEvent(QDragMoveEvent *event)
{
    DragOver(event);
}

void TMVForm::dragLeaveEvent(QDragLeaveEvent *event)
{
    DragLeave(event);
}

void TMVForm::dropEvent(QDropEvent *event)
{
    Drop(event);
}

void TMVForm::SetKilNice(TMVNiceButton *button)
{
    FKilNice = button;
    if (!button)
        return;
    // A button set again already runs the exit: saving that as its own
    // handler would make the exit call itself without end.
    if (const auto *wired = button->OnClick.target<TExitClick>(); wired && wired->Form == this)
        return;
    // The button's previous handler becomes KilClk and is called with the sender dropped. This
    // replaces whatever KilClk FindStandardButtons saved from Kil.
    if (button->OnClick)
        KilClk = [saved = button->OnClick](QObject *) { saved(); };
    else
        KilClk = nullptr;
    button->OnClick = TExitClick{this, button};
}

void TMVForm::FormCreate()
{
    // A window with no name takes its class name without the first letter; TDatumDlg becomes
    // "DatumDlg".
    if (Name().isEmpty())
        SetName(UnqualifiedClassName(metaObject()).mid(1));
    DateSetting().ResetFormatSettings();
    // With SkipFormSetup, only the built-in texts at the end are added.
    if (!Session().SkipFormSetup) {
        AddOpenWindow(Name(), this);
        bool maxRight = false;
        CheckWindowRightMax(Name(), maxRight);
        // MaxJogosultsag becomes 1 only when CheckWindowRightMax reports the right; otherwise it
        // is 0.
        MaxJogosultsag = maxRight ? 1 : 0;
        if (!DoNotTouchToolBar) {
            if (auto *toolBar = qobject_cast<TPanel *>(ToolBar())) {
                toolBar->setFixedHeight(ScaleToScreen(42));
                toolBar->move(toolBar->x(), 0);
                // This flag makes LayOutBottomBars dock the tool bar directly above the status
                // bar.
                FToolBarAtBottom = true;
                toolBar->SetColor(ToolBarColor);
            }
        }
        SetKeyPreview(true);
        if (!DoNotBorderSingle)
            SetBorderStyle(TBorderStyle::Single);
        if (!DoNotBorderIcons)
            SetMinimizeButton(false);
        if (!DoNotIncreaseHeight)
            SetClientSize(width(), height() + StatuszSor->height() + 1);
        UserBtnEnabled = true;
        Family().SavPosition = Position();
        KilepClk = false;
        Colors = TControlColors();
        CheckDCTag = false;
        Family().ChildWindow = nullptr;
        Family().ParentWindow = nullptr;
        IsFirstActivate = true;
        IsCloseing = false;
        if (MVFormServices().WireSearchButtons)
            MVFormServices().WireSearchButtons(*this);
        // Must run before AllignToolBar, which places the buttons stored here.
        FindStandardButtons();
        LayOutBottomBars();
        if (!DoNotTouchToolBar)
            AllignToolBar();
        if (Session().TranslateOn)
            SelfTranslate();
        // The highlighter is seeded again now that the controls exist and have been translated.
        Highlighter->LastControl = focusWidget();
        Highlighter->SavedColor = Highlighter->LastControl ? WidgetColor(Highlighter->LastControl) : clWhite;
        BroadcastToControls(WM_FRAMECREATE);
        AddLocalizationMenuItem();
    }
    // Runs even when set-up is skipped.
    AddBuiltInTexts(Transl->ListConst(), {"HRobj_CloseQueryAlert"});
}

void TMVForm::FindStandardButtons()
{
    for (QObject *component : ComponentModel::Components(this)) {
        if (IsOneOfClasses(component, {"TMVKerButton"})) {
            Ker = qobject_cast<QWidget *>(component);
            continue;
        }
        if (!IsOneOfClasses(component, {"TMVFunButton"}))
            continue;
        auto *button = static_cast<TMVFunButton *>(component);
        const auto keepGroup = [this, button] {
            // Uj, Modosit and Nez buttons get group index 999 unless DoNotTouchGroupIndex is set.
            if (!DoNotTouchGroupIndex)
                button->SetGroupIndex(999);
        };
        switch (button->ButtonType()) {
        case MVFunButtonTypes::Kilep:
            Kil = button;
            // The exit button's own handler is kept in KilClk, and KilepClick, which calls it,
            // takes its place.
            KilClk = button->OnClick;
            button->OnClick = [this](QObject *sender) { KilepClick(sender); };
            break;
        case MVFunButtonTypes::Nyomtat:
            Nyo = button;
            break;
        case MVFunButtonTypes::Rogzit:
            Rog = button;
            break;
        case MVFunButtonTypes::Elvet:
            Elv = button;
            break;
        case MVFunButtonTypes::Torol:
            Tor = button;
            break;
        case MVFunButtonTypes::Uj:
            Uj = button;
            keepGroup();
            break;
        case MVFunButtonTypes::Modosit:
            Mod = button;
            keepGroup();
            break;
        case MVFunButtonTypes::Nez:
            Nez = button;
            keepGroup();
            break;
        case MVFunButtonTypes::Jovahagy:
            Jov = button;
            break;
        case MVFunButtonTypes::Visszavon:
            Visz = button;
            break;
        }
    }
    // Menu items are matched by their upper-case object name. Each match is stored in its member
    // and given a click that presses the matching button if it is ready.
    const struct {
        const char *Name;
        TMenuItem *TMVForm::*Field;
        std::function<void()> Click;
    } items[] = {
        {"MEKILEP", &TMVForm::MenKil, [this] {
             // The exit item falls back to the second exit button.
             if (!ClickIfReady(Kil))
                 ClickIfReady(FKilNice);
         }},
        {"MENYOMTAT", &TMVForm::MenNyo, [this] { ClickIfReady(Nyo); }},
        {"MEKERES", &TMVForm::MenKer, [this] { ClickIfReady(Ker); }},
        {"MEUJ", &TMVForm::MenUj, [this] { ClickIfReady(Uj); }},
        {"MENEZ", &TMVForm::MenNez, [this] { ClickIfReady(Nez); }},
        {"MEMODOSIT", &TMVForm::MenMod, [this] { ClickIfReady(Mod); }},
        {"MEROGZIT", &TMVForm::MenRog, [this] {
             // The activity timer restarts even when the save button is not ready.
             RestartActivityTimer();
             ClickIfReady(Rog);
         }},
        {"MEELVET", &TMVForm::MenElv, [this] { ClickIfReady(Elv); }},
        {"METOROL", &TMVForm::MenTor, [this] { ClickIfReady(Tor); }},
        {"MEHELP", &TMVForm::MenHel, [this] { ShowHelp(); }},
    };
    for (QObject *component : ComponentModel::Components(this)) {
        if (!IsOneOfClasses(component, {"TMenuItem"}))
            continue;
        const QString name = component->objectName().toUpper();
        for (const auto &item : items) {
            if (name != QLatin1String(item.Name))
                continue;
            auto *menuItem = static_cast<TMenuItem *>(component);
            this->*item.Field = menuItem;
            WireMenuItem(menuItem, item.Click);
        }
    }
}

void TMVForm::WireMenuItem(TMenuItem *item, const std::function<void()> &click)
{
    // The click is copied into the handler, so the temporary in FindStandardButtons can go.
    item->OnClick = [click](QObject *) { click(); };
}

void TMVForm::KilepClick(QObject *Sender)
{
    // KilepClk stays true for the whole call; the guard resets it even if a handler throws.
    KilepClk = true;
    TScopeGuard done([this] { KilepClk = false; });
    if (Kil && Kil->OnBeforeClick) {
        bool stop = false;
        Kil->OnBeforeClick(Kil, stop);
        // OnBeforeClick can stop the exit, and KilepStop records whether it did.
        KilepStop = stop;
        if (stop)
            return;
    }
    // The saved handler is called once for each exit button that is set, with that button as the
    // sender.
    if (KilClk) {
        if (Kil)
            KilClk(Kil);
        if (FKilNice)
            KilClk(FKilNice);
    }
    // The window closes only when an exit button is the sender; any other sender just runs the
    // handlers.
    if (Sender && (Sender == Kil || Sender == FKilNice))
        Close();
    if (Kil && Kil->OnAfterClick)
        Kil->OnAfterClick(Kil);
}

QWidget *TMVForm::ToolBar() const
{
    return qobject_cast<QWidget *>(ComponentModel::FindComponent(this, QStringLiteral("ToolBar")));
}

void TMVForm::LayOutBottomBars()
{
    int bottom = height() - StatuszSor->height();
    // The status bar is pinned to the bottom edge, with the docked tool bar above it. At height
    // 400, a 19-pixel status bar sits at 381 and a 42-pixel tool bar at 339.
    StatuszSor->setGeometry(0, bottom, width(), StatuszSor->height());
    QWidget *toolBar = FToolBarAtBottom ? ToolBar() : nullptr;
    if (toolBar) {
        bottom -= toolBar->height();
        toolBar->setGeometry(0, bottom, width(), toolBar->height());
    }
}

void TMVForm::resizeEvent(QResizeEvent *event)
{
    TForm::resizeEvent(event);
    // The layout is redone after every resize, so both bars stay at the bottom.
    LayOutBottomBars();
}

void TMVForm::AllignToolBar()
{
    QWidget *toolBar = ToolBar();
    if (!toolBar)
        return;
    const QWidget *kilParent = Kil ? Kil->parentWidget() : nullptr;
    const bool inCutPanel = kilParent && kilParent->objectName() == QLatin1String("CutPanel") &&
                            IsOneOfClasses(kilParent, {"TPanel"});
    // An exit button inside a panel named CutPanel gets top 0; otherwise top is one scaled pixel.
    const int top = inCutPanel ? 0 : ScaleToScreen(1);
    const int gap = ScaleToScreen(5);
    const int width = ScaleToScreen(40);
    const int rightStep = ScaleToScreen(45);
    int position = 0;
    const auto visible = [](const QWidget *button) { return button && !button->isHidden(); };
    // Places the button at the position: after a gap when the position is
    // past the start; the position then moves past it unless `last`.
    const auto step = [&](QWidget *button, bool withTop, bool last) {
        if (!visible(button))
            return;
        if (position > 0)
            position += gap;
        button->move(position, withTop ? top : button->y());
        if (!last)
            position += width;
    };
    // Two left groups both start at 0. Tor is last, so the position does not move past it. At 96
    // dpi: Mod at 0, Uj at 45, Tor at 90. With Mod hidden: Uj at 0, Tor at 45. Nez, Rog and Elv
    // change only their x.
    step(Mod, false, false);
    step(Uj, false, false);
    step(Tor, true, true);
    position = 0;
    step(Nez, false, false);
    step(Rog, false, false);
    step(Elv, false, false);
    if (Kil) {
        // The right side runs leftwards in 45-pixel steps. On a 600-wide bar: Kil at 555, Nyo at
        // 510, Ker at 465, or Ker at 510 when Nyo is hidden. Without Kil the position stays 0.
        Kil->move(toolBar->width() - rightStep, top);
        position = Kil->x() - rightStep;
    }
    if (visible(Nyo)) {
        Nyo->move(position, top);
        position -= rightStep;
    }
    if (visible(Ker))
        Ker->move(position, top);
}

qintptr TMVForm::BroadcastToControls(unsigned msg)
{
    for (QObject *component : ComponentModel::Components(this)) {
        auto *control = qobject_cast<QWidget *>(component);
        if (!control)
            continue;
        // The message is sent to each widget component in turn; the first non-zero result stops
        // the loop and is returned.
        if (const qintptr result = Perform(control, msg); result != 0)
            return result;
    }
    return 0;
}

void TMVForm::AdjustFontSize()
{
    // 8 points on screens up to 768 pixels high, 10 points on taller ones.
    const int points = Screen().Height() < 769 ? 8 : 10;
    const std::function<void(QWidget *)> adjust = [&](QWidget *parent) {
        for (QObject *child : parent->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            // Separate top-level windows are skipped.
            if (!control || control->isWindow())
                continue;
            adjust(control);
            if (InheritsOneOfClasses(control, {"TEdit", "TDBEdit", "TDBGrid", "TComboBox", "TDBLookupComboBox",
                                               "TXDBLookupComboBox"})) {
                QFont font = control->font();
                font.setPointSize(points);
                control->setFont(font);
            }
        }
    };
    adjust(this);
}

void TMVForm::FirstActivate(QObject *)
{
    // The translator's constants are set before the frames hear of the first activation.
    Transl->SetConst();
    BroadcastToControls(WM_FRAMEFIRSTACTIVATE);
}

void TMVForm::AfterFirstActivate(QObject *)
{
    ApplyVersionCaption(*this);
    DateSetting().ResetFormatSettings();
}

// The default hooks do nothing; subclasses override them.
void TMVForm::BeforeChildReleased(const QString &) {}

void TMVForm::AfterChildReleased(const QString &) {}

void TMVForm::SelfTranslate()
{
    Transl->TranslateWindow(this);
}

void TMVForm::FormActivate(QObject *Sender)
{
    RestartActivityTimer();
    DateSetting().ResetFormatSettings();
    setEnabled(true);
    FillStatusPanels();
    TForm *child = Family().ChildWindow;
    const auto *framedChild = qobject_cast<const TMVForm *>(child);
    // A child that is already closing counts as no child.
    if (!child || (framedChild && framedChild->IsCloseing)) {
        if (IsFirstActivate) {
            IsFirstActivate = false;
            // ActState is 1 during FirstActivate, 2 once the window is active itself, and 3 when
            // activation passes to a child.
            ActState = 1;
            FirstActivate(Sender);
            // The window is disabled until WM_AFTERFIRSTACTIVATE is handled, so user input waits
            // for AfterFirstActivate.
            setEnabled(false);
            PostMessage(this, WM_AFTERFIRSTACTIVATE);
        }
        ActState = 2;
        DateSetting().ResetFormatSettings();
    } else {
        ActState = 3;
        // Activation is handed on to the open child.
        child->raise();
        child->activateWindow();
    }
}

void TMVForm::FormDeactivate(QObject *) {}

void TMVForm::FillStatusPanels()
{
    StatuszSor->SetPanelText(0, UnqualifiedClassName(metaObject()).mid(1).toUpper());
    StatuszSor->SetPanelText(1, FormatDateTime(QStringLiteral("ddddd"), Session().Rendszerdatum));
    StatuszSor->SetPanelText(2, Session().StatusInfoText);
    if (!DoNotTouchStatuszSor3)
        StatuszSor->SetPanelText(3, TranslateByKey(QStringLiteral("X10_FELH")) + u' ' + Session().UserName);
}

void TMVForm::StatuszSorDrawPanel(TStatusBar &bar, TCanvas &canvas, int index, const QRect &rect)
{
    const QString text = bar.Panel(index).Text;
    const int top = rect.top() + 1;
    switch (index) {
    case 0:
        // Centred: a 60-wide panel with 40-pixel text draws at left + 10.
        canvas.TextOut(rect.left() + (rect.width() - canvas.TextWidth(text)) / 2, top, text);
        return;
    case 1:
    case 2:
    case 3:
        canvas.TextOut(rect.left() + 5, top, text);
        return;
    default:
        break;
    }
    // Panels from 4 on are cleared first. Then the session prefix is drawn in black, and the text
    // in a colour chosen by LastMsgType.
    canvas.FillRect(rect);
    const QString prefix = Session().StatusPrefixText;
    if (text.isEmpty() && prefix.isEmpty())
        return;
    int left = rect.left() + 10;
    if (!prefix.isEmpty()) {
        canvas.SetFontColor(clBlack);
        canvas.TextOut(left, top, prefix);
        // The prefix starts at left + 10, so the text follows it with a 10-pixel gap.
        left = rect.left() + canvas.TextWidth(prefix) + 20;
    }
    switch (LastMsgType) {
    case 0:
        canvas.SetFontColor(0xFF0000);
        break;
    case 1:
        canvas.SetFontColor(0x0000FF);
        break;
    case 2:
        canvas.SetFontColor(clBlack);
        break;
    case 3:
        canvas.SetFontColor(0x008000);
        break;
    default:
        canvas.SetFontColor(0x2900AD);
        break;
    }
    canvas.TextOut(left, top, text);
}

bool TMVForm::PreviewKeyPress(QKeyEvent *event)
{
    return FormKeyDown(event->key(), event->modifiers());
}

bool TMVForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Ctrl and Alt are compared; other modifier bits are ignored.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Print:
            PrintWindow(this);
            return true;
        case Qt::Key_Escape:
            // Escape tries the exit button, then the second exit button, then the view button. If
            // none was clicked it returns false and the key passes on.
            return ClickIfReady(Kil) || ClickIfReady(FKilNice) || ClickIfReady(Nez);
        case Qt::Key_F1:
            ShowHelp();
            return true;
        default:
            return false;
        }
    }
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_P:
        // When a print menu item exists, the key is still reported as handled but no button is
        // clicked here.
        if (!MenNyo)
            ClickIfReady(Nyo);
        return true;
    case Qt::Key_X:
        // With an exit menu item, Ctrl+X returns false and is left for other handling.
        return !MenKil && (ClickIfReady(Kil) || ClickIfReady(FKilNice));
    case Qt::Key_K:
        return !MenKer && ClickIfReady(Ker);
    case Qt::Key_O:
        return ClickIfReady(Jov);
    case Qt::Key_A:
        return ClickIfReady(Visz);
    case Qt::Key_F5:
        PrintWindow(this);
        return true;
    default:
        return false;
    }
}

void TMVForm::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Ctrl+Alt+K moves the main window to (1,1).
    if (key == Qt::Key_K && modifiers == (Qt::ControlModifier | Qt::AltModifier) && Application().MainForm())
        Application().MainForm()->move(1, 1);
}

void TMVForm::ShowHelp()
{
    QString &helpDir = Session().HelpDir;
    // The help folder is read once from the system value and kept in the session for later calls.
    if (helpDir.isEmpty() && Hot_M())
        helpDir = Hot_M()->GetSystemValue(QStringLiteral("HOT"), QStringLiteral("RE_HELP"));
    if (helpDir.isEmpty()) {
        ShowHelpMissing();
        return;
    }
    if (!helpDir.endsWith(u'/') && !helpDir.endsWith(u'\\'))
        helpDir += u'/';
    const QString topic = HelpTopicFile(helpDir, Application().HelpFile(), UnqualifiedClassName(metaObject()));
    // A missing topic file and a failed open both show the same message.
    if (!QFileInfo(topic).isFile() || !OpenHelpPage(topic).Succeeded())
        ShowHelpMissing();
}

void TMVForm::ShowHelpMissing()
{
    ShowMessageDialog(TranslateByKey(QStringLiteral("X10_HELP")), TMsgDlgType::Information, {TMsgDlgBtn::OK});
}

void TMVForm::AddLocalizationMenuItem()
{
    // The flag stops the item from being added twice.
    if (FLocalizationItemAdded)
        return;
    FLocalizationItemAdded = true;
    AppendSystemMenuSeparator();
    AppendSystemMenuItem(SC_LOCALIZATION, TranslateByKey(QStringLiteral("X10_LOCALIZATION")));
}

bool TMVForm::event(QEvent *event)
{
    // After the activation handlers run, the event still goes on to TForm::event.
    if (event->type() == QEvent::WindowActivate)
        Application().HandleEvent([this] { FormActivate(this); });
    else if (event->type() == QEvent::WindowDeactivate)
        Application().HandleEvent([this] { FormDeactivate(this); });
    else if (event->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(event);
        if (message->Msg() == WM_AFTERFIRSTACTIVATE) {
            // This undoes the disabling done at first activation.
            setEnabled(true);
            AfterFirstActivate(this);
            return true;
        }
        if (message->Msg() == WM_SYSCOMMAND && message->WParam() == SC_LOCALIZATION) {
            if (MVFormServices().ShowFormLocalization)
                MVFormServices().ShowFormLocalization(*this);
            return true;
        }
    }
    return TForm::event(event);
}

void TMVForm::closeEvent(QCloseEvent *event)
{
    TForm::closeEvent(event);
    // A close that was refused changes nothing.
    if (!event->isAccepted())
        return;
    DateSetting().ResetFormatSettings();
    // Set before ChildReleased, so the opener's FormActivate treats this child as gone.
    IsCloseing = true;
    if (TForm *parent = Family().ParentWindow) {
        try {
            ChildReleased(*parent);
        } catch (const std::exception &) {
            // The child closes whatever its parent made of it.
        }
    }
    // A modal window is left to the caller of ShowModal; any other window is deleted later.
    if (!Modal())
        deleteLater();
}

} // namespace tp
