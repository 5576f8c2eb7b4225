/*
 * Exercises the message dialog end to end. Dialogs built with CreateMessageDialog are inspected
 * directly. Modal ShowMessageDialog calls are answered from a zero-delay timer through
 * ShowAndAnswer, whose five-second guard turns an unanswered dialog into a failure instead of a
 * hang. Buttons are found by object names that match the TMsgDlgBtn names. TearDown puts the
 * translator, session, button-width cache and application back after each test, because several
 * tests change them.
 */
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MessageDialogLayout.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/graphics/SystemIcons.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace {

using B = TMsgDlgBtn;
// Twenty dashes: the separator the expected clipboard texts put before, between and after the
// caption, message, editor and button sections.
const QString L(20, u'-');

// Shows a dialog through `show` and runs `answer` on it once it is up (as
// the user would press a button); a guard ends a dialog nobody answers.
int ShowAndAnswer(const std::function<int()> &show, const std::function<void(TMVCopizhatoMsgDlg &)> &answer)
{
    // A zero-delay timer fires only once show() has entered its modal loop and processes events,
    // so by then the active modal widget is the dialog.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TMVCopizhatoMsgDlg *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal message dialog is shown";
            return;
        }
        // If answer returns without ending the dialog (for instance after a failed ASSERT, which
        // leaves only the lambda), the guard below still closes it.
        answer(*dialog);
    });
    // The guard lives on the stack, so it is destroyed and stops once show() returns. A guard left
    // running would fire in a later test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog was not answered";
        // Setting a modal result of -1 ends the modal loop, so the test gets -1 and fails on its
        // expectations rather than blocking.
        if (auto *form = qobject_cast<TForm *>(QApplication::activeModalWidget()))
            form->SetModalResult(-1);
    });
    guard.start(5000);
    // show() blocks in the modal loop, and both timers fire inside it.
    return show();
}

// findChild searches all descendants by object name and yields nullptr when no button has that
// name.
TButton *ButtonOf(const TMVCopizhatoMsgDlg &dialog, const char *name)
{
    return dialog.findChild<TButton *>(QString::fromLatin1(name));
}

class MessageDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The order matters little, but all four resets are needed: tests turn translation on,
        // edit the default texts, fill the measured-width cache and set a main form and title.
        ResetGlobalTranslator();
        ResetSession();
        ResetMessageButtonWidths();
        Application().RestoreStartupState();
    }
};

} // namespace

TEST_F(MessageDialogTest, EachButtonGivesItsModalResult)
{
    // The expected modal results, for example Yes gives 6, Cancel gives 2, Close gives 8.
    const std::vector<std::tuple<B, const char *, TModalResult>> buttons = {
        {B::Yes, "Yes", 6},         {B::No, "No", 7},           {B::OK, "OK", 1},
        {B::Cancel, "Cancel", 2},   {B::Abort, "Abort", 3},     {B::Retry, "Retry", 4},
        {B::Ignore, "Ignore", 5},   {B::All, "All", 12},        {B::NoToAll, "NoToAll", 13},
        {B::YesToAll, "YesToAll", 14}, {B::Help, "Help", 9},    {B::Close, "Close", 8},
    };
    for (const auto &[kind, name, result] : buttons) {
        SCOPED_TRACE(name);
        // Each structured binding is brought into its lambda through an init-capture, so each
        // lambda holds its own copy of that row's values.
        const int answer = ShowAndAnswer([kind = kind] { return ShowMessageDialog("Mehet?", TMsgDlgType::Confirmation, {kind}); },
                                         [name = name](TMVCopizhatoMsgDlg &dialog) {
                                             TButton *button = ButtonOf(dialog, name);
                                             // A failed ASSERT leaves only this lambda; the guard
                                             // then ends the dialog with -1, which the EXPECT_EQ
                                             // below reports.
                                             ASSERT_NE(button, nullptr);
                                             button->Click();
                                         });
        EXPECT_EQ(answer, result);
    }
}

