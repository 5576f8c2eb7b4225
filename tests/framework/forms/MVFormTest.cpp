/*
 * Tests TMVForm, the framework window: its life cycle, broadcasting to its frames and controls,
 * finding standard buttons, key handling, the exit path, menu items, the status bar, toolbar
 * layout, settings made at creation, the system menu, printing, help, translation and font sizing.
 * TSampleForm runs a TBuild callback in its constructor to add controls. TLogFrame,
 * TAnsweringPanel and the form's own overrides write into one shared QStringList, so a test can
 * compare the order of calls. The fixture resets the session and the list of open windows and sets
 * a user and a system date. TearDown puts back every global hook a test may replace and runs
 * pending deletions, so windows closed in one test are gone before the next.
 */
#include "tallyport/framework/forms/MVForm.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVNiceButton.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/framework/forms/MvFrame.h"
#include "framework/support/LoginDatabase.h"
#include "framework/support/MessageDialogAnswerer.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/app/Printer.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A frame that writes what reaches it into the log.
class TLogFrame : public TMvFrame {
    Q_OBJECT
public:
    // The log is held by reference, so it must outlive the frame.
    TLogFrame(QStringList &log, const char *name, QWidget *parent) : TMvFrame(parent), FLog(log)
    {
        SetName(QString::fromLatin1(name));
    }
    // Each override appends "Name:event", which lets the life-cycle tests read the order of calls
    // across several frames.
    void LoadConst() override { FLog << Name() + QStringLiteral(":texts"); }
    void FrameCreate(QObject *) override { FLog << Name() + QStringLiteral(":create"); }
    void FirstActivate(QObject *) override { FLog << Name() + QStringLiteral(":first"); }
    void FrameDestroy(QObject *) override { FLog << Name() + QStringLiteral(":destroy"); }

private:
    QStringList &FLog;
};

// A control that answers every frame message.
class TAnsweringPanel : public TPanel {
    Q_OBJECT
public:
    TAnsweringPanel(QStringList &log, QWidget *parent) : TPanel(parent), FLog(log) {}

protected:
    // Answers any message event with result 1 and consumes it; the broadcast test shows that this
    // stops the broadcast at this panel.
    bool event(QEvent *event) override
    {
        if (event->type() == TMessageEvent::EventType()) {
            auto *message = static_cast<TMessageEvent *>(event);
            FLog << QStringLiteral("answer:") + QString::number(message->Msg());
            message->SetResult(1);
            return true;
        }
        return TPanel::event(event);
    }

private:
    QStringList &FLog;
};

// Declared early so TBuild can name it.
class TSampleForm;
using TBuild = std::function<void(TSampleForm &)>;

// A framework window whose controls the test builds, as a descendant builds
// its own before the create handler runs.
class TSampleForm : public TMVForm {
    Q_OBJECT
public:
    // Both arguments may be empty: with no build nothing is added, and the logging overrides check
    // for a null log. AddFrame needs a log, though, since it dereferences FLog.
    TSampleForm(QStringList *log, const TBuild &build) : FLog(log)
    {
        if (build)
            build(*this);
    }
    // Logs ActState before the base handler runs; in the life-cycle test it is 1 at this point.
    void FirstActivate(QObject *Sender) override
    {
        if (FLog)
            *FLog << QStringLiteral("FirstActivate:") + QString::number(ActState);
        TMVForm::FirstActivate(Sender);
    }
    // Logs whether the window is enabled by the time the after-activation step runs.
    void AfterFirstActivate(QObject *Sender) override
    {
        if (FLog)
            *FLog << QStringLiteral("AfterFirstActivate:")
                         + (isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        TMVForm::AfterFirstActivate(Sender);
    }

    void BeforeChildReleased(const QString &ChildName) override
    {
        if (FLog)
            *FLog << QStringLiteral("before:") + ChildName;
        // Throws from the before hook; the closing test shows the after hook is then skipped and
        // close still succeeds.
        if (RefuseChild)
            throw std::runtime_error("refused");
    }
    void AfterChildReleased(const QString &ChildName) override
    {
        if (FLog)
            *FLog << QStringLiteral("after:") + ChildName;
    }
    bool RefuseChild = false;

    template <class C>
    C *Add(const char *name, QWidget *parent = nullptr)
    {
        // The form is always the owner; the parent defaults to the form when none is given.
        return MakeControl<C>(this, parent ? parent : this, name);
    }
    TLogFrame *AddFrame(const char *name, QWidget *parent = nullptr)
    {
        auto *frame = new TLogFrame(*FLog, name, parent ? parent : this);
        // Owned by the form even when parented to a panel; that ownership is what lets the window
        // reach the frame.
        frame->SetOwner(this);
        return frame;
    }
    TMVFunButton *AddButton(MVFunButtonTypes type, const char *name, QWidget *parent = nullptr)
    {
        auto *button = Add<TMVFunButton>(name, parent);
        button->SetButtonType(type);
        // Records the button's name on each click; Clicks is what the key and menu tests compare
        // against.
        button->OnClick = [this, button](QObject *) { Clicks << button->Name(); };
        return button;
    }
    TMenuItem *AddMenuItem(const char *name)
    {
        // Named only; the form matches items to buttons by name.
        auto *item = new TMenuItem(this);
        item->SetName(QString::fromLatin1(name));
        return item;
    }

    QStringList Clicks;

private:
    QStringList *FLog;
};

TSampleForm *MakeForm(const TBuild &build = {}, QStringList *log = nullptr)
{
    return TForm::Create<TSampleForm>(log, build);
}

// Sends the activation event directly, so a window is activated without being shown or waiting for
// the window system.
void Activate(QWidget *window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
}

class MVFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSession();
        // A fresh list of open windows per test, since the tests check window registration by
        // name.
        OpenWindows() = std::make_unique<TOpenWindowList>();
        Session().LoginRequired = false;
        Session().UserName = QStringLiteral("Kiss Anna");
        Session().Rendszerdatum = TDateTime::FromDate(QDate(2024, 3, 15));
    }
    void TearDown() override
    {
        // Restores the services copied when the fixture was built, before a test body changed
        // them.
        MVFormServices() = FServices;
        Hot_M() = nullptr;
        Application().RestoreStartupState();
        SetShellHandler({});
        SetPrintOutputFile({});
        ResetSession();
        ResetGlobalTranslator();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The hooks as the framework set them; tests that replace one put them back.
    const TMVFormServices FServices = MVFormServices();
};

