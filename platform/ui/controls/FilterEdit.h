#pragma once

#include "tallyport/platform/ui/controls/Edit.h"

#include <QKeyEvent>
#include <functional>

namespace tp {

// A one-line edit whose every way of changing the text can be put under
// typing rules. With the rules on, each key press is first offered as a
// key-down, then as a character code the way the suite's platform reports it
// (Ctrl+C is 3, Ctrl+V 22, Backspace 8); pasting, cutting and undoing by
// keyboard arrive as those codes, while the context menu, dropping text,
// pasting with the middle button and input-method composition are switched
// off or sent through the same character path. A read-only edit is left
// to the platform: keys copy and move the caret, and nothing is typed.
class TFilterEdit : public TEdit {
    Q_OBJECT
public:
    static constexpr ushort CodeCopy = 3;
    static constexpr ushort CodeBackspace = 8;
    static constexpr ushort CodePaste = 22;
    static constexpr ushort CodeCut = 24;
    static constexpr ushort CodeUndo = 26;

    explicit TFilterEdit(QWidget *parent = nullptr);

    bool TypingRules() const { return FTypingRules; }
    void SetTypingRules(bool value);

    // The character code of a key press: Ctrl+letter gives 1..26, Backspace
    // 8, Ctrl+Backspace 127, Tab 9, Enter 13, Escape 27, the keyboard's copy, paste and cut
    // shortcuts their Ctrl codes, a key with text its first character; 0
    // for a key without one (arrows, Delete, function keys).
    static QChar CharCode(const QKeyEvent &event);

    // The key-press event of the edit: may change the character or set it to
    // 0 to consume it.
    std::function<void(QChar &ch)> OnKeyPress;

    // A character processed as typed: the key-press event, then the standard
    // handling (insert, Backspace, copy, paste, cut, undo).
    void ProcessChar(QChar ch);
    // A key-down the edit sends itself: offered to KeyDown as simulated,
    // then carried out.
    void SimulateKeyDown(int key);

protected:
    // Rules for a key-down; True swallows the key.
    virtual bool KeyDown(int key, Qt::KeyboardModifiers modifiers, bool simulated);
    // Rules for a character; setting it to 0 drops it.
    virtual void KeyPress(QChar &ch);

    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // The edit's own handling of a key-down, past the rules.
    void StandardKeyDown(int key);

private:
    void TypedChar(QChar ch);

    bool FTypingRules = false;
};

} // namespace tp
