/*
 * Tests TFocusHighlighter, which follows focus changes in a window. It paints the focused
 * edit-like control with FocusColor and gives the previously marked control its saved colour back.
 * LastControl holds the control currently marked and SavedColor its colour from before. The
 * fixture focuses the first edit before it creates the highlighter, so the highlighter starts out
 * tracking that edit.
 */
#include "tallyport/framework/forms/FocusHighlighter.h"

#include "tallyport/core/Session.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/controls/Memo.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A shown window with two edits, a mask edit, a memo and a button; the first
// edit has the focus when the highlighter starts.
class FocusHighlighterTest : public ::testing::Test {
protected:
    // The order matters: the window must be shown and active before setFocus takes effect, and the
    // highlighter is created last so it finds Edit1 focused.
    void SetUp() override
    {
        for (TEdit *edit : {&Edit1, &Edit2})
            edit->setParent(&Window);
        Mask.setParent(&Window);
        Memo.setParent(&Window);
        Button.setParent(&Window);
        // The second edit gets a colour of its own, so its restore can be told apart from any
        // default.
        Edit2.SetColor(0x00FFFF);
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Edit1.setFocus();
        Highlighter = new TFocusHighlighter(&Window);
    }

    TForm Window;
    TEdit Edit1;
    TEdit Edit2;
    TMaskEdit Mask;
    TMemo Memo;
    TButton Button;
    TFocusHighlighter *Highlighter = nullptr;
};

} // namespace

TEST_F(FocusHighlighterTest, MarksTheFocusedEditAndGivesTheLastOneItsColourBack)
{
    // The constructor takes the focused edit as the last control and stores its colour as read at
    // that moment.
    EXPECT_EQ(Highlighter->LastControl, &Edit1);
    const TColor edit1Color = Edit1.Color();
    EXPECT_EQ(Highlighter->SavedColor, edit1Color);

    Edit2.setFocus();
    // Focus moving to Edit2 gives Edit1 its stored colour back and marks Edit2 instead.
    EXPECT_EQ(Edit1.Color(), edit1Color);
    EXPECT_EQ(Edit2.Color(), FocusColor);
    EXPECT_EQ(Highlighter->LastControl, &Edit2);

    Mask.setFocus();
    // Edit2 returns to the 0x00FFFF set in SetUp, not to some default colour.
    EXPECT_EQ(Edit2.Color(), 0x00FFFF);
    EXPECT_EQ(Mask.Color(), FocusColor);

    // A memo and a button are not marked; the mark goes all the same.
    const TColor memoColor = Memo.Color();
    Memo.setFocus();
    // The mask edit is unmarked even though the memo is not marked, and LastControl becomes null
    // until an edit is focused again.
    EXPECT_NE(Mask.Color(), FocusColor);
    EXPECT_EQ(Memo.Color(), memoColor);
    EXPECT_EQ(Highlighter->LastControl, nullptr);
    // After a spell with no last control, the next focused edit is still marked normally.
    Button.setFocus();
    Edit2.setFocus();
    EXPECT_EQ(Edit2.Color(), FocusColor);
}

TEST_F(FocusHighlighterTest, SpinAndLabelledEditsAreMarkedAsEdits)
{
    // Made after the window is shown, so each is shown by hand to be able to take focus.
    // WidgetColor reads the colour without needing an edit-class accessor.
    TSpinEdit spin(&Window);
    TLabeledEdit labelled(&Window);
    spin.show();
    labelled.show();
    for (QWidget *edit : std::initializer_list<QWidget *>{&spin, &labelled}) {
        edit->setFocus();
        EXPECT_EQ(WidgetColor(edit), FocusColor) << edit->metaObject()->className();
        EXPECT_EQ(Highlighter->LastControl, edit);
    }
    Button.setFocus();
    // Moving focus to the button takes the mark off the labelled edit, the last one marked.
    EXPECT_NE(WidgetColor(&labelled), FocusColor);
}

TEST_F(FocusHighlighterTest, NothingChangesWhileColourChangesAreSwitchedOff)
{
    // With the switch set, a focus change neither paints the new edit nor moves LastControl away
    // from Edit1.
    Highlighter->DisableChangeColor = true;
    Edit2.setFocus();
    EXPECT_EQ(Edit2.Color(), 0x00FFFF);
    EXPECT_EQ(Highlighter->LastControl, &Edit1);
}

// A window never shown has no focused control, so the highlighter starts with no control and white
// as the stored colour.
TEST(FocusHighlighter, AWindowWithoutAFocusedControlStartsFromWhite)
{
    TForm window;
    TFocusHighlighter highlighter(&window);
    EXPECT_EQ(highlighter.LastControl, nullptr);
    EXPECT_EQ(highlighter.SavedColor, clWhite);
}