TEST_F(MVFormTest, LifeCycleReachesTheFramesInOrder)
{
    QStringList log;
    auto *form = MakeForm(
        [](TSampleForm &f) {
            auto *panel = f.Add<TPanel>("Holder");
            // On the panel but owned by the window: it is reached.
            f.AddFrame("One", panel);
            f.AddFrame("Two");
        },
        &log);
    // For each frame, texts come before create, frame by frame in the order they were added,
    // including the frame placed on the panel.
    EXPECT_EQ(log, QStringList({"One:texts", "One:create", "Two:texts", "Two:create"}));
    EXPECT_EQ(form->Name(), "SampleForm");
    EXPECT_EQ(FindOpenWindow(QStringLiteral("SampleForm")), form);
    EXPECT_EQ(form->ActState, 0);
    EXPECT_TRUE(form->IsFirstActivate);
    // With no login required, the rights level is 1.
    EXPECT_EQ(form->MaxJogosultsag, 1) << "no login required: every right";

    log.clear();
    Activate(form);
    // The first activation logs ActState 1, then passes to each frame; after it ActState is 2.
    EXPECT_EQ(log, QStringList({"FirstActivate:1", "One:first", "Two:first"}));
    EXPECT_EQ(form->ActState, 2);
    // The window stays disabled until the posted message is sent; sending it enables the window
    // and then runs the after-activation step.
    EXPECT_FALSE(form->isEnabled()) << "disabled until the posted message is handled";
    QCoreApplication::sendPostedEvents(form);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(log.last(), "AfterFirstActivate:enabled");

    log.clear();
    // A second activation logs nothing and leaves ActState at 2.
    Activate(form);
    EXPECT_TRUE(log.isEmpty()) << "no second first activation";
    EXPECT_EQ(form->ActState, 2);

    // Deleting the form runs each frame's destroy hook in order and removes the form from the
    // open-window list.
    delete form;
    EXPECT_EQ(log, QStringList({"One:destroy", "Two:destroy"}));
    EXPECT_EQ(FindOpenWindow(QStringLiteral("SampleForm")), nullptr);
}

TEST_F(MVFormTest, BroadcastStopsAtTheFirstReceiverThatAnswers)
{
    QStringList log;
    std::unique_ptr<TSampleForm> form(MakeForm(
        [&log](TSampleForm &f) {
            f.AddFrame("One");
            auto *answering = new TAnsweringPanel(log, &f);
            answering->SetOwner(&f);
            f.AddFrame("Two");
        },
        &log));
    // The panel sits between the two frames and answers the create broadcast, so Two never gets
    // its texts or create call.
    EXPECT_EQ(log, QStringList({"One:texts", "One:create", "answer:1278"}));
    log.clear();
    // The broadcast returns the answering panel's result, 1; One is reached first, and Two is
    // never reached.
    EXPECT_EQ(form->BroadcastToControls(WM_FRAMEFIRSTACTIVATE), 1);
    EXPECT_EQ(log, QStringList({"One:first", "answer:1279"}));
}

TEST_F(MVFormTest, SkippedSetupStillActivatesAndDestroys)
{
    // Skipping setup drops the create hooks, the registration, the system menu and the
    // translation. The default colours are still set, and activation and destruction still reach
    // the frames.
    Session().SkipFormSetup = true;
    QStringList log;
    auto *form = MakeForm([](TSampleForm &f) { f.AddFrame("One"); }, &log);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(FindOpenWindow(QStringLiteral("SampleForm")), nullptr);
    EXPECT_TRUE(form->IsFirstActivate);
    EXPECT_EQ(form->Colors.EnaBkgColor, clWindow);
    EXPECT_EQ(form->Colors.DisBkgColor, DisabledBkgColor);
    EXPECT_EQ(form->Colors.DisFontColor, clGrayText);
    EXPECT_TRUE(form->SystemMenuPopup() == nullptr);

    Activate(form);
    EXPECT_EQ(log, QStringList({"FirstActivate:1", "One:first"}));
    QCoreApplication::sendPostedEvents(form);
    log.clear();
    delete form;
    EXPECT_EQ(log, QStringList({"One:destroy"}));
}

TEST_F(MVFormTest, ActivationWithAnOpenChildBringsTheChildForward)
{
    std::unique_ptr<TSampleForm> parent(MakeForm());
    std::unique_ptr<TSampleForm> child(MakeForm());
    // Linked by hand: while the child is open and not closing, activating the parent gives
    // ActState 3 and leaves the first activation pending.
    parent->Family().ChildWindow = child.get();
    child->Family().ParentWindow = parent.get();
    Activate(parent.get());
    EXPECT_EQ(parent->ActState, 3);
    EXPECT_TRUE(parent->IsFirstActivate) << "the first activation waits for the child";
    // Once the child is marked as closing, the same activation goes ahead: ActState becomes 2 and
    // the first activation is done.
    child->IsCloseing = true;
    Activate(parent.get());
    EXPECT_EQ(parent->ActState, 2);
    EXPECT_FALSE(parent->IsFirstActivate);
}

