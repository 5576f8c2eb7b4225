/*
 * These tests drive TMvFrame::SetState and check how it enables, disables and colours the frame's
 * child controls by each control's Tag and the dataset state. They also check which control
 * classes it changes and how the frame answers WM_FRAMECREATE and WM_FRAMEFIRSTACTIVATE. Each
 * fixture test gets a fresh frame, and the session is reset afterwards because the create test
 * changes SkipFormSetup.
 */
#include "tallyport/framework/forms/MvFrame.h"

#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/lookup/MVDBComboList.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"
#include "tallyport/platform/ui/data/DBComboBox.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

using S = TDataSetState;

// Records each call of the two overridden hooks in order, so the create-message test can tell
// whether FrameCreate followed LoadConst or was skipped.
class TCountingFrame : public TMvFrame {
    Q_OBJECT
public:
    using TMvFrame::TMvFrame;
    void LoadConst() override { Calls << QStringLiteral("LoadConst"); }
    // The recorded text carries the sender's object name; the test expects the frame's own name,
    // so the frame sends the hook itself.
    void FrameCreate(QObject *sender) override { Calls << QStringLiteral("FrameCreate:") + sender->objectName(); }
    QStringList Calls;
};

// The expected outcome for one control: whether it is enabled and which background colour it has.
struct Look {
    bool Enabled;
    TColor Color;
};

class MvFrameTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSession(); }
    TMvFrame Frame;
    // Every control made here is named "Edit"; only the tag differs between calls.
    TEdit *AddEdit(qint64 tag)
    {
        auto *edit = MakeControl<TEdit>(&Frame, &Frame, "Edit");
        edit->SetTag(tag);
        return edit;
    }
};

TEST_F(MvFrameTest, StateTableByTag)
{
    constexpr TColor Off = DisabledBkgColor;
    struct Case {
        qint64 Tag;
        S State;
        Look Expected;
    };
    // Each row maps a tag and a state to the expected result. An enabled control gets clWindow, or
    // HighlightBkgColor for tags 9 and 13. A disabled one always gets DisabledBkgColor. For
    // example, tag 1 is editable in dsInsert but not in dsEdit, and tag 2 the other way round.
    const Case cases[] = {
        {0, S::dsBrowse, {false, Off}},
        {0, S::dsEdit, {true, clWindow}},
        {0, S::dsInsert, {true, clWindow}},
        {4, S::dsBrowse, {true, clWindow}},
        {1, S::dsEdit, {false, Off}},
        {1, S::dsInsert, {true, clWindow}},
        {2, S::dsInsert, {false, Off}},
        {2, S::dsEdit, {true, clWindow}},
        {7, S::dsBrowse, {true, clWindow}},
        {7, S::dsEdit, {false, Off}},
        {7, S::dsInsert, {false, Off}},
        {9, S::dsEdit, {true, HighlightBkgColor}},
        {13, S::dsBrowse, {true, HighlightBkgColor}},
        {9, S::dsBrowse, {false, Off}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        TMvFrame frame;
        auto *edit = MakeControl<TEdit>(&frame, &frame, "Edit");
        edit->SetTag(c.Tag);
        // A colour that no row expects, so each check proves the frame overwrote it.
        edit->SetColor(0x123456);
        frame.SetState(c.State);
        EXPECT_EQ(frame.State(), c.State);
        EXPECT_EQ(edit->isEnabled(), c.Expected.Enabled);
        EXPECT_EQ(edit->Color(), c.Expected.Color);
        // The font colour follows the enabled flag: black when enabled, gray text when disabled.
        // The expected value is passed through ColorToQColor and back before the comparison.
        EXPECT_EQ(edit->FontColor(), QColorToColor(ColorToQColor(c.Expected.Enabled ? clBlack : clGrayText)));
    }
}

TEST_F(MvFrameTest, UntouchedTagsAndStates)
{
    // Tags outside the table, including negative ones, are left enabled and keep their colour in
    // every state.
    for (const qint64 tag : {qint64(8), qint64(17), qint64(-1), qint64(-4)}) {
        SCOPED_TRACE(tag);
        TMvFrame frame;
        auto *edit = MakeControl<TEdit>(&frame, &frame, "Edit");
        edit->SetTag(tag);
        edit->SetColor(0x123456);
        for (const S state : {S::dsBrowse, S::dsEdit, S::dsInsert}) {
            frame.SetState(state);
            EXPECT_TRUE(edit->isEnabled());
            EXPECT_EQ(edit->Color(), 0x123456);
        }
    }
    // In dsInactive even tag 0, which dsBrowse disables, is left as it was.
    auto *edit = AddEdit(0);
    edit->SetColor(0x123456);
    Frame.SetState(S::dsInactive);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->Color(), 0x123456);
}

