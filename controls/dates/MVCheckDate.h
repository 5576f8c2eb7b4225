#pragma once

#include <QString>

namespace tp {

// What the date edit does with a typed character or a Delete key.
enum class TCheckDateAction {
    cdaPlain,            // processed as it stands
    cdaReject,           // dropped (or, for a key, swallowed)
    cdaExtraBackspace,   // a Backspace first, then the typed character
    cdaSeparatorBefore,  // a separator first, then the typed character
    cdaSeparatorAfter,   // the typed character, then a separator
    cdaMoveLeftFirst,    // a Left key first, then the character or key
    cdaMoveRightFirst,   // a Right key first, then the character or key
    cdaDeleteRightFirst, // a Delete key first, then the character or key
    cdaCopy,             // the selection goes to the clipboard, nothing else
    cdaReplaceText,      // the whole text becomes Text (a fitting paste)
};

// The edit as the rules see it: its text and selection (SelStart characters
// before the caret).
struct TCheckDateState {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
    bool PresetActive = false;
};

struct TCheckDateResult {
    TCheckDateAction Action = TCheckDateAction::cdaPlain;
    // A preset was showing: the edit drops it and clears its text first.
    bool ClearPreset = false;
    // For cdaReplaceText the new text; otherwise the text the edit would hold
    // afterwards (empty when the rule does not build one).
    QString Text;
};

// The typing rules of the date edit: a date may be typed only in the short
// date format of the program's date setting. Separators are inserted and
// skipped by themselves and cannot be typed; Backspace and Delete take a
// separator together with a neighbouring digit so the text keeps its shape.
// Decides only; the edit carries the decision out.
class TMVCheckDate {
public:
    static constexpr ushort CtrlC = 3;
    static constexpr ushort Backspace = 8;
    static constexpr ushort CtrlV = 22;

    // A typed character (a control code for Ctrl+letter); AClipboard is the
    // clipboard text, read only for Ctrl+V.
    TCheckDateResult CheckChar(const TCheckDateState &AState, QChar AChar, const QString &AClipboard) const;
    // The Delete key; ASimulated is a key-down the edit sends itself while
    // carrying out an earlier decision. Every other key is processed normally.
    TCheckDateResult CheckDelete(const TCheckDateState &AState, bool ASimulated) const;

private:
    TCheckDateResult CheckBackspace(const TCheckDateState &AState) const;
    TCheckDateResult CheckDigit(const TCheckDateState &AState, QChar ADigit) const;
};

} // namespace tp