TEST_F(MVFormTest, ClosingTellsTheParentAndSwallowsItsError)
{
    // Run once normally and once with the parent's before hook throwing. In both runs the close
    // succeeds, the parent is enabled again and the child is freed on the next deferred deletion.
    for (const bool refuse : {false, true}) {
        QStringList log;
        std::unique_ptr<TSampleForm> parent(MakeForm({}, &log));
        parent->RefuseChild = refuse;
        QPointer<TSampleForm> child(MakeForm([](TSampleForm &f) { f.SetName(QStringLiteral("Gyerek")); }));
        child->Family().ParentWindow = parent.get();
        parent->Family().ChildWindow = child.data();
        parent->setEnabled(false);
        child->show();
        EXPECT_TRUE(child->close());
        EXPECT_TRUE(child->IsCloseing);
        EXPECT_TRUE(parent->isEnabled());
        // A refusal stops the report after "before"; the name "Gyerek" is reported upper-cased.
        if (refuse)
            EXPECT_EQ(log, QStringList({"before:GYEREK"}));
        else
            EXPECT_EQ(log, QStringList({"before:GYEREK", "after:GYEREK"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(child.isNull()) << "a window that is not modal is freed on close";
    }
}

TEST_F(MVFormTest, StandardButtonsAreFoundByTypeAndTheLastOneWins)
{
    TMVFunButton *second = nullptr;
    std::unique_ptr<TSampleForm> form(MakeForm([&second](TSampleForm &f) {
        f.AddButton(MVFunButtonTypes::Uj, "UjBtn1");
        second = f.AddButton(MVFunButtonTypes::Uj, "UjBtn2");
        f.AddButton(MVFunButtonTypes::Nyomtat, "NyoBtn");
        f.AddButton(MVFunButtonTypes::Rogzit, "RogBtn");
    }));
    // Two buttons of the same type: the pointer holds the one added last. The Uj button's group
    // index is set to 999, while the other types keep 0.
    EXPECT_EQ(form->Uj, second);
    EXPECT_EQ(form->Uj->GroupIndex(), 999);
    EXPECT_EQ(form->Nyo->GroupIndex(), 0);
    EXPECT_EQ(form->Rog->Name(), "RogBtn");
    EXPECT_EQ(form->Kil, nullptr);

    // With DoNotTouchGroupIndex set before the buttons are found, no group index is changed.
    std::unique_ptr<TSampleForm> kept(MakeForm([](TSampleForm &f) {
        f.DoNotTouchGroupIndex = true;
        f.AddButton(MVFunButtonTypes::Modosit, "ModBtn");
    }));
    EXPECT_EQ(kept->Mod->GroupIndex(), 0);
}

TEST_F(MVFormTest, WindowWithoutStandardComponentsIgnoresTheKeys)
{
    std::unique_ptr<TSampleForm> form(MakeForm());
    Activate(form.get());
    QCoreApplication::sendPostedEvents(form.get());
    // Without buttons, Esc and Ctrl+X, K, O and A are left unhandled, while Ctrl+P is still
    // reported as handled.
    for (int key : {int(Qt::Key_Escape)})
        EXPECT_FALSE(form->FormKeyDown(key, Qt::NoModifier));
    for (int key : {int(Qt::Key_X), int(Qt::Key_K), int(Qt::Key_O), int(Qt::Key_A)})
        EXPECT_FALSE(form->FormKeyDown(key, Qt::ControlModifier));
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_P, Qt::ControlModifier)) << "Ctrl+P is always consumed";
    EXPECT_TRUE(form->close());
}

// Each row gives a key, its modifiers, an optional menu item, the clicks expected and whether the
// key counts as handled. Extra modifiers (Shift+Esc, Ctrl+Shift+P) are not handled. Ctrl+P with a
// MENYOMTAT item is handled without clicking the button. Ctrl+X with a MEKILEP item is neither
// handled nor clicked.
TEST_F(MVFormTest, KeyTable)
{
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Menu;
        QStringList Clicked;
        bool Taken;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, nullptr, {"KilBtn"}, true},
        {Qt::Key_Escape, Qt::ShiftModifier, nullptr, {}, false},
        {Qt::Key_P, Qt::ControlModifier, nullptr, {"NyoBtn"}, true},
        {Qt::Key_P, Qt::ControlModifier, "MENYOMTAT", {}, true},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, nullptr, {}, false},
        {Qt::Key_X, Qt::ControlModifier, nullptr, {"KilBtn"}, true},
        {Qt::Key_X, Qt::ControlModifier, "MEKILEP", {}, false},
        {Qt::Key_O, Qt::ControlModifier, nullptr, {"JovBtn"}, true},
        {Qt::Key_A, Qt::ControlModifier, nullptr, {"ViszBtn"}, true},
        {Qt::Key_Q, Qt::ControlModifier, nullptr, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1 menu %2").arg(c.Key).arg(QString::fromLatin1(c.Menu)).toStdString());
        // A new form per row, so Clicks never carries over from one row to the next.
        std::unique_ptr<TSampleForm> form(MakeForm([&c](TSampleForm &f) {
            f.AddButton(MVFunButtonTypes::Kilep, "KilBtn");
            f.AddButton(MVFunButtonTypes::Nyomtat, "NyoBtn");
            f.AddButton(MVFunButtonTypes::Jovahagy, "JovBtn");
            f.AddButton(MVFunButtonTypes::Visszavon, "ViszBtn");
            f.AddButton(MVFunButtonTypes::Nez, "NezBtn");
            if (c.Menu)
                f.AddMenuItem(c.Menu);
        }));
        // Shown, because the escape test shows a hidden exit button is passed over.
        form->show();
        EXPECT_EQ(form->FormKeyDown(c.Key, c.Modifiers), c.Taken);
        EXPECT_EQ(form->Clicks, c.Clicked);
    }
}

