/*
 * Checks TMessageDialogLayout as pure geometry, with no widgets involved. An Input built from a
 * fixed character size of 6 by 13, a text size, an icon flag and caption widths goes in; sizes,
 * rectangles and the client area come out. The expected numbers are traced by hand from margins,
 * spacings and minimum button sizes that all follow from that character size. The last test checks
 * which button is default and which answers Esc for each button set.
 */
#include "tallyport/framework/dialogs/MessageDialogLayout.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// A font 6 pixels wide on average and 13 high: margins 12 and 13, spacings
// 15 and 16, buttons at least 75 x 23, 6 apart.
TMessageDialogLayout::TInput Input(QSize text, QList<int> buttonWidths)
{
    TMessageDialogLayout::TInput input;
    input.CharWidth = 6;
    input.CharHeight = 13;
    input.Text = text;
    // The icon is on by default; the tests that need no icon switch it off.
    input.Icon = true;
    input.ButtonWidths = std::move(buttonWidths);
    return input;
}

} // namespace

TEST(MessageDialogLayout, SizesFollowTheAverageCharacterSize)
{
    const TMessageDialogLayout layout(Input(QSize(100, 20), {60, 80}));
    EXPECT_EQ(layout.HorzMargin(), 12);
    EXPECT_EQ(layout.VertMargin(), 13);
    EXPECT_EQ(layout.HorzSpacing(), 15);
    EXPECT_EQ(layout.VertSpacing(), 16);
    EXPECT_EQ(layout.ButtonHeight(), 23);
    EXPECT_EQ(layout.ButtonSpacing(), 6);
    // The widest caption wins over the smallest button width.
    EXPECT_EQ(layout.ButtonWidth(), 80);
    // Both widths, 60 and 70, are below the minimum, so each button gets 75.
    EXPECT_EQ(TMessageDialogLayout(Input(QSize(100, 20), {60, 70})).ButtonWidth(), 75);
}

TEST(MessageDialogLayout, IconTextAndOneRowOfButtons)
{
    const TMessageDialogLayout layout(Input(QSize(100, 20), {60, 80}));
    // The icon's 32 pixels and a spacing beside the text; at least 32 high.
    EXPECT_EQ(layout.TextBlock(), QSize(147, 32));
    // Both buttons take the widest width: 80 + 6 + 80 = 166.
    EXPECT_EQ(layout.ButtonGroup(), QSize(166, 23));
    // The client width is the wider of the text block (147) and the button group (166), plus two
    // margins of 12: 190.
    EXPECT_EQ(layout.ClientWidth(), 190);
    EXPECT_EQ(layout.ClientHeight(), 23 + 32 + 16 + 2 * 13);
    EXPECT_EQ(layout.Icon(), QRect(12, 13, 32, 32));
    // The message starts after the margin, icon and spacing: 12 + 32 + 15 = 59.
    EXPECT_EQ(layout.Message(), QRect(59, 13, 100, 20));
    // The buttons sit a vertical spacing below the text block (13 + 32 + 16 = 61), and the group
    // is centred: (190 - 166) / 2 = 12.
    EXPECT_EQ(layout.Button(0), QRect(12, 61, 80, 23));
    EXPECT_EQ(layout.Button(1), QRect(98, 61, 80, 23));
}

TEST(MessageDialogLayout, RowsOfButtons)
{
    TMessageDialogLayout::TInput input = Input(QSize(400, 50), {50, 50, 50, 50, 50});
    input.ButtonsPerRow = 2;
    const TMessageDialogLayout layout(input);
    // Five buttons at two per row make three rows, each button raised to 75: 156 wide and 81 high.
    EXPECT_EQ(layout.ButtonGroup(), QSize(2 * 75 + 6, 3 * 23 + 2 * 6));
    EXPECT_EQ(layout.ClientWidth(), 447 + 24);
    // The text block is 32 + 15 + 400 = 447 wide, so the client width is 471 and the group starts
    // at (471 - 156) / 2 = 157.
    const int left = (471 - 156) / 2;
    const int top = 13 + 50 + 16;
    // The next column is one width plus one spacing to the right (75 + 6 = 81); the next row is 23
    // + 6 = 29 lower.
    EXPECT_EQ(layout.Button(1), QRect(left + 81, top, 75, 23));
    EXPECT_EQ(layout.Button(2), QRect(left, top + 29, 75, 23));
    EXPECT_EQ(layout.Button(4), QRect(left, top + 58, 75, 23));
}

