/*
 * Tests TFilterEdit, an edit whose typing rules hand each key to overridable hooks. KeyDown may
 * swallow a key before it acts, and KeyPress or OnKeyPress may clear the character to refuse it.
 * DigitEdit turns the rules on, lets digits and Backspace through, logs each character code in
 * Seen and swallows a real Delete. CharCode maps a key event to the code the rules see, so paste,
 * cut, undo and word deletion arrive as codes that can be refused. With the rules on, drops, the
 * context menu and middle-button paste are shut, input-method text is filtered, and a read-only
 * edit never asks the rules.
 */
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/controls/FilterEdit.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Rules for the tests: digits and Backspace only; Ctrl+V and Ctrl+Z pass
// when allowed; a real Delete key is swallowed, a simulated one carried out.
class DigitEdit : public TFilterEdit {
public:
    DigitEdit()
    {
        // The rules are turned on, and the edit takes focus so the key clicks reach it.
        SetTypingRules(true);
        show();
        setFocus();
    }

    bool AllowPaste = false;
    QString Seen;
    QList<bool> DeleteKeys; // simulated flag of each Delete offered

protected:
    bool KeyDown(int key, Qt::KeyboardModifiers, bool simulated) override
    {
        if (key != Qt::Key_Delete)
            return false;
        DeleteKeys.append(simulated);
        // A real Delete returns true and is swallowed; a simulated one returns false and deletes.
        return !simulated;
    }
    void KeyPress(QChar &ch) override
    {
        // Each offered code is logged in decimal followed by a space, e.g. "22 " for Ctrl+V.
        Seen += QString::number(ch.unicode()) + QLatin1Char(' ');
        const bool allowed = ch.isDigit() || ch.unicode() == CodeBackspace
                             || (AllowPaste && (ch.unicode() == CodePaste || ch.unicode() == CodeUndo));
        // A null character refuses the key.
        if (!allowed)
            ch = QChar();
    }
};

} // namespace

TEST(FilterEditTest, CharacterCodesFromKeyAndModifiers)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        int code;
    };
    // Ctrl with a letter gives its control code (A is 1, V is 22). Shift+Insert and Ctrl+Insert
    // give the Ctrl+V and Ctrl+C codes, and Ctrl+Backspace gives 127. Delete and Left give 0
    // whatever text the event carries.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "\x03", 3},      {Qt::Key_V, Qt::ControlModifier, "\x16", 22},
        {Qt::Key_X, Qt::ControlModifier, "\x18", 24},      {Qt::Key_Z, Qt::ControlModifier, "\x1a", 26},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 1},       {Qt::Key_Insert, Qt::ShiftModifier, "", 22},
        {Qt::Key_Insert, Qt::ControlModifier, "", 3},      {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Backspace, Qt::ControlModifier, "", 127}, {Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},      {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
        {Qt::Key_5, Qt::NoModifier, "5", '5'},             {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
        {Qt::Key_Left, Qt::NoModifier, "", 0},             {Qt::Key_Delete, Qt::NoModifier, "\x7f", 0},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(TFilterEdit::CharCode(event).unicode(), c.code) << c.key << " " << c.modifiers;
    }
}

TEST(FilterEditTest, TypedKeysGoThroughTheRules)
{
    DigitEdit edit;
    QTest::keyClicks(&edit, "1a2.3");
    // KeyPress clears the letter and the dot, so only the digits land.
    EXPECT_EQ(edit.Text(), "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "12");

    // Word-wise deletion and cutting are not a way around them.
    QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);
    // Ctrl+Backspace arrives as 127, which the rules refuse, so nothing is deleted.
    EXPECT_EQ(edit.Text(), "12");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    // Ctrl+X arrives as 24 and Shift+Delete is swallowed as a real Delete, so the selected text
    // stays.
    EXPECT_EQ(edit.Text(), "12");
    EXPECT_TRUE(edit.Seen.contains(QStringLiteral("127 ")));
    EXPECT_TRUE(edit.Seen.contains(QStringLiteral("24 ")));

    // A real Delete is the rules' to swallow; Ctrl+Delete is the same key.
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), "12");
    edit.SimulateKeyDown(Qt::Key_Delete);
    // The simulated Delete passes KeyDown and removes the 1 at the cursor.
    EXPECT_EQ(edit.Text(), "2");
    // Shift+Delete above was offered as a Delete key-down first.
    EXPECT_EQ(edit.DeleteKeys, (QList<bool>{false, false, false, true}));

    // Enter and Escape are left to the window.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&edit, &enter);
    // Not accepted, so the key event goes on to the window.
    EXPECT_FALSE(enter.isAccepted());
}

TEST(FilterEditTest, PasteAndUndoArriveAsCharacterCodes)
{
    DigitEdit edit;
    Clipboard().SetAsText(QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    // Ctrl+V and Shift+Insert both arrive as 22 and are refused.
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(edit.Seen, "22 22 ");

    edit.AllowPaste = true;
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // Once 22 is allowed the whole clipboard text goes in; the per-character digit rule does not
    // apply to pasted text.
    EXPECT_EQ(edit.Text(), "abc");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z arrives as 26, now allowed, and undoes the paste.
    EXPECT_EQ(edit.Text(), "");
}

TEST(FilterEditTest, MenuDropMiddleButtonAndInputMethodAreClosed)
{
    DigitEdit edit;
    EXPECT_FALSE(edit.acceptDrops());

    // The standard menu (with Paste and Undo) does not open.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &menu);
    // The menu event opened no popup.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QTest::mouseClick(&edit, Qt::MiddleButton);
    // A middle click pastes nothing.
    EXPECT_EQ(edit.Text(), "");

    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("4x5"));
    QApplication::sendEvent(&edit, &compose);
    // The committed text goes through the rules one character at a time, so the x is dropped.
    EXPECT_EQ(edit.Text(), "45");

    // Without the rules it is a plain edit again.
    edit.SetTypingRules(false);
    EXPECT_TRUE(edit.acceptDrops());
    QTest::keyClicks(&edit, "a");
    EXPECT_EQ(edit.Text(), "45a");
}

TEST(FilterEditTest, KeyPressEventMayConsumeACharacter)
{
    DigitEdit edit;
    edit.OnKeyPress = [](QChar &ch) {
        if (ch == u'7')
            ch = QChar();
    };
    QTest::keyClicks(&edit, "178");
    // OnKeyPress may clear a character as well, so the 7 is dropped even though it is a digit.
    EXPECT_EQ(edit.Text(), "18");
}

TEST(FilterEditTest, AReadOnlyEditIsNotChangedByKeysButCopies)
{
    DigitEdit edit;
    edit.AllowPaste = true;
    edit.SetText(QStringLiteral("12"));
    edit.setReadOnly(true);
    Clipboard().SetAsText(QStringLiteral("345"));
    QTest::keyClicks(&edit, "7");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    edit.setCursorPosition(0);
    edit.SimulateKeyDown(Qt::Key_Delete);
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("9"));
    QApplication::sendEvent(&edit, &compose);
    EXPECT_EQ(edit.Text(), "12");
    // Keys, the simulated Delete and input-method text all leave a read-only edit unchanged.
    EXPECT_EQ(edit.Seen, "") << "the rules are not asked";
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    // Copying still works on a read-only edit.
    EXPECT_EQ(Clipboard().AsText(), "12");
}