TEST_F(MVFormTest, EscapeFallsBackToTheViewButtonWhenExitIsNotReady)
{
    // The exit button is made unusable either by hiding it or by disabling it. Esc then clicks the
    // view button instead, Ctrl+X has no fallback and is not handled, and the window stays open.
    for (const bool hide : {true, false}) {
        std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
            f.AddButton(MVFunButtonTypes::Kilep, "KilBtn");
            f.AddButton(MVFunButtonTypes::Nez, "NezBtn");
        }));
        form->show();
        if (hide)
            form->Kil->hide();
        else
            form->Kil->setEnabled(false);
        EXPECT_TRUE(form->FormKeyDown(Qt::Key_Escape, Qt::NoModifier));
        EXPECT_FALSE(form->FormKeyDown(Qt::Key_X, Qt::ControlModifier));
        EXPECT_EQ(form->Clicks, QStringList({"NezBtn"}));
        EXPECT_TRUE(form->isVisible());
    }
}

// A real key press through Qt: the window's key preview takes Ctrl+O and clicks the button, so the
// focused edit gets no text.
TEST_F(MVFormTest, KeysReachTheWindowBeforeTheFocusedEdit)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.AddButton(MVFunButtonTypes::Jovahagy, "JovBtn");
        f.Add<TEdit>("Edit");
    }));
    form->show();
    // Shown and activated: the window takes input once its first
    // activation has finished.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form->ActState == 2 && form->isEnabled(); }));
    auto *edit = form->findChild<TEdit *>(QStringLiteral("Edit"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form->Clicks, QStringList({"JovBtn"}));
    EXPECT_EQ(edit->text(), "");
}

// With KilNice set, clicking the exit button runs the handler saved from the second button twice
// and never the exit button's own handler. It leaves KilepClk false, and the window is destroyed
// exactly once.
TEST_F(MVFormTest, ExitWithBothButtonsCallsTheSavedHandlerOncePerButtonAndClosesOnce)
{
    bool exitOwnHandler = false;
    int savedHandler = 0;
    int closes = 0;
    QPointer<TSampleForm> form(MakeForm([&exitOwnHandler](TSampleForm &f) {
        f.AddButton(MVFunButtonTypes::Kilep, "KilBtn")->OnClick = [&exitOwnHandler](QObject *) {
            exitOwnHandler = true;
        };
    }));
    auto *nice = MakeControl<TMVNiceButton>(form.data(), form.data(), "KilNiceBtn");
    nice->OnClick = [&savedHandler] { ++savedHandler; };
    // The second button's handler is saved last and is the one kept.
    form->SetKilNice(nice);
    QObject::connect(form.data(), &QObject::destroyed, [&closes] { ++closes; });
    form->show();
    form->Kil->Click();
    EXPECT_EQ(savedHandler, 2);
    EXPECT_FALSE(exitOwnHandler);
    EXPECT_FALSE(form->KilepClk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(form.isNull());
}

// Setting the same button twice must not wrap its handler in itself: one click still runs it once,
// and the window still closes.
TEST_F(MVFormTest, TheSecondExitButtonSetAgainKeepsItsOwnHandler)
{
    int savedHandler = 0;
    QPointer<TSampleForm> form(MakeForm());
    auto *nice = MakeControl<TMVNiceButton>(form.data(), form.data(), "KilNiceBtn");
    nice->OnClick = [&savedHandler] { ++savedHandler; };
    form->SetKilNice(nice);
    form->SetKilNice(nice);
    EXPECT_EQ(form->KilNice(), nice);
    form->show();
    nice->Click();
    EXPECT_EQ(savedHandler, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(MVFormTest, ExitButtonAloneRunsItsOwnHandlerAndCloses)
{
    QList<QObject *> senders;
    QPointer<TSampleForm> form(MakeForm([&senders](TSampleForm &f) {
        // Ctrl+X clicks the exit button, which runs its own handler with the button as sender,
        // hides the window and frees it later.
        f.AddButton(MVFunButtonTypes::Kilep, "KilBtn")->OnClick = [&senders](QObject *sender) { senders << sender; };
    }));
    form->show();
    QObject *exit = form->Kil;
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(senders, QList<QObject *>({exit}));
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(MVFormTest, VetoKeepsTheWindowOpen)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) { f.AddButton(MVFunButtonTypes::Kilep, "KilBtn"); }));
    QStringList events;
    // Setting stop in OnBeforeClick sets KilepStop and skips the click, the after handler and the
    // closing.
    form->Kil->OnBeforeClick = [&events](QObject *, bool &stop) {
        events << QStringLiteral("before");
        stop = true;
    };
    form->Kil->OnAfterClick = [&events](QObject *) { events << QStringLiteral("after"); };
    form->show();
    form->Kil->Click();
    EXPECT_TRUE(form->KilepStop);
    EXPECT_FALSE(form->KilepClk);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Clicks.isEmpty());
    EXPECT_EQ(events, QStringList({"before"}));

    // An empty before handler lets the click through: the button's handler, then the after
    // handler, then the window hides.
    form->Kil->OnBeforeClick = [](QObject *, bool &) {};
    form->Kil->Click();
    EXPECT_FALSE(form->KilepStop);
    EXPECT_EQ(form->Clicks, QStringList({"KilBtn"}));
    EXPECT_EQ(events, QStringList({"before", "after"}));
    EXPECT_FALSE(form->isVisible());
    // The closed window is handed to the event loop for deletion instead of to the unique_ptr.
    form.release()->deleteLater();
}