TEST(MessageDialogLayout, NoButtonsMakeAGroupWithoutWidth)
{
    const TMessageDialogLayout layout(Input(QSize(100, 20), {}));
    EXPECT_EQ(layout.ButtonGroup().width(), 0);
    // Without buttons the width comes from the text block alone: 147 + 24.
    EXPECT_EQ(layout.ClientWidth(), 147 + 24);
}

TEST(MessageDialogLayout, WithoutAnIconTheMessageStartsAtTheMargin)
{
    TMessageDialogLayout::TInput input = Input(QSize(300, 40), {75});
    input.Icon = false;
    const TMessageDialogLayout layout(input);
    // With no icon there is no icon width or spacing in the text block, and the message starts at
    // the margins.
    EXPECT_EQ(layout.TextBlock(), QSize(300, 40));
    EXPECT_EQ(layout.Message(), QRect(12, 13, 300, 40));
}

TEST(MessageDialogLayout, RightToLeftMirrorsTheMessage)
{
    TMessageDialogLayout::TInput input = Input(QSize(100, 20), {60, 80});
    input.RightToLeft = true;
    const TMessageDialogLayout layout(input);
    // Right to left, the message's x is mirrored within the client width: 190 - 59 - 100 = 31.
    EXPECT_EQ(layout.Message(), QRect(190 - 59 - 100, 13, 100, 20));
}

TEST(MessageDialogLayout, EditorBelowTheTextAndCheckBoxBelowTheButtons)
{
    TMessageDialogLayout::TInput input = Input(QSize(200, 20), {75});
    input.Editor = true;
    input.CheckBox = true;
    const TMessageDialogLayout layout(input);
    // The editor row makes the text block grow from 20 to 62 high, and the check box row adds 20
    // to the client height.
    EXPECT_EQ(layout.TextBlock(), QSize(247, 62));
    EXPECT_EQ(layout.ClientHeight(), 23 + 62 + 16 + 26 + 20);
    // The text is right-aligned in the block: 12 + 247 - 200 = 59.
    const int messageLeft = 12 + 247 - 200;
    EXPECT_EQ(layout.EditorLabelPos(), QPoint(messageLeft, 55));
    // The editor keeps its width while it fits beside the label...
    EXPECT_EQ(layout.Editor(50, 100, 21), QRect(messageLeft + 55, 52, 100, 21));
    // ...and is cut to the text's width otherwise.
    EXPECT_EQ(layout.Editor(50, 180, 21), QRect(messageLeft + 55, 52, 145, 21));
    // The check box sits 9 below the bottom of the buttons, at the left margin.
    EXPECT_EQ(layout.CheckBoxPos(), QPoint(12, 13 + 62 + 16 + 23 + 9));
    EXPECT_EQ(layout.CheckBoxWidth(), layout.ClientWidth() - 12);
}

TEST(MessageDialogLayout, DefaultAndCancelButtons)
{
    using B = TMsgDlgBtn;
    // Each case gives a button set, the default asked for, and the expected default and Esc
    // buttons; nullopt means no such button.
    struct Case {
        QList<B> buttons;
        B given;
        std::optional<B> defaultButton;
        std::optional<B> cancelButton;
    };
    const std::vector<Case> cases = {
        {{B::Yes, B::No}, B::Help, B::Yes, B::No},
        {{B::OK, B::Cancel}, B::Help, B::OK, B::Cancel},
        {{B::Yes, B::No, B::Cancel}, B::Help, B::Yes, B::Cancel},
        {{B::Abort, B::Retry, B::Ignore}, B::Help, B::Retry, std::nullopt},
        {{B::Close}, B::Help, std::nullopt, B::Close},
        {{B::OK}, B::Help, B::OK, B::OK},
        {{B::Yes, B::No}, B::No, B::No, B::No},
        {{B::Yes}, B::Cancel, std::nullopt, std::nullopt},
        {{}, B::Help, std::nullopt, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The trace tags each failure with the case's index.
        SCOPED_TRACE(i);
        EXPECT_EQ(DefaultMessageButton(cases[i].buttons, cases[i].given), cases[i].defaultButton);
        EXPECT_EQ(CancelMessageButton(cases[i].buttons), cases[i].cancelButton);
    }
}