TEST_F(MvFrameTest, BackgroundBeyondHighlightIsNeverEnabled)
{
    // Tag 18 stays disabled in both dsBrowse and dsEdit and gets the disabled background.
    auto *edit = AddEdit(18);
    Frame.SetState(S::dsBrowse);
    EXPECT_FALSE(edit->isEnabled());
    Frame.SetState(S::dsEdit);
    EXPECT_FALSE(edit->isEnabled()) << "R 0 would enable it, Q 2 has no colour";
    EXPECT_EQ(edit->Color(), DisabledBkgColor);
}

TEST_F(MvFrameTest, SettingTheSameStateAppliesItAgain)
{
    auto *edit = AddEdit(0);
    Frame.SetState(S::dsEdit);
    // A manual change made between two equal SetState calls is undone, so an equal state is not
    // skipped.
    edit->setEnabled(false);
    Frame.SetState(S::dsEdit);
    EXPECT_TRUE(edit->isEnabled());
}

TEST_F(MvFrameTest, ColouringByClass)
{
    // Only the grid gets a tag; the other controls keep their default tag and are disabled in
    // dsBrowse as tag 0 rows are.
    auto *grid = MakeControl<TQLDBCheckGrid>(&Frame, &Frame, "Grid");
    grid->SetTag(4);
    auto *button = MakeControl<TButton>(&Frame, &Frame, "Button");
    auto *list = MakeControl<TCheckListBox>(&Frame, &Frame, "List");
    auto *combo = MakeControl<TComboBox>(&Frame, &Frame, "Combo");
    auto *label = MakeControl<TLabel>(&Frame, &Frame, "Label");
    // These three get the marker colour so the test can see which classes SetState recolours.
    for (QWidget *w : std::initializer_list<QWidget *>{button, list, combo})
        SetWidgetColor(w, 0x123456);

    Frame.SetState(S::dsBrowse);
    EXPECT_TRUE(grid->isEnabled());
    // The check grid with tag 4 is enabled and gets clWindow in both dsBrowse and dsEdit.
    EXPECT_EQ(grid->Color(), clWindow) << "the check grid is coloured";
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->Color(), 0x123456) << "buttons are only disabled";
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->Color(), DisabledBkgColor);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->Color(), DisabledBkgColor);
    EXPECT_EQ(combo->FontColor(), QColorToColor(ColorToQColor(clGrayText)));
    EXPECT_TRUE(label->isEnabled()) << "other classes are left alone";

    Frame.SetState(S::dsEdit);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(grid->Color(), clWindow);
}

// The frame knows its controls' kinds as the window's colouring does: a
// spin, labelled or data edit is an edit, a data combo box a combo box.
TEST_F(MvFrameTest, EveryEditAndComboBoxFollowsTheStateAlike)
{
    // All five classes get no tag, so they follow the tag 0 rules: disabled and grey in dsBrowse,
    // enabled with clWindow in dsEdit.
    const QList<QWidget *> controls{MakeControl<TEdit>(&Frame, &Frame, "Edit"),
                                    MakeControl<TSpinEdit>(&Frame, &Frame, "Spin"),
                                    MakeControl<TLabeledEdit>(&Frame, &Frame, "Labelled"),
                                    MakeControl<TDBComboBox>(&Frame, &Frame, "DataCombo"),
                                    MakeControl<TMVDBComboList>(&Frame, &Frame, "ComboList")};
    Frame.SetState(S::dsBrowse);
    for (QWidget *control : controls) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(WidgetColor(control), DisabledBkgColor) << control->objectName().toStdString();
    }
    Frame.SetState(S::dsEdit);
    for (QWidget *control : controls) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(WidgetColor(control), clWindow) << control->objectName().toStdString();
    }
}

TEST_F(MvFrameTest, CreateMessageWhileSetupIsSkippedLoadsTextsOnly)
{
    // Runs once with form setup and once without, each time on a new frame.
    for (const bool skip : {false, true}) {
        Session().SkipFormSetup = skip;
        TCountingFrame frame;
        EXPECT_EQ(Perform(&frame, WM_FRAMECREATE), 0) << "the frame never answers";
        // The frame's name is its class name without the leading T.
        EXPECT_EQ(frame.Name(), "CountingFrame");
        if (skip)
            EXPECT_EQ(frame.Calls, QStringList({"LoadConst"}));
        else
            EXPECT_EQ(frame.Calls, QStringList({"LoadConst", "FrameCreate:CountingFrame"}));
    }
}

TEST_F(MvFrameTest, FirstActivationAppliesTheBuiltInTexts)
{
    // A built-in text added as KEY=value becomes readable under the key with an "RC_" prefix after
    // the first activation.
    Frame.Transl->ListConst().Add(QStringLiteral("X55_TEXT=Szöveg"));
    // First is false until the first-activation message has been handled.
    EXPECT_FALSE(Frame.First);
    EXPECT_EQ(Perform(&Frame, WM_FRAMEFIRSTACTIVATE), 0);
    EXPECT_TRUE(Frame.First);
    EXPECT_EQ(Frame.Transl->GetText(QStringLiteral("RC_X55_TEXT")), "Szöveg");
}

} // namespace

#include "MvFrameTest.moc"