TEST_F(MVFormTest, MenuItemsClickTheirButtons)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.AddButton(MVFunButtonTypes::Nyomtat, "NyoBtn");
        f.AddButton(MVFunButtonTypes::Rogzit, "RogBtn");
        f.AddButton(MVFunButtonTypes::Torol, "TorBtn");
        // Item names are matched without regard to case, so "meNyomtat" is found as MenNyo.
        f.AddMenuItem("meNyomtat");
        f.AddMenuItem("MEROGZIT");
        f.AddMenuItem("METOROL");
        f.AddMenuItem("MEUJ");
    }));
    form->show();
    // A disabled button is not clicked through its menu item, and MEUJ has no matching button, so
    // only two clicks are logged.
    form->Tor->setEnabled(false);
    ASSERT_NE(form->MenNyo, nullptr);
    form->MenNyo->Click();
    form->MenRog->Click();
    form->MenTor->Click();
    form->MenUj->Click();
    EXPECT_EQ(form->Clicks, QStringList({"NyoBtn", "RogBtn"}));
}

TEST_F(MVFormTest, StatusPanelsAfterActivation)
{
    Session().StatusInfoText = QStringLiteral("Teszt");
    std::unique_ptr<TSampleForm> form(MakeForm());
    Activate(form.get());
    const TStatusBar &bar = *form->StatuszSor;
    // Five panels, in order: the window name upper-cased, the system date in "ddddd" format, the
    // session's StatusInfoText, the user label, and an owner-drawn message panel.
    ASSERT_EQ(bar.PanelCount(), 5);
    EXPECT_EQ(bar.Panel(0).Text, "SAMPLEFORM");
    EXPECT_EQ(bar.Panel(1).Text, FormatDateTime(QStringLiteral("ddddd"), Session().Rendszerdatum));
    EXPECT_EQ(bar.Panel(2).Text, "Teszt");
    EXPECT_EQ(bar.Panel(3).Text, "Felhasználó: Kiss Anna");
    EXPECT_EQ(bar.Panel(4).Style, TStatusPanelStyle::OwnerDraw);

    // With DoNotTouchStatuszSor3 set, panel 3 keeps its "?".
    std::unique_ptr<TSampleForm> untouched(MakeForm([](TSampleForm &f) { f.DoNotTouchStatuszSor3 = true; }));
    Activate(untouched.get());
    EXPECT_EQ(untouched->StatuszSor->Panel(3).Text, "?");
}

TEST_F(MVFormTest, MessagePanelIsDrawnInTheColourOfItsType)
{
    std::unique_ptr<TSampleForm> form(MakeForm());
    form->show();
    TStatusBar &bar = *form->StatuszSor;
    // Inset by one pixel on each side, so the panel's border does not count.
    const QRect rect = bar.PanelRect(4).adjusted(1, 1, -1, -1);
    // Whether any pixel of the panel passes the test; and the number of
    // colours in it.
    const auto anyPixel = [&bar, &rect](const std::function<bool(const QColor &)> &test) {
        const QImage image = bar.grab().toImage();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // With empty text every pixel matches the first one, so only the brush was drawn.
    const QColor first = bar.grab().toImage().pixelColor(rect.topLeft());
    EXPECT_FALSE(anyPixel([&first](const QColor &c) { return c != first; }))
        << "empty text and prefix: only the brush";

    const auto reddish = [](const QColor &c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    const auto greenish = [](const QColor &c) { return c.green() > 90 && c.red() < 70 && c.blue() < 70; };
    bar.SetPanelText(4, QStringLiteral("Hibás adat"));
    // Message type 1 must draw the text reddish with nothing greenish, and type 3 the reverse; the
    // thresholds keep the two colours apart.
    form->LastMsgType = 1;
    EXPECT_TRUE(anyPixel(reddish));
    EXPECT_FALSE(anyPixel(greenish));
    form->LastMsgType = 3;
    EXPECT_TRUE(anyPixel(greenish));
    EXPECT_FALSE(anyPixel(reddish));
}

TEST_F(MVFormTest, ToolBarLayout)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.resize(500, 300);
        auto *bar = f.Add<TPanel>("ToolBar");
        // Every button starts at (300, 7), so the expected places prove that the layout moved
        // them.
        for (auto [type, name] : std::initializer_list<std::pair<MVFunButtonTypes, const char *>>{
                 {MVFunButtonTypes::Modosit, "ModBtn"},
                 {MVFunButtonTypes::Uj, "UjBtn"},
                 {MVFunButtonTypes::Torol, "TorBtn"},
                 {MVFunButtonTypes::Nez, "NezBtn"},
                 {MVFunButtonTypes::Rogzit, "RogBtn"},
                 {MVFunButtonTypes::Elvet, "ElvBtn"},
                 {MVFunButtonTypes::Kilep, "KilBtn"},
                 {MVFunButtonTypes::Nyomtat, "NyoBtn"}})
            f.AddButton(type, name, bar)->move(300, 7);
    }));
    // Scales a 96-dpi pixel value to the screen: at 120 dpi, s(45) = 45×120/96 = 56.25, rounded to
    // 56.
    const auto s = [](int pixels) { return MulDiv(pixels, Screen().PixelsPerInch(), 96); };
    auto *bar = form->findChild<TPanel *>(QStringLiteral("ToolBar"));
    EXPECT_EQ(bar->height(), s(42));
    EXPECT_EQ(bar->width(), form->width());
    EXPECT_EQ(bar->geometry().bottom() + 1, form->StatuszSor->y()) << "just above the status bar";
    EXPECT_EQ(bar->Color(), 0xA5C7DE);
    // Modosit, Uj and Torol take the places 0, s(45) and s(90), and Nez, Rogzit and Elvet take the
    // same three. Kilep and Nyomtat are counted in from the bar's right edge. Torol, Kilep and
    // Nyomtat get y = s(1), while the rest keep 7.
    EXPECT_EQ(form->Mod->pos(), QPoint(0, 7));
    EXPECT_EQ(form->Uj->pos(), QPoint(s(45), 7));
    EXPECT_EQ(form->Tor->pos(), QPoint(s(90), s(1)));
    EXPECT_EQ(form->Nez->pos(), QPoint(0, 7));
    EXPECT_EQ(form->Rog->pos(), QPoint(s(45), 7));
    EXPECT_EQ(form->Elv->pos(), QPoint(s(90), 7));
    EXPECT_EQ(form->Kil->pos(), QPoint(bar->width() - s(45), s(1)));
    EXPECT_EQ(form->Nyo->pos(), QPoint(bar->width() - s(90), s(1)));

    // A hidden first button leaves its place to the next one.
    form->Mod->hide();
    form->AllignToolBar();
    EXPECT_EQ(form->Uj->x(), 0);
    EXPECT_EQ(form->Tor->x(), s(45));
}

