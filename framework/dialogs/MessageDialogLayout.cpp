#include "tallyport/framework/dialogs/MessageDialogLayout.h"

#include "tallyport/platform/rtl/SysUtils.h"

#include <algorithm>

namespace tp {

namespace {

constexpr int IconSize = 32;
constexpr int EditorExtraHeight = 30;
constexpr int CheckBoxExtraHeight = 20;
constexpr int CheckBoxGap = 9;
constexpr int EditorLabelRise = 7;
constexpr int EditorRise = 10;
constexpr int EditorGap = 5;

} // namespace

TMessageDialogLayout::TMessageDialogLayout(const TInput &input)
    : FInput(input),
      FHorzMargin(MulDiv(8, input.CharWidth, 4)),
      FVertMargin(MulDiv(8, input.CharHeight, 8)),
      FHorzSpacing(MulDiv(10, input.CharWidth, 4)),
      FVertSpacing(MulDiv(10, input.CharHeight, 8)),
      FButtonWidth(MulDiv(50, input.CharWidth, 4)),
      FButtonHeight(MulDiv(14, input.CharHeight, 8)),
      FButtonSpacing(MulDiv(4, input.CharWidth, 4))
{
    for (int width : input.ButtonWidths)
        FButtonWidth = std::max(FButtonWidth, width);

    FTextBlock = input.Text;
    if (input.Icon) {
        FTextBlock.rwidth() += FHorzSpacing + IconSize;
        FTextBlock.rheight() = std::max(FTextBlock.height(), IconSize);
    }
    if (input.Editor)
        FTextBlock.rheight() += EditorExtraHeight;

    const int count = int(input.ButtonWidths.size());
    FPerRow = input.ButtonsPerRow > 0 ? input.ButtonsPerRow : count;
    const int rows = input.ButtonsPerRow > 0 && count > 0 ? (count - 1) / input.ButtonsPerRow + 1 : 1;
    FButtonGroup.setWidth(count > 0 ? FPerRow * FButtonWidth + (FPerRow - 1) * FButtonSpacing : 0);
    FButtonGroup.setHeight(rows * FButtonHeight + (rows - 1) * FButtonSpacing);

    FClientWidth = std::max(FTextBlock.width(), FButtonGroup.width()) + 2 * FHorzMargin;
    FClientHeight = FButtonGroup.height() + FTextBlock.height() + FVertSpacing + 2 * FVertMargin;
    if (input.CheckBox)
        FClientHeight += CheckBoxExtraHeight;
}

QRect TMessageDialogLayout::Icon() const
{
    return {FHorzMargin, FVertMargin, IconSize, IconSize};
}

QRect TMessageDialogLayout::Message() const
{
    int left = FHorzMargin + FTextBlock.width() - FInput.Text.width();
    if (FInput.RightToLeft)
        left = FClientWidth - left - FInput.Text.width();
    return {QPoint(left, FVertMargin), FInput.Text};
}

QRect TMessageDialogLayout::Button(int n) const
{
    const int column = n % FPerRow;
    const int row = n / FPerRow;
    return {(FClientWidth - FButtonGroup.width()) / 2 + column * (FButtonWidth + FButtonSpacing),
            FVertMargin + FTextBlock.height() + FVertSpacing + row * (FButtonHeight + FButtonSpacing), FButtonWidth,
            FButtonHeight};
}

QPoint TMessageDialogLayout::CheckBoxPos() const
{
    return {FHorzMargin, FVertMargin + FTextBlock.height() + FVertSpacing + FButtonGroup.height() + CheckBoxGap};
}

QPoint TMessageDialogLayout::EditorLabelPos() const
{
    return {Message().left(), FTextBlock.height() - EditorLabelRise};
}

QRect TMessageDialogLayout::Editor(int labelWidth, int editorWidth, int editorHeight) const
{
    int width = editorWidth;
    if (FInput.Text.width() < labelWidth + editorWidth + EditorGap)
        width = FInput.Text.width() - labelWidth - EditorGap;
    return {Message().left() + labelWidth + EditorGap, FTextBlock.height() - EditorRise, width, editorHeight};
}

std::optional<TMsgDlgBtn> DefaultMessageButton(const QList<TMsgDlgBtn> &buttons, TMsgDlgBtn given)
{
    if (given == TMsgDlgBtn::Help)
        given = buttons.contains(TMsgDlgBtn::OK)    ? TMsgDlgBtn::OK
                : buttons.contains(TMsgDlgBtn::Yes) ? TMsgDlgBtn::Yes
                                                    : TMsgDlgBtn::Retry;
    return buttons.contains(given) ? std::optional(given) : std::nullopt;
}

std::optional<TMsgDlgBtn> CancelMessageButton(const QList<TMsgDlgBtn> &buttons)
{
    for (TMsgDlgBtn candidate : {TMsgDlgBtn::Cancel, TMsgDlgBtn::No, TMsgDlgBtn::Close, TMsgDlgBtn::OK})
        if (buttons.contains(candidate))
            return candidate;
    return std::nullopt;
}

} // namespace tp
