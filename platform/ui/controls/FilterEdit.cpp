/*
 * An edit that, while its typing rules are on, handles every key press and input-method commit
 * itself, passing each character through KeyPress, OnKeyPress and ProcessChar so that a subclass
 * can see, change or drop it before it reaches the text. KeyDown comes first for every key and may
 * consume it. Keys with no character code go to Qt's own handling, except that Delete removes only
 * one character. Drops, the context menu and middle-button paste are closed off while the rules
 * hold.
 */
#include "tallyport/platform/ui/controls/FilterEdit.h"

#include <QInputMethodEvent>
#include <QMouseEvent>

namespace tp {

TFilterEdit::TFilterEdit(QWidget *parent) : TEdit(parent) {}

void TFilterEdit::SetTypingRules(bool value)
{
    FTypingRules = value;
    setAcceptDrops(!value);
    setDragEnabled(false);
}

// Maps a key press to the character code that the rules see. The platform's copy, paste and cut
// keys become their codes, Ctrl+letter becomes its control code (Ctrl+B is 2), Ctrl+Backspace
// becomes 127, and any other Ctrl key gives none.
QChar TFilterEdit::CharCode(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy))
        return QChar(CodeCopy);
    if (event.matches(QKeySequence::Paste))
        return QChar(CodePaste);
    if (event.matches(QKeySequence::Cut))
        return QChar(CodeCut);
    const int key = event.key();
    if (event.modifiers() & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(ushort(key - Qt::Key_A + 1));
        if (key == Qt::Key_Backspace)
            return QChar(127);
        return QChar();
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(CodeBackspace);
    case Qt::Key_Tab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    const QString text = event.text();
    // A typed 127 counts as no character, so the key goes to Qt's handling instead of ProcessChar.
    return text.isEmpty() || text.at(0).unicode() == 127 ? QChar() : text.at(0);
}

bool TFilterEdit::KeyDown(int, Qt::KeyboardModifiers, bool)
{
    return false;
}

void TFilterEdit::KeyPress(QChar &) {}

void TFilterEdit::keyPressEvent(QKeyEvent *event)
{
    // A read-only edit is the platform's: it copies and moves the caret, and
    // neither the rules nor their own inserts and deletes change its text.
    if (!FTypingRules || isReadOnly()) {
        TEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // False marks a real key press; SimulateKeyDown passes true.
    if (KeyDown(event->key(), event->modifiers(), false))
        return;
    const QChar code = CharCode(*event);
    if (code.isNull()) {
        // Word-wise deletion would bypass the rules: delete one character.
        if (event->key() == Qt::Key_Delete)
            StandardKeyDown(Qt::Key_Delete);
        else
            TEdit::keyPressEvent(event);
        return;
    }
    // Enter, Escape and Tab belong to the window, not to the text.
    if (code.unicode() == 9 || code.unicode() == 13 || code.unicode() == 27) {
        event->ignore();
        return;
    }
    TypedChar(code);
}

void TFilterEdit::TypedChar(QChar ch)
{
    // KeyPress may change ch, or clear it to drop the character.
    KeyPress(ch);
    if (!ch.isNull())
        ProcessChar(ch);
}

void TFilterEdit::ProcessChar(QChar ch)
{
    if (OnKeyPress)
        OnKeyPress(ch);
    switch (ch.unicode()) {
    case 0:
        return;
    case CodeBackspace:
        backspace();
        return;
    case CodeCopy:
        copy();
        return;
    case CodePaste:
        paste();
        return;
    case CodeCut:
        cut();
        return;
    case CodeUndo:
        undo();
        return;
    default:
        // Other control codes and 127 are dropped, not inserted.
        if (ch.unicode() >= 32 && ch.unicode() != 127)
            insert(QString(ch));
    }
}

void TFilterEdit::SimulateKeyDown(int key)
{
    if (!KeyDown(key, Qt::NoModifier, true))
        StandardKeyDown(key);
}

void TFilterEdit::StandardKeyDown(int key)
{
    // With no modifiers only the base handling runs, so Ctrl+Delete deletes one character here,
    // not a word.
    QKeyEvent plain(QEvent::KeyPress, key, Qt::NoModifier);
    TEdit::keyPressEvent(&plain);
}

void TFilterEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (FTypingRules)
        event->accept();
    else
        TEdit::contextMenuEvent(event);
}

void TFilterEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection clipboard past the rules.
    if (FTypingRules && event->button() == Qt::MiddleButton)
        event->accept();
    else
        TEdit::mouseReleaseEvent(event);
}

void TFilterEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!FTypingRules) {
        TEdit::inputMethodEvent(event);
        return;
    }
    event->accept();
    if (isReadOnly())
        return;
    for (QChar ch : event->commitString())
        TypedChar(ch);
}

} // namespace tp