TEST_F(MVFormTest, ExitOnTheCutPanelSitsAtTheTop)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        auto *bar = f.Add<TPanel>("ToolBar");
        auto *cut = f.Add<TPanel>("CutPanel", bar);
        f.AddButton(MVFunButtonTypes::Kilep, "KilBtn", cut);
    }));
    // The exit button on the cut panel sits at y 0, not at the s(1) it gets on the toolbar itself.
    EXPECT_EQ(form->Kil->y(), 0);
}

TEST_F(MVFormTest, CreateSetsTheWindowUp)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) { f.resize(400, 200); }));
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->BorderStyle(), TBorderStyle::Single);
    EXPECT_FALSE(form->MinimizeButton());
    // Height grows by the status bar's height plus one: with a 22-pixel bar, 200 becomes 223.
    EXPECT_EQ(form->height(), 200 + form->StatuszSor->height() + 1);
    EXPECT_EQ(form->Transl->ListConst().Values(QStringLiteral("HRobj_CloseQueryAlert")),
              "Az ablak bezárásához használja a \"Kilépés\" gombot.");

    // The DoNot flags keep the sizeable border, the minimize button and the height as built.
    std::unique_ptr<TSampleForm> kept(MakeForm([](TSampleForm &f) {
        f.resize(400, 200);
        f.DoNotBorderSingle = true;
        f.DoNotBorderIcons = true;
        f.DoNotIncreaseHeight = true;
    }));
    EXPECT_EQ(kept->BorderStyle(), TBorderStyle::Sizeable);
    EXPECT_TRUE(kept->MinimizeButton());
    EXPECT_EQ(kept->height(), 200);

    // A sizeable window keeps its border but offers the system menu alone.
    std::unique_ptr<TSampleForm> sizeable(MakeForm([](TSampleForm &f) { f.DoNotBorderSingle = true; }));
    EXPECT_EQ(sizeable->BorderStyle(), TBorderStyle::Sizeable);
    EXPECT_FALSE(sizeable->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(sizeable->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sizeable->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(MVFormTest, LocalisationItemGoesToTheRegisteredHandler)
{
    QList<TMVForm *> opened;
    MVFormServices().ShowFormLocalization = [&opened](TMVForm &form) { opened << &form; };
    std::unique_ptr<TSampleForm> form(MakeForm());
    // The system menu gets a separator and one item; triggering the item calls the registered
    // ShowFormLocalization with this form.
    QMenu *menu = form->SystemMenuPopup();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isSeparator());
    EXPECT_EQ(menu->actions()[1]->text(), "Lokalizáció");
    menu->actions()[1]->trigger();
    EXPECT_EQ(opened, QList<TMVForm *>({form.get()}));
    // Another system command returns 0 and does not call the handler.
    EXPECT_EQ(Perform(form.get(), WM_SYSCOMMAND, 0xF060), 0) << "other commands are left to the platform";
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MVFormTest, PrintScreenPrintsTheWindowToPdf)
{
    tptest::TempDir dir;
    const QString pdf = dir.File(QStringLiteral("window.pdf"));
    SetPrintOutputFile(pdf);
    std::unique_ptr<TSampleForm> form(MakeForm());
    form->show();
    // Print Screen writes the window to the PDF file set by SetPrintOutputFile; the header and a
    // minimum size show a real document was written.
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_Print, Qt::NoModifier));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 1000);
}

