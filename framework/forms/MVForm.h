#pragma once

#include "tallyport/framework/forms/ControlColors.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVDropTarget.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QPointer>
#include <functional>

class QKeyEvent;

namespace tp {

class TCanvas;
class TFocusHighlighter;
class TMenuItem;
class TMVFunButton;
class TMVNiceButton;
class TMVForm;
class TQLTranslate;
class TStatusBar;

// What windows of the framework's upper parts do at the base form's steps; each
// part sets its entry when the program starts. An empty entry leaves the step out.
struct TMVFormServices {
    // At create: wires the window's search buttons to the date search.
    std::function<void(TMVForm &form)> WireSearchButtons;
    // The translation item of the system menu: the translation editor.
    std::function<void(TMVForm &form)> ShowFormLocalization;
};
TMVFormServices &MVFormServices();

// The base of every framework window: one life cycle (create, first
// activation, activation, close, destroy) with hooks for descendants; the
// frame messages to the window's frames; the standard function buttons and
// menu items found by type and name and wired to the standard keys; a
// five-panel status bar; the tool bar's layout; the open-window list; the
// translation item of the system menu. Its family links, placement, modal
// children and focus colouring are those of every window (TFormFamily,
// TFocusHighlighter). Files dragged onto the window go to its drop target.
// Create through TForm::Create: the
// create handler does the set-up. Descendants build their controls (owned
// by the window) in their constructors and call the base handlers first
// when they override them.
class TMVForm : public TForm, public TChildReleaseHooks, public TFileDropReceiver {
    Q_OBJECT
    // Read by the frames of the window.
    Q_PROPERTY(bool CheckDCTag READ GetCheckDCTag)
public:
    explicit TMVForm(QWidget *parent = nullptr);
    ~TMVForm() override;

    TStatusBar *StatuszSor;
    TQLTranslate *Transl;

    bool IsFirstActivate = true;
    bool IsCloseing = false;
    bool RestoringTables = false;
    QPointer<QWidget> CallerForm;
    // The colour class of the message in status panel 4: 0 blue, 1 red,
    // 2 black, 3 green.
    quint8 LastMsgType = 0;
    // True while the exit handler runs.
    bool KilepClk = false;
    // The exit button's own click handler, saved when the base took its place.
    std::function<void(QObject *sender)> KilClk;
    // The exit button's before-click event vetoed the last exit.
    bool KilepStop = false;
    bool ForcedClose = false;
    // 0 before the first activation, 1 while FirstActivate runs, 2 active,
    // 3 activated while a child window is open.
    quint8 ActState = 0;

    TMVFunButton *Uj = nullptr;
    TMVFunButton *Mod = nullptr;
    TMVFunButton *Nez = nullptr;
    TMVFunButton *Rog = nullptr;
    TMVFunButton *Elv = nullptr;
    TMVFunButton *Nyo = nullptr;
    TMVFunButton *Tor = nullptr;
    TMVFunButton *Jov = nullptr;
    TMVFunButton *Visz = nullptr;
    TMVFunButton *Kil = nullptr;
    // The search button (class TMVKerButton).
    QWidget *Ker = nullptr;
    TMenuItem *MenKil = nullptr;
    TMenuItem *MenTor = nullptr;
    TMenuItem *MenKer = nullptr;
    TMenuItem *MenUj = nullptr;
    TMenuItem *MenNez = nullptr;
    TMenuItem *MenMod = nullptr;
    TMenuItem *MenRog = nullptr;
    TMenuItem *MenElv = nullptr;
    TMenuItem *MenNyo = nullptr;
    TMenuItem *MenHel = nullptr;

    // Flags a descendant sets in its constructor.
    bool DoNotTouchGroupIndex = false;
    bool DoNotTouchStatuszSor3 = false;
    bool RestoringFocus = false;
    bool UserBtnEnabled = true;
    bool DoNotBorderSingle = false;
    bool DoNotBorderIcons = false;
    bool DoNotTouchToolBar = false;
    bool DoNotIncreaseHeight = false;

    // 1 when the user holds the window's highest right level.
    quint8 MaxJogosultsag = 0;
    bool CheckDCTag = false;
    // The colours of enabled and disabled controls.
    TControlColors Colors;
    QString G_ResultData;
    // Marks the focused edit.
    TFocusHighlighter *Highlighter;
    // The open modal child, the opener, the screen area and the designed
    // position: the window's family links.
    TFormFamily &Family() { return TFormFamily::Of(*this); }

    // No focus highlighting.
    bool DisableChangeColor() const;
    void SetDisableChangeColor(bool value);

    // A second exit button: the base saves its click handler in KilClk and
    // puts KilepClick in its place.
    TMVNiceButton *KilNice() const { return FKilNice; }
    void SetKilNice(TMVNiceButton *button);

    // The font size of every edit, data edit, grid, combo box and lookup
    // combo box in the window: 8 points on a screen lower than 769 pixels,
    // else 10. Descendants call it.
    virtual void AdjustFontSize();
    virtual void FirstActivate(QObject *Sender);
    virtual void AfterFirstActivate(QObject *Sender);
    void BeforeChildReleased(const QString &ChildName) override;
    void AfterChildReleased(const QString &ChildName) override;
    // Loads the window's translations and applies them.
    virtual void SelfTranslate();

    // Places the standard buttons on the tool bar (the component "ToolBar").
    void AllignToolBar();
    // The exit: the before-click veto, the saved handler, closing, the
    // after-click event.
    void KilepClick(QObject *Sender);
    // The window's keys; true when the key was taken.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Ctrl+Alt+K moves the main window to the top left corner; a descendant
    // calls it from its key-release handler.
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Draws an owner-drawn status panel.
    void StatuszSorDrawPanel(TStatusBar &bar, TCanvas &canvas, int index, const QRect &rect);

    // The window's drop target, made on first use and kept until the window goes.
    TMVDropTarget *MvDropTarget();
    // The drag events, passed on to the drop target.
    void DragEnter(QDragEnterEvent *event) override;
    void DragOver(QDragMoveEvent *event) override;
    void DragLeave(QDragLeaveEvent *event) override;
    void Drop(QDropEvent *event) override;

    // Passes the message to the window controls the window owns, in
    // component order, until one sets a non-zero result; returns it.
    qintptr BroadcastToControls(unsigned msg);

protected:
    void FormCreate() override;
    virtual void FormActivate(QObject *Sender);
    virtual void FormDeactivate(QObject *Sender);
    // Appends a separator and the translation item to the system menu; a
    // window's menu gets them once, however often it is asked.
    void AddLocalizationMenuItem();

    bool PreviewKeyPress(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct TExitClick;
    bool GetCheckDCTag() const { return CheckDCTag; }
    void FindStandardButtons();
    void WireMenuItem(TMenuItem *item, const std::function<void()> &click);
    void FillStatusPanels();
    // F1: the window's help topic through the desktop's opener.
    void ShowHelp();
    void ShowHelpMissing();
    QWidget *ToolBar() const;
    void LayOutBottomBars();

    TMVNiceButton *FKilNice = nullptr;
    bool FToolBarAtBottom = false;
    bool FLocalizationItemAdded = false;
    TMVDropTarget *FMvDropTarget = nullptr;
};

} // namespace tp
