/*
 * Tests the modal loop of TForm: how ShowModal ends and with which result, when the window
 * actually closes, and how Enter and Esc reach the default and Cancel buttons. DialogForm supplies
 * an edit and OK, Cancel and other buttons, records which buttons were clicked, can refuse closing
 * and can set a result from its show handler. RunModal queues the test's action so it runs inside
 * the modal loop, and starts a guard that forces the loop to end with GuardResult if nothing else
 * does. Later defers a step until the events queued before it have run. The fixture restores the
 * application's startup state after each test.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// No test gives a form -1, so a loop ended by the guard returns a value no expectation accepts,
// and variables preset to it show whether a handler ran.
constexpr TModalResult GuardResult = -1;

// A form with an OK (default) and a Cancel button, as dialogs have them; it
// can refuse to close or set a result from its show handler.
class DialogForm : public TForm {
public:
    DialogForm()
    {
        Edit = MakeControl<TEdit>(this, this, "Edit");
        OkButton = MakeControl<TButton>(this, this, "OkButton");
        OkButton->SetModalResult(mrOk);
        OkButton->SetDefault(true);
        auto *panel = MakeControl<TPanel>(this, this, "ButtonPanel");
        CancelButton = MakeControl<TButton>(this, panel, "CancelButton");
        CancelButton->SetModalResult(mrCancel);
        CancelButton->SetCancel(true);
        OtherButton = MakeControl<TButton>(this, this, "OtherButton");
        // These slots run on every click, including clicks made by key presses, so Clicked lists
        // the clicked buttons by name in click order.
        for (TButton *button : {OkButton, CancelButton, OtherButton})
            connect(button, &QPushButton::clicked, this, [this, button] { Clicked << button->Name(); });
    }

    TEdit *Edit;
    TButton *OkButton;
    TButton *CancelButton;
    TButton *OtherButton;
    QStringList Clicked;
    bool RefuseClose = false;
    int CloseEvents = 0;
    TModalResult ResultOnShow = mrNone;

protected:
    void FormShow() override
    {
        // Only a value other than mrNone is applied; otherwise the form's result is left as it is.
        if (ResultOnShow != mrNone)
            SetModalResult(ResultOnShow);
    }
    void closeEvent(QCloseEvent *event) override
    {
        ++CloseEvents;
        // Ignoring the event leaves the window open; the refused-close test expects the modal
        // result to be back at mrNone afterwards.
        if (RefuseClose)
            event->ignore();
        else
            TForm::closeEvent(event);
    }
};

// Shows the form modally and runs `action` inside its loop; a guard ends a
// loop that does not end by itself.
TModalResult RunModal(TForm &form, const std::function<void()> &action)
{
    // Queued on the form with zero delay, the action is only delivered once ShowModal below has
    // entered its loop.
    QTimer::singleShot(0, &form, action);
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop has not ended within 5000 ms, the test fails and the guard sets GuardResult, so
    // ShowModal returns instead of hanging; being local, the guard is gone once RunModal returns.
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] {
        ADD_FAILURE() << "modal loop did not end";
        form.SetModalResult(GuardResult);
    });
    guard.start(5000);
    return form.ShowModal();
}

// Runs `then` once the events queued so far have been handled.
void Later(QObject *context, const std::function<void()> &then)
{
    QTimer::singleShot(0, context, then);
}

class FormTest : public ::testing::Test {
protected:
    void TearDown() override { Application().RestoreStartupState(); }
};

} // namespace

TEST_F(FormTest, AClickedButtonEndsTheLoopWithItsResult)
{
    // Covers each button result the loop should return unchanged; a fresh form per result keeps a
    // previous loop's state out.
    for (TModalResult result : {mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrClose, mrHelp, mrAll,
                                mrNoToAll, mrYesToAll}) {
        DialogForm form;
        form.OtherButton->SetModalResult(result);
        EXPECT_EQ(RunModal(form, [&form] { form.OtherButton->Click(); }), result);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.Modal());
        EXPECT_EQ(form.ModalResult(), result);
        EXPECT_EQ(form.windowModality(), Qt::NonModal);
    }
}

TEST_F(FormTest, TheWindowClosesOnlyAfterTheClickHandlerReturns)
{
    DialogForm form;
    bool visibleInHandler = false;
    TModalResult resultInHandler = mrNone;
    // Connected after the form's own slot, this runs inside the click, before any closing, so it
    // sees the window still shown and the result already set to mrOk.
    QObject::connect(form.OkButton, &QPushButton::clicked, &form, [&] {
        visibleInHandler = form.isVisible();
        resultInHandler = form.ModalResult();
    });
    EXPECT_EQ(RunModal(form, [&form] { form.OkButton->Click(); }), mrOk);
    EXPECT_TRUE(visibleInHandler);
    EXPECT_EQ(resultInHandler, mrOk);
    EXPECT_EQ(form.CloseEvents, 1);
}

TEST_F(FormTest, AClickHandlerDecidesOverTheButtonsResult)
{
    DialogForm form;
    // A check that fails keeps the window open; a button without a result
    // whose handler sets one ends it.
    bool checkFails = true;
    // Resetting the result to mrNone inside the click handler cancels the OK button's mrOk, so the
    // loop keeps running.
    QObject::connect(form.OkButton, &QPushButton::clicked, &form, [&] {
        if (checkFails)
            form.SetModalResult(mrNone);
    });
    QObject::connect(form.OtherButton, &QPushButton::clicked, &form, [&form] { form.SetModalResult(mrRetry); });
    bool openAfterFailedCheck = false;
    const TModalResult result = RunModal(form, [&] {
        form.OkButton->Click();
        // Checked only after the events the failed click queued have run, so a deferred close
        // would already have hidden the window.
        Later(&form, [&] {
            openAfterFailedCheck = form.isVisible() && form.Modal();
            form.OtherButton->Click();
        });
    });
    EXPECT_TRUE(openAfterFailedCheck);
    EXPECT_EQ(result, mrRetry);
}

TEST_F(FormTest, ClosingOrHidingAModalWindowEndsItWithCancel)
{
    const std::vector<std::pair<const char *, std::function<void(DialogForm &)>>> endings = {
        {"close", [](DialogForm &form) { form.close(); }},
        {"Close", [](DialogForm &form) { form.Close(); }},
        {"hide", [](DialogForm &form) { form.hide(); }},
    };
    for (const auto &[name, end] : endings) {
        SCOPED_TRACE(name);
        DialogForm form;
        // Gives the default button a result that must not leak into the result of closing or
        // hiding, which the test expects to be mrCancel for all three endings.
        form.OkButton->SetModalResult(mrYes);
        EXPECT_EQ(RunModal(form, [&form, &end] { end(form); }), mrCancel);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(FormTest, ARefusedCloseKeepsTheWindowOpenWithTheResultCleared)
{
    DialogForm form;
    form.RefuseClose = true;
    bool openAfterRefusal = false;
    TModalResult resultAfterRefusal = GuardResult;
    const TModalResult result = RunModal(form, [&] {
        form.OkButton->Click();
        Later(&form, [&] {
            openAfterRefusal = form.isVisible();
            resultAfterRefusal = form.ModalResult();
            form.RefuseClose = false;
            form.CancelButton->Click();
        });
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(resultAfterRefusal, mrNone);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(form.CloseEvents, 2);
}

TEST_F(FormTest, AResultSetByTheShowHandlerDoesNotEndTheLoop)
{
    DialogForm form;
    // FormShow sets mrOk while the window opens; the loop must still keep running until the click
    // below.
    form.ResultOnShow = mrOk;
    bool openAfterShow = false;
    EXPECT_EQ(RunModal(form,
                       [&] {
                           openAfterShow = form.isVisible();
                           form.OtherButton->SetModalResult(mrNo);
                           form.OtherButton->Click();
                       }),
              mrNo);
    EXPECT_TRUE(openAfterShow);
}

TEST_F(FormTest, AVisibleOrDisabledWindowCannotBeShownModally)
{
    DialogForm visible;
    visible.show();
    EXPECT_THROW(visible.ShowModal(), EInvalidOperation);

    DialogForm disabled;
    disabled.setEnabled(false);
    EXPECT_THROW(disabled.ShowModal(), EInvalidOperation);
    EXPECT_FALSE(disabled.isVisible());
}

TEST_F(FormTest, ANestedModalWindowEndsBeforeItsOpener)
{
    DialogForm outer;
    DialogForm inner;
    TModalResult innerResult = GuardResult;
    // The inner form's modal loop runs inside the outer button's click handler, so the outer close
    // waits until the inner loop has returned.
    QObject::connect(outer.OtherButton, &QPushButton::clicked, &outer, [&] {
        innerResult = RunModal(inner, [&inner] { inner.CancelButton->Click(); });
    });
    outer.OtherButton->SetModalResult(mrIgnore);
    EXPECT_EQ(RunModal(outer, [&outer] { outer.OtherButton->Click(); }), mrIgnore);
    EXPECT_EQ(innerResult, mrCancel);
}

TEST_F(FormTest, EnterAndEscPressTheDefaultAndCancelButtons)
{
    struct Case {
        const char *name;
        const char *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool okEnabled;
        QStringList clicked;
    };
    // From the edit, Enter clicks the default OK button and Esc the Cancel button; with Ctrl or
    // Shift neither fires. On a focused button, Enter clicks that button while Esc still goes to
    // Cancel. A disabled default button makes Enter click nothing.
    const std::vector<Case> cases = {
        {"Enter in an edit", "Edit", Qt::Key_Return, Qt::NoModifier, true, {"OkButton"}},
        {"keypad Enter", "Edit", Qt::Key_Enter, Qt::KeypadModifier, true, {"OkButton"}},
        {"Esc in an edit", "Edit", Qt::Key_Escape, Qt::NoModifier, true, {"CancelButton"}},
        {"Ctrl+Enter", "Edit", Qt::Key_Return, Qt::ControlModifier, true, {}},
        {"Shift+Esc", "Edit", Qt::Key_Escape, Qt::ShiftModifier, true, {}},
        {"Enter on another button", "OtherButton", Qt::Key_Return, Qt::NoModifier, true, {"OtherButton"}},
        {"Esc on another button", "OtherButton", Qt::Key_Escape, Qt::NoModifier, true, {"CancelButton"}},
        {"disabled default", "Edit", Qt::Key_Return, Qt::NoModifier, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogForm form;
        form.OkButton->setEnabled(c.okEnabled);
        form.show();
        // findChild matches the object name, so this relies on the names passed to MakeControl
        // becoming object names.
        auto *focus = form.findChild<QWidget *>(QString::fromLatin1(c.focus));
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(form.Clicked, c.clicked);
    }
}

TEST_F(FormTest, DialogKeysEndAModalWindowWithTheButtonsResults)
{
    // Return must end the loop with the default button's result and Escape with the Cancel
    // button's; these are set to mrYes and mrNo so they differ from the mrOk and mrCancel the
    // constructor gives.
    for (const auto &[key, expected] : {std::pair{Qt::Key_Return, mrYes}, std::pair{Qt::Key_Escape, mrNo}}) {
        DialogForm form;
        form.OkButton->SetModalResult(mrYes);
        form.CancelButton->SetModalResult(mrNo);
        form.Edit->setFocus();
        EXPECT_EQ(RunModal(form, [&form, key = key] { QTest::keyClick(form.Edit, key); }), expected);
    }
}

TEST_F(FormTest, TheParentFormOfAControlIsItsWindow)
{
    DialogForm form;
    // The Cancel button's parent is the panel, so the lookup climbs past it to the window.
    EXPECT_EQ(GetParentForm(form.CancelButton), &form);
    EXPECT_EQ(GetParentForm(&form), &form);
    TButton loose;
    EXPECT_EQ(GetParentForm(&loose), nullptr);
    EXPECT_EQ(GetParentForm(nullptr), nullptr);
}

TEST_F(FormTest, SystemMenuItemsSendTheirCommandToTheWindow)
{
    // Records the system commands that reach it.
    class CommandForm : public TForm {
    public:
        QList<qintptr> Commands;

    protected:
        bool event(QEvent *event) override
        {
            // Every TMessageEvent is consumed here, while only WM_SYSCOMMAND ones are recorded
            // with their command number.
            if (event->type() == TMessageEvent::EventType()) {
                auto *message = static_cast<TMessageEvent *>(event);
                if (message->Msg() == WM_SYSCOMMAND)
                    Commands << message->WParam();
                return true;
            }
            return TForm::event(event);
        }
    };
    CommandForm form;
    EXPECT_EQ(form.SystemMenuPopup(), nullptr);
    form.AppendSystemMenuSeparator();
    form.AppendSystemMenuItem(1184, QStringLiteral("Fordítás"));
    QMenu *menu = form.SystemMenuPopup();
    ASSERT_NE(menu, nullptr);
    // The separator counts as an action, so the appended item is the second one.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "Fordítás");
    menu->actions()[1]->trigger();
    // Triggering the item delivers its command to the form as a WM_SYSCOMMAND message, seen at
    // once without running the event loop.
    EXPECT_EQ(form.Commands, QList<qintptr>({1184}));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible()) << "Alt+Space opens it";
    menu->hide();
}

TEST_F(FormTest, WithoutTheMinimizeButtonASingleOrSizeableBorderOffersTheSystemMenuAlone)
{
    for (const TBorderStyle style : {TBorderStyle::Single, TBorderStyle::Sizeable}) {
        SCOPED_TRACE(static_cast<int>(style));
        TForm form;
        form.SetBorderStyle(style);
        form.SetMinimizeButton(false);
        // Turning off minimise also removes maximise, while the close button stays.
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        form.SetMinimizeButton(true);
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
}