TEST_F(MVFormTest, FormKeyUpMovesTheMainWindow)
{
    std::unique_ptr<TSampleForm> main(MakeForm());
    main->move(200, 150);
    Application().SetMainForm(main.get());
    std::unique_ptr<TSampleForm> form(MakeForm());
    // Ctrl+K alone leaves the main window where it is; Ctrl+Alt+K moves it to (1, 1).
    form->FormKeyUp(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(main->pos(), QPoint(200, 150));
    form->FormKeyUp(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(main->pos(), QPoint(1, 1));
    Application().RestoreStartupState();
}

TEST_F(MVFormTest, FrameFindsItsWindowThroughAPanel)
{
    QStringList log;
    std::unique_ptr<TSampleForm> form(MakeForm());
    auto *panel = form->Add<TPanel>("Holder");
    TLogFrame frame(log, "Inner", panel);
    // The frame finds its window through the panel between them, and its CheckDCTag follows that
    // window's flag.
    EXPECT_EQ(frame.ParentMVForm(), form.get());
    EXPECT_FALSE(frame.CheckDCTag());
    form->CheckDCTag = true;
    EXPECT_TRUE(frame.CheckDCTag());
    TForm plain;
    TLogFrame loose(log, "Loose", &plain);
    // Without a TMVForm above it, a frame finds no window and CheckDCTag returns true.
    EXPECT_EQ(loose.ParentMVForm(), nullptr);
    EXPECT_TRUE(loose.CheckDCTag());
}

// The window's texts come from HOTTRL when translation is on.
TEST_F(MVFormTest, TranslatesItsComponentsAtCreate)
{
    tptest::LoginDatabase db;
    // Rows are keyed by the upper-cased window name, the language code and a key: Form_Caption for
    // the caption, or a component's name. Only the language-2 rows apply, since LanguageCode is 2.
    db.Exec(QStringLiteral("insert into HOTTRL values ('SAMPLEFORM', 2, 'Form_Caption', 'Sample window')"));
    db.Exec(QStringLiteral("insert into HOTTRL values ('SAMPLEFORM', 2, 'NevLbl', 'Name:')"));
    db.Exec(QStringLiteral("insert into HOTTRL values ('SAMPLEFORM', 3, 'NevLbl', 'Name (de):')"));
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    OpenWindows() = std::make_unique<TOpenWindowList>();
    Session().LoginRequired = false;
    Session().TranslateOn = true;
    Session().LanguageCode = 2;
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.SetCaption(QStringLiteral("Minta"));
        f.Add<TLabel>("NevLbl")->SetCaption(QStringLiteral("Név:"));
    }));
    EXPECT_EQ(form->Caption(), "Sample window");
    EXPECT_EQ(form->findChild<TLabel *>(QStringLiteral("NevLbl"))->Caption(), "Name:");

    // With translation off, the caption set in the build stays.
    Session().TranslateOn = false;
    std::unique_ptr<TSampleForm> untranslated(MakeForm([](TSampleForm &f) { f.SetCaption(QStringLiteral("Minta")); }));
    EXPECT_EQ(untranslated->Caption(), "Minta");
    Hot_M() = nullptr;
}

// The help file's topics stand unpacked in a folder of its name.
TEST_F(MVFormTest, HelpOpensTheWindowsTopicFromTheStoredFolder)
{
    tptest::TempDir help;
    const QString topic = help.Write(QStringLiteral("Morvane/Sam/SampleForm.htm"), "<html>Minta ablak</html>");
    const QString ownTopic = help.Write(QStringLiteral("Sam/SampleForm.htm"), "<html>Minta ablak</html>");
    tptest::LoginDatabase db;
    // The help folder comes from the HOTSYS row RE_HELP and is remembered in Session().HelpDir
    // with a trailing slash.
    db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'RE_HELP', '%1')").arg(help.Path()));
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    QList<TShellRequest> requests;
    SetShellHandler([&requests](const TShellRequest &request) {
        requests << request;
        return TShellResult{};
    });
    tptest::MessageDialogAnswerer answerer;
    std::unique_ptr<TSampleForm> form(MakeForm());
    // The help file's name with or without its extension, or none: its
    // topics, or the folder's own.
    for (const char *helpFile : {"Morvane.chm", "Morvane", ""}) {
        SCOPED_TRACE(helpFile);
        Application().SetHelpFile(QString::fromLatin1(helpFile));
        requests.clear();
        EXPECT_TRUE(form->FormKeyDown(Qt::Key_F1, Qt::NoModifier));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Action, TShellAction::Open);
        EXPECT_EQ(requests[0].Address, QUrl::fromLocalFile(*helpFile ? topic : ownTopic));
    }
    EXPECT_EQ(Session().HelpDir, help.Path() + "/") << "remembered for later presses";
    EXPECT_TRUE(answerer.Texts().isEmpty());
    Hot_M() = nullptr;
    Application().RestoreStartupState();
}