TEST_F(MessageDialogTest, ButtonsComeInTheirFixedOrderWithTheirNumbersAsTags)
{
    // The set is given out of order on purpose, so the test shows that creation follows a fixed
    // order and not the caller's.
    const auto dialog = CreateMessageDialog("x", TMsgDlgType::Warning, {B::Close, B::Cancel, B::Yes, B::No}, false, false);
    QStringList names;
    QList<qint64> tags;
    // findChildren returns children in their order under the parent, which is the order the
    // buttons were created.
    for (TButton *button : dialog->findChildren<TButton *>()) {
        names << button->Name();
        tags << button->Tag();
    }
    EXPECT_EQ(names, QStringList({"Yes", "No", "Cancel", "Close"}));
    // The tags match each button's position in the list of the first test: Yes 0, No 1, Cancel 3
    // (fourth) and Close 11 (twelfth).
    EXPECT_EQ(tags, QList<qint64>({0, 1, 3, 11}));
}

TEST_F(MessageDialogTest, AConfirmationWithYesAndNo)
{
    // Yes is the default (no OK in the set), No answers Esc.
    for (const auto &[key, expected] : {std::pair{Qt::Key_Escape, 7}, std::pair{Qt::Key_Return, 6}}) {
        const int answer = ShowAndAnswer(
            [] { return ShowMessageDialog("Törli?", TMsgDlgType::Confirmation, {B::Yes, B::No}); },
            [key = key](TMVCopizhatoMsgDlg &dialog) {
                // The default button also takes the initial focus, so Return can reach it.
                EXPECT_EQ(dialog.focusWidget(), ButtonOf(dialog, "Yes"));
                EXPECT_TRUE(ButtonOf(dialog, "Yes")->Default());
                EXPECT_TRUE(ButtonOf(dialog, "No")->Cancel());
                // Esc is routed to the Cancel-flagged button (No, result 7); Return is routed to
                // the default one (Yes, result 6).
                QTest::keyClick(&dialog, key);
            });
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(MessageDialogTest, ClosingTheWindowGivesCancel)
{
    // Closing through the window gives mrCancel even though the set holds only OK.
    EXPECT_EQ(ShowAndAnswer([] { return ShowMessageDialog("x", TMsgDlgType::Information, {B::OK}); },
                            [](TMVCopizhatoMsgDlg &dialog) { dialog.close(); }),
              mrCancel);
}

TEST_F(MessageDialogTest, CtrlCCopiesCaptionTextAndButtons)
{
    const int answer = ShowAndAnswer([] { return ShowMessageDialog("abc", TMsgDlgType::Information, {B::OK}); },
                                     [](TMVCopizhatoMsgDlg &dialog) {
                                         // Seeding the clipboard with "before" proves that the key
                                         // press replaced its content.
                                         Clipboard().SetAsText("before");
                                         QTest::keyClick(dialog.focusWidget(), Qt::Key_C, Qt::ControlModifier);
                                         // The key did not press the focused button.
                                         EXPECT_TRUE(dialog.isVisible());
                                         ButtonOf(dialog, "OK")->Click();
                                     });
    EXPECT_EQ(answer, mrOk);
    // The expected text joins sections with CRLF: separator, caption, separator, message,
    // separator, then buttons, each caption padded by two spaces on both sides, then a closing
    // separator.
    EXPECT_EQ(Clipboard().AsText(), L + "\r\nInformáció\r\n" + L + "\r\nabc\r\n" + L + "\r\n  OK  \r\n" + L);
}

TEST_F(MessageDialogTest, APasswordEditorIsCopiedAsAsterisks)
{
    // The long positional list turns on the editor with label "Jelszó:" and text "titok",
    // password-style copying and the check box.
    const auto dialog = CreateMessageDialog(
        "line one\nline two", TMsgDlgType::Warning, {B::OK, B::Cancel}, std::nullopt, true, false, B::Help, 0,
        nullptr, true, 200, 60, TScrollStyle::Vertical, true, "Jelszó:", "titok", 120, {}, {}, true);
    auto *editor = dialog->findChild<TEdit *>("Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dialog->focusWidget(), editor);
    // Focus is set explicitly so the key click lands on the editor whether or not the unshown
    // dialog is active.
    editor->setFocus();
    Clipboard().SetAsText("before");
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // Here an empty section follows the caption, and the editor row shows its label and asterisks
    // in place of the typed text. Each button caption is padded by two spaces, so "OK" and
    // "Mégsem" end up four spaces apart.
    EXPECT_EQ(Clipboard().AsText(), L + "\r\nFigyelmeztetés\r\n" + L + "\r\n\r\n" + L + "\r\nline one\nline two\r\n" + L
                                        + "\r\nJelszó:  *****\r\n" + L + "\r\n  OK    Mégsem  \r\n" + L);
    // The check box is not copied; the typed text is still there.
    EXPECT_EQ(editor->Text(), "titok");
    EXPECT_NE(dialog->findChild<TCheckBox *>("CheckBox"), nullptr);
}

TEST_F(MessageDialogTest, ACustomDialogHasTheApplicationTitleAndNoIcon)
{
    // A Custom dialog takes its caption from the application title; TearDown restores the title
    // afterwards.
    Application().SetTitle("Számlaexport");
    const auto dialog = CreateMessageDialog("Kész.", TMsgDlgType::Custom, {B::OK}, false, false);
    EXPECT_EQ(dialog->Caption(), "Számlaexport");
    EXPECT_EQ(dialog->findChild<TImage *>("Image"), nullptr);
    auto *message = dialog->findChild<TLabel *>("Message");
    ASSERT_NE(message, nullptr);
    const QFontMetrics metrics(dialog->font());
    // The average character width is the advance of the 52 letters, divided by 52 with integer
    // division. The same formula feeds the layout test below.
    const int charWidth =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    // With no icon the message starts at the left margin, eight quarter-widths of a character: 12
    // pixels for a width of 6.
    EXPECT_EQ(message->x(), MulDiv(8, charWidth, 4));
}

TEST_F(MessageDialogTest, CaptionsAndIconsByDialogType)
{
    const std::vector<std::tuple<TMsgDlgType, const char *, int>> types = {
        {TMsgDlgType::Warning, "Figyelmeztetés", IDI_EXCLAMATION},
        {TMsgDlgType::Error, "Hiba", IDI_HAND},
        {TMsgDlgType::Information, "Információ", IDI_ASTERISK},
        {TMsgDlgType::Confirmation, "Megerősítés", IDI_QUESTION},
    };
    for (const auto &[type, caption, icon] : types) {
        const auto dialog = CreateMessageDialog("x", type, {B::OK}, false, false);
        EXPECT_EQ(dialog->Caption(), QString::fromUtf8(caption));
        auto *image = dialog->findChild<TImage *>("Image");
        ASSERT_NE(image, nullptr);
        // The picture must equal the one loaded for the matching system icon id; the stream output
        // names the failing type.
        EXPECT_EQ(image->Picture(), LoadSystemIcon(icon)) << caption;
    }
}

TEST_F(MessageDialogTest, TranslatedAndUntranslatedTexts)
{
    // Translation off: the built-in texts, from the first dialog on.
    auto dialog = CreateMessageDialog("x", TMsgDlgType::Confirmation, {B::Yes, B::No}, true, false);
    // Translation is off here because TearDown reset the session, so the built-in Hungarian texts
    // are shown.
    EXPECT_EQ(dialog->Caption(), "Megerősítés");
    EXPECT_EQ(ButtonOf(*dialog, "Yes")->Caption(), "Igen");
    EXPECT_EQ(ButtonOf(*dialog, "No")->Caption(), "Nem");
    EXPECT_EQ(dialog->findChild<TCheckBox *>("CheckBox")->Caption(), "Ne kérdezze többször");

    // Translation on: the loaded texts come first; a key without one keeps
    // its built-in text.
    TStringList loaded;
    loaded.Add("RC_X22_CAPT_4=Confirm");
    loaded.Add("RC_X22_BTNC_1=Yes");
    // Only two entries are loaded, for the caption and the Yes button; No has none and keeps
    // "Nem".
    GlobalTransl()->SetList(loaded);
    Session().TranslateOn = true;
    dialog = CreateMessageDialog("x", TMsgDlgType::Confirmation, {B::Yes, B::No}, false, false);
    EXPECT_EQ(dialog->Caption(), "Confirm");
    EXPECT_EQ(ButtonOf(*dialog, "Yes")->Caption(), "Yes");
    EXPECT_EQ(ButtonOf(*dialog, "No")->Caption(), "Nem");
}

TEST_F(MessageDialogTest, TheGeometryFollowsTheLayout)
{
    const auto dialog = CreateMessageDialog("Az export kész.\tMehet?", TMsgDlgType::Information,
                                            {B::Yes, B::No, B::Cancel}, true, true);
    const QFontMetrics metrics(dialog->font());
    TMessageDialogLayout::TInput input;
    // The expected layout is rebuilt from the dialog's own font. The text is measured with word
    // wrap at half the screen width and with tabs expanded, as the message contains a tab.
    input.CharWidth = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    input.CharHeight = metrics.height();
    input.Text = metrics
                     .boundingRect(QRect(0, 0, Screen().Width() / 2, 0),
                                   Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, "Az export kész.\tMehet?")
                     .size();
    input.Icon = true;
    input.CheckBox = true;
    for (const char *caption : {"Igen", "Nem", "Mégsem"})
        input.ButtonWidths << metrics.horizontalAdvance(QString::fromUtf8(caption)) + 8;
    const TMessageDialogLayout layout(input);
    EXPECT_EQ(dialog->ClientWidth(), layout.ClientWidth());
    EXPECT_EQ(dialog->ClientHeight(), layout.ClientHeight());
    EXPECT_EQ(dialog->findChild<TLabel *>("Message")->geometry(), layout.Message());
    EXPECT_EQ(dialog->findChild<TImage *>("Image")->geometry(), layout.Icon());
    EXPECT_EQ(ButtonOf(*dialog, "No")->geometry(), layout.Button(1));
    EXPECT_EQ(dialog->findChild<TCheckBox *>("CheckBox")->pos(), layout.CheckBoxPos());
    // The check box appears but starts unchecked.
    EXPECT_FALSE(dialog->findChild<TCheckBox *>("CheckBox")->Checked());
    EXPECT_TRUE(dialog->StayOnTop());
    EXPECT_EQ(dialog->BorderStyle(), TBorderStyle::Dialog);
}

TEST_F(MessageDialogTest, AnEmptyButtonSetShowsNoButtons)
{
    const auto dialog = CreateMessageDialog("x", TMsgDlgType::Error, {}, false, false);
    EXPECT_TRUE(dialog->findChildren<TButton *>().isEmpty());
    auto *image = dialog->findChild<TImage *>("Image");
    auto *message = dialog->findChild<TLabel *>("Message");
    // Only the text block and the margins make the width.
    EXPECT_EQ(dialog->ClientWidth(), message->geometry().right() + 1 + image->x());
}

TEST_F(MessageDialogTest, TheFontFollowsTheMainWindowsZoom)
{
    TForm main;
    main.setProperty("Nagyitas", 144);
    Application().SetMainForm(&main);
    const auto zoomed = CreateMessageDialog("x", TMsgDlgType::Information, {B::OK}, false, false);
    // With the property set to 144 the 10-point font scales by 144 over the screen's pixels per
    // inch: at 96 that gives 15 points.
    EXPECT_EQ(zoomed->font().pointSize(), MulDiv(10, 144, Screen().PixelsPerInch()));
    EXPECT_EQ(zoomed->font().family(), "Tahoma");
    const auto kept = CreateMessageDialog("x", TMsgDlgType::Information, {B::OK}, false, true);
    // With the last flag true the dialog keeps a plain form's font and ignores the main form.
    EXPECT_EQ(kept->font(), TForm().font());
}

TEST_F(MessageDialogTest, AMeasuredButtonWidthStaysForTheRun)
{
    const auto first = CreateMessageDialog("x", TMsgDlgType::Information, {B::OK}, false, false);
    const int width = ButtonOf(*first, "OK")->width();
    TStringList &defaults = GlobalTransl()->ListConst();
    // The default OK text is made much longer. The second dialog still uses the width cached from
    // the first, and only after the cache is reset is the new text measured.
    defaults.SetStrings(defaults.IndexOfName("X22_BTNC_3"), "X22_BTNC_3=Rendben, tudomásul vettem és elfogadom");
    const auto second = CreateMessageDialog("x", TMsgDlgType::Information, {B::OK}, false, false);
    EXPECT_EQ(ButtonOf(*second, "OK")->width(), width);
    ResetMessageButtonWidths();
    const auto third = CreateMessageDialog("x", TMsgDlgType::Information, {B::OK}, false, false);
    EXPECT_GT(ButtonOf(*third, "OK")->width(), width);
}

TEST_F(MessageDialogTest, FullBuilderOptions)
{
    QList<QObject *> clicked;
    TForm owner;
    const TMsgDlgCaptions captions{{B::Yes, "Mentés"}, {B::No, "Eldobás"}};
    // The positional arguments give the caption map, No as the default, two buttons per row, the
    // owner, a click handler and Help as a disabled button.
    auto dialog = CreateMessageDialog(
        "Módosult.", TMsgDlgType::Confirmation, {B::Yes, B::No, B::Cancel, B::Help}, captions, false, false,
        B::No, 2, &owner, false, 0, 0, TScrollStyle::None, false, QString(), QString(), 0,
        [&clicked](QObject *sender) { clicked << sender; }, {B::Help}, false);
    EXPECT_EQ(dialog->Owner(), &owner);
    TButton *yes = ButtonOf(*dialog, "Yes");
    TButton *no = ButtonOf(*dialog, "No");
    EXPECT_EQ(yes->Caption(), "Mentés");
    // Without a caption in the map the caption is empty.
    EXPECT_EQ(ButtonOf(*dialog, "Cancel")->Caption(), "");
    EXPECT_TRUE(no->Default());
    EXPECT_FALSE(yes->Default());
    EXPECT_EQ(dialog->focusWidget(), no);
    EXPECT_FALSE(ButtonOf(*dialog, "Help")->isEnabled());
    // Two per row: Cancel starts the second row under Yes.
    EXPECT_EQ(ButtonOf(*dialog, "Cancel")->x(), yes->x());
    EXPECT_GT(ButtonOf(*dialog, "Cancel")->y(), yes->y());
    // The widest mapped caption + 16 (or the smallest width) for every button.
    const QFontMetrics metrics(dialog->font());
    // Every button takes the widest mapped caption plus 16, here the width of "Eldobás" plus 16,
    // unless that is below the smallest width.
    EXPECT_GE(yes->width(), metrics.horizontalAdvance("Eldobás") + 16);
    no->Click();
    // The handler receives the clicked button as sender, and the click still sets the modal
    // result.
    EXPECT_EQ(clicked, QList<QObject *>({no}));
    EXPECT_EQ(dialog->ModalResult(), mrNo);
    // The caller may free the dialog before its owner.
    dialog.reset();
    // After the reset the owner no longer lists the dialog, so no stale entry is left for when the
    // owner is destroyed at the end of the scope.
    EXPECT_TRUE(ComponentModel::Components(&owner).isEmpty());
}

TEST_F(MessageDialogTest, ShowMessageDialogCentresOnTheMainWindow)
{
    TForm main;
    main.setGeometry(50, 40, 900, 700);
    main.show();
    Application().SetMainForm(&main);
    QPoint position;
    QPoint expected;
    ShowAndAnswer([] { return ShowMessageDialog("x", TMsgDlgType::Information, {B::OK}); },
                  [&](TMVCopizhatoMsgDlg &dialog) {
                      position = dialog.pos();
                      const QRect frame = main.frameGeometry();
                      // The centre is taken from the frame including its decorations. For a
                      // 900-wide frame at x 50 and a 300-wide dialog, x is 50 + 300 = 350.
                      expected = QPoint(frame.left() + (frame.width() - dialog.width()) / 2,
                                        frame.top() + (frame.height() - dialog.height()) / 2);
                      dialog.close();
                  });
    EXPECT_EQ(position, expected);
}
