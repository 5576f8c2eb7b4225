#pragma once

#include "tallyport/platform/ui/app/MsgDlg.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace tp {

// The geometry of a message dialog, worked out from the dialog font's average
// character size and the measured texts; all in client coordinates.
class TMessageDialogLayout {
public:
    struct TInput {
        int CharWidth = 0;  // average character width
        int CharHeight = 0; // character height
        QSize Text;         // the message's (or memo's) rectangle
        bool Icon = false;
        bool Editor = false;
        bool CheckBox = false;
        bool RightToLeft = false;
        int ButtonsPerRow = 0; // 0: all in one row
        // The width each button asks for, in button order.
        QList<int> ButtonWidths;
    };

    explicit TMessageDialogLayout(const TInput &input);

    int HorzMargin() const { return FHorzMargin; }
    int VertMargin() const { return FVertMargin; }
    int HorzSpacing() const { return FHorzSpacing; }
    int VertSpacing() const { return FVertSpacing; }
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonHeight() const { return FButtonHeight; }
    int ButtonSpacing() const { return FButtonSpacing; }
    // The text with the icon beside it and the editor below it.
    QSize TextBlock() const { return FTextBlock; }
    QSize ButtonGroup() const { return FButtonGroup; }
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }

    QRect Icon() const;
    QRect Message() const;
    // Button n (from 0), in rows of ButtonsPerRow.
    QRect Button(int n) const;
    // The check box's left, top and width (its height is the control's own).
    QPoint CheckBoxPos() const;
    int CheckBoxWidth() const { return FClientWidth - FHorzMargin; }
    // The editor's label (auto-sized) and the editor beside it.
    QPoint EditorLabelPos() const;
    QRect Editor(int labelWidth, int editorWidth, int editorHeight) const;

private:
    TInput FInput;
    int FHorzMargin;
    int FVertMargin;
    int FHorzSpacing;
    int FVertSpacing;
    int FButtonWidth;
    int FButtonHeight;
    int FButtonSpacing;
    int FPerRow;
    QSize FTextBlock;
    QSize FButtonGroup;
    int FClientWidth;
    int FClientHeight;
};

// The dialog's default button: the one given, or when the given one is Help
// (automatic): OK, else Yes, else Retry. None when it is not among `buttons`.
std::optional<TMsgDlgBtn> DefaultMessageButton(const QList<TMsgDlgBtn> &buttons, TMsgDlgBtn given);
// The button that Esc presses: Cancel, else No, else Close, else OK.
std::optional<TMsgDlgBtn> CancelMessageButton(const QList<TMsgDlgBtn> &buttons);

} // namespace tp