TEST_F(MVFormTest, HelpThatCannotBeShownSaysSo)
{
    tptest::TempDir help;
    Session().HelpDir = help.Path();
    Application().SetHelpFile(QStringLiteral("Morvane.chm"));
    int handed = 0;
    TShellResult answer{QStringLiteral("nincs böngésző")};
    SetShellHandler([&](const TShellRequest &) {
        ++handed;
        return answer;
    });
    tptest::MessageDialogAnswerer answerer;
    std::unique_ptr<TSampleForm> form(MakeForm());
    // With the topic missing, the shell is never asked. Once the topic exists, the shell's error
    // answer is reported. Both cases show the same message.
    form->FormKeyDown(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(handed, 0) << "the topic is missing";
    help.Write(QStringLiteral("Morvane/Sam/SampleForm.htm"), "<html>Minta ablak</html>");
    form->FormKeyDown(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(handed, 1) << "the opener fails";
    EXPECT_EQ(answerer.Texts(), QStringList({"A súgó nem érhető el!", "A súgó nem érhető el!"}));
    Application().RestoreStartupState();
}

TEST_F(MVFormTest, HelpWithoutAFolderSaysSo)
{
    bool started = false;
    SetShellHandler([&started](const TShellRequest &) {
        started = true;
        return TShellResult{};
    });
    // With no database there is no help folder: clicking the MEHELP item shows the message in a
    // copyable dialog and starts nothing. The timer reads the dialog's text and closes it.
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) { f.AddMenuItem("MEHELP"); }));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto *dialog = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->CopyText();
        dialog->SetModalResult(mrOk);
    });
    form->MenHel->Click();
    EXPECT_TRUE(shown.contains(QStringLiteral("A súgó nem érhető el!"))) << shown.toStdString();
    EXPECT_FALSE(started);
}

TEST_F(MVFormTest, AdjustFontSizeSizesTheEditsOnly)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        auto *panel = f.Add<TPanel>("Holder");
        f.Add<TEdit>("Edit", panel);
        f.Add<TLabel>("Label", panel)->setFont(QFont(QStringLiteral("Sans"), 13));
    }));
    const int windowSize = form->font().pointSize();
    form->AdjustFontSize();
    // Only the edit gets resized: 8 points on screens less than 769 pixels high, otherwise 10. The
    // label's 13 points and the window's own size stay.
    EXPECT_EQ(form->findChild<TEdit *>(QStringLiteral("Edit"))->font().pointSize(), Screen().Height() < 769 ? 8 : 10);
    EXPECT_EQ(form->findChild<TLabel *>(QStringLiteral("Label"))->font().pointSize(), 13);
    EXPECT_EQ(form->font().pointSize(), windowSize);
}

TEST_F(MVFormTest, AfterCreateTheSearchButtonsAreWiredTheVersionShownAndTheFocusMarked)
{
    QStringList calls;
    MVFormServices().WireSearchButtons = [&calls](TMVForm &f) { calls << QStringLiteral("wire:") + f.Name(); };
    Session().VersionWarning = QStringLiteral("Új verzió!");
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.SetCaption(QStringLiteral("Minta"));
        f.Add<TEdit>("Edit");
    }));
    // WireSearchButtons runs once, during creation, with the new form.
    EXPECT_EQ(calls, QStringList({"wire:SampleForm"}));
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form->ActState == 2 && form->isEnabled(); }));
    // After activation the session's VersionWarning is appended to the caption after " >>> ". The
    // focused edit is marked, because the window sets up a focus highlighter.
    EXPECT_EQ(form->Caption(), "Minta >>> Új verzió!");
    auto *edit = form->findChild<TEdit *>(QStringLiteral("Edit"));
    edit->setFocus();
    EXPECT_EQ(edit->Color(), FocusColor);
    form->SetDisableChangeColor(true);
    EXPECT_TRUE(form->DisableChangeColor());
}

TEST_F(MVFormTest, NoNewVersionIsKnownWithoutADatabase)
{
    // With no database, no version warning is added and the caption stays as set.
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) { f.SetCaption(QStringLiteral("Minta")); }));
    Activate(form.get());
    QCoreApplication::sendPostedEvents(form.get());
    EXPECT_EQ(form->Caption(), "Minta");
}

TEST_F(MVFormTest, Screenshot)
{
    std::unique_ptr<TSampleForm> form(MakeForm([](TSampleForm &f) {
        f.SetCaption(QStringLiteral("Mintaablak"));
        auto *frame = new TMvFrame(&f);
        frame->SetOwner(&f);
        frame->setGeometry(10, 10, 300, 120);
        frame->setAutoFillBackground(true);
        auto *label = MakeControl<TLabel>(frame, frame, "NevLbl");
        label->SetCaption(QStringLiteral("Név:"));
        label->move(10, 12);
        auto *edit = MakeControl<TEdit>(frame, frame, "NevEdit");
        edit->setGeometry(60, 10, 200, edit->sizeHint().height());
        edit->setText(QStringLiteral("Kovács Péter"));
        auto *code = MakeControl<TEdit>(frame, frame, "KodEdit");
        code->setGeometry(60, 50, 100, code->sizeHint().height());
        // Tag 4 and the frame's browse state are part of the saved picture; the test checks only
        // that the window ends up enabled.
        code->SetTag(4);
        frame->SetState(TDataSetState::dsBrowse);
        auto *bar = f.Add<TPanel>("ToolBar");
        f.AddButton(MVFunButtonTypes::Modosit, "ModBtn", bar);
        f.AddButton(MVFunButtonTypes::Uj, "UjBtn", bar);
        f.AddButton(MVFunButtonTypes::Torol, "TorBtn", bar);
        f.AddButton(MVFunButtonTypes::Nyomtat, "NyoBtn", bar);
        f.AddButton(MVFunButtonTypes::Kilep, "KilBtn", bar);
    }));
    form->show();
    Activate(form.get());
    QCoreApplication::sendPostedEvents(form.get());
    form->StatuszSor->SetPanelText(4, QStringLiteral("Az adatok rögzítve."));
    form->LastMsgType = 3;
    // Saved after the first activation and with a success-type message in panel 4, so the picture
    // shows the finished window.
    tptest::SaveScreenshot(form.get(), QStringLiteral("mvform.png"));
    EXPECT_TRUE(form->isEnabled());
}

} // namespace

#include "MVFormTest.moc"
