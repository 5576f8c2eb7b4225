/*
 * Provides the time edit. Each text change reparses the text, and a valid time moves the partner
 * into order within one day. KeyPress admits digits only at digit places and inserts the colon
 * itself before a digit typed at a colon place.
 */
#include "tallyport/controls/dates/MVTimeEdit.h"

#include "tallyport/core/DateTexts.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace tp {

TMVTimeEdit::TMVTimeEdit(QWidget *parent) : TMVLinkedEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TMVTimeEdit::TextChanged);
}

void TMVTimeEdit::SetValue(TDateTime value)
{
    SetText(TimeToText(FSeconds, value));
}

void TMVTimeEdit::SetSeconds(bool value)
{
    FSeconds = value;
    // Reformats the held value so the text gains or loses its seconds.
    SetText(TimeToText(value, FValue));
}

void TMVTimeEdit::TextChanged()
{
    const QString text = Text();
    const bool valid = IsValidTimeText(text);
    TakeText(valid, valid ? TimeTextToValue(text) : TDateTime());
    if (valid)
        CorrectLinkField();
}

void TMVTimeEdit::CorrectLinkField()
{
    if (!FLink || !FValid || FCorrecting)
        return;
    FCorrecting = true;
    const TScopeGuard restore([this] { FCorrecting = false; });

    const double v = FValue.Value();
    const double p = FLink->Value().Value();
    const double hour = EncodeTime(1, 0, 0, 0).Value();
    // The pair stays within one day: a correction never wraps past midnight.
    const double last = EncodeTime(23, 59, FSeconds ? 59 : 0, 0).Value();
    // Example: lrK at 23:30 would give 24:30, so the partner gets 23:59, or 23:59:59 with seconds.
    const auto set = [this, last](double value) { FLink->SetValue(TDateTime(std::clamp(value, 0.0, last))); };
    switch (FRelation) {
    case TRelation::lrK:
        if (v >= p)
            set(v + hour);
        break;
    case TRelation::lrKE:
        if (v > p)
            set(v);
        break;
    case TRelation::lrNE:
        if (v < p)
            set(v);
        break;
    case TRelation::lrN:
        if (v <= p)
            set(v - hour);
        break;
    }
}

void TMVTimeEdit::KeyPress(QChar &ch)
{
    // Backspace is left to the edit unchecked.
    if (ch.unicode() == CodeBackspace)
        return;
    const int p = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool room = Text().size() <= (FSeconds ? 8 : 5);
    if (!room && !hasSelectedText()) {
        ch = QChar();
        return;
    }
    // Places are caret positions in hh:mm:ss. Example: text "12", caret 2, typing 3: ProcessChar
    // adds the colon, then the 3 follows, giving "12:3".
    const bool colonPlace = p == 2 || (FSeconds && p == 5);
    const bool digitPlace = p == 0 || p == 1 || p == 3 || p == 4 || (FSeconds && (p == 6 || p == 7));
    if (ch == u':' && colonPlace)
        return;
    if (ch >= u'0' && ch <= u'9') {
        if (colonPlace) {
            ProcessChar(u':');
            return;
        }
        if (digitPlace)
            return;
    }
    ch = QChar();
}

} // namespace tp
