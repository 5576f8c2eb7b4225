/*
 * Decides, without touching any widget, what the date edit should do with a typed character,
 * Backspace or Delete, and which text would result. Each rule reads the caret's neighbours by
 * 1-based position and compares them with the separator positions the date setting's format
 * expects. It then builds a candidate text with Removed or an insertion and passes it through
 * Decide, which turns any candidate the format check refuses into cdaReject. CheckChar routes
 * Ctrl+C, Ctrl+V, Backspace and digits; CheckDelete is called separately for the Delete key.
 */
#include "tallyport/controls/dates/MVCheckDate.h"

#include "tallyport/core/MVDateSetting.h"

#include <algorithm>

namespace tp {

namespace {

// The rules speak of 1-based positions of the text; outside the text a
// position holds the empty text.
QString At(const QString &text, int pos)
{
    // With the caret after pos characters, At(text, pos) is the character Backspace would take and
    // At(text, pos + 1) the one Delete would take.
    return pos >= 1 && pos <= text.size() ? QString(text.at(pos - 1)) : QString();
}

bool IsSep(const QString &text, int pos)
{
    return At(text, pos) == QString(DateSetting().DateSeparator());
}

bool FormatSep(int pos)
{
    // True where the format, not the text, puts a separator; the rules test both because a
    // half-typed text may lack one.
    return DateSetting().PosIsDateSeparator(pos);
}

bool Accepted(const QString &candidate)
{
    bool needSep = false;
    // The candidate is accepted when CheckTextByFormat returns false.
    return !DateSetting().CheckTextByFormat(candidate, needSep);
}

// The first k characters, then the text after the selection and the c
// characters removed.
QString Removed(const TCheckDateState &state, int k, int c)
{
    // SelLength is added so a selection goes too. Example: text "12.05.", caret 6, Removed(state,
    // 4, 2) keeps left(4) "12.0" plus mid(6), the empty text, dropping "5.".
    return state.Text.left(std::max(k, 0)) + state.Text.mid(std::max(state.SelLength + k + c, 0));
}

TCheckDateResult Decide(TCheckDateAction action, const QString &candidate)
{
    if (!Accepted(candidate))
        return {TCheckDateAction::cdaReject, false, QString()};
    return {action, false, candidate};
}

} // namespace

TCheckDateResult TMVCheckDate::CheckChar(const TCheckDateState &AState, QChar AChar, const QString &AClipboard) const
{
    if (AChar.unicode() == CtrlC)
        return {TCheckDateAction::cdaCopy, false, QString()};
    // The paste is taken only if CheckTextByFormat returns false and leaves needSep, which starts
    // true, cleared; otherwise Ctrl+V is neither Backspace nor a digit and ends rejected.
    if (AChar.unicode() == CtrlV) {
        bool needSep = true;
        if (!DateSetting().CheckTextByFormat(AClipboard, needSep) && !needSep)
            return {TCheckDateAction::cdaReplaceText, false, AClipboard};
    }
    TCheckDateState state = AState;
    const bool clearPreset = AState.PresetActive;
    // With a preset showing, the key is judged against an empty edit with the caret at 0, matching
    // the edit's clear() on ClearPreset.
    if (clearPreset)
        state = TCheckDateState{};

    // Any other character, a typed separator included, keeps this reject.
    TCheckDateResult result{TCheckDateAction::cdaReject, false, QString()};
    if (AChar.unicode() == Backspace)
        result = CheckBackspace(state);
    else if (AChar >= u'0' && AChar <= u'9')
        result = CheckDigit(state, AChar);
    result.ClearPreset = clearPreset;
    return result;
}

TCheckDateResult TMVCheckDate::CheckBackspace(const TCheckDateState &AState) const
{
    const QString &t = AState.Text;
    const int p = AState.SelStart;
    // A separator before the caret goes together with the digit before it: at once with an extra
    // Backspace, or by stepping left over it first, removing position p - 1.
    if (FormatSep(p) || IsSep(t, p)) {
        if (At(t, p + 1).isEmpty())
            return Decide(TCheckDateAction::cdaExtraBackspace, Removed(AState, p - 2, 2));
        if (IsSep(t, p - 2))
            return Decide(TCheckDateAction::cdaExtraBackspace, Removed(AState, p - 2, 2));
        if (IsSep(t, p - 1))
            return Decide(TCheckDateAction::cdaPlain, Removed(AState, p - 1, 1));
        return Decide(TCheckDateAction::cdaMoveLeftFirst, Removed(AState, p - 2, 1));
    }
    if (IsSep(t, p - 1) && IsSep(t, p + 1))
        return Decide(TCheckDateAction::cdaExtraBackspace, Removed(AState, p - 2, 2));
    if (FormatSep(p + 1) && At(t, p + 2).isEmpty())
        return Decide(TCheckDateAction::cdaDeleteRightFirst, Removed(AState, p - 1, 2));
    return Decide(TCheckDateAction::cdaPlain, Removed(AState, p - 1, 1));
}

TCheckDateResult TMVCheckDate::CheckDelete(const TCheckDateState &AState, bool ASimulated) const
{
    const QString &t = AState.Text;
    const int p = AState.SelStart;
    if (FormatSep(p + 1) || IsSep(t, p + 1)) {
        if (p == 0 && IsSep(t, 1))
            return Decide(TCheckDateAction::cdaPlain, Removed(AState, p, 1));
        // A separator that ends the text is kept against a real Delete and removed only for a
        // simulated one.
        if (At(t, p + 2).isEmpty()) {
            if (!ASimulated)
                return {TCheckDateAction::cdaReject, false, QString()};
            return Decide(TCheckDateAction::cdaPlain, Removed(AState, p, 1));
        }
        if (!IsSep(t, p + 3))
            return Decide(TCheckDateAction::cdaMoveRightFirst, Removed(AState, p + 1, 1));
        if (IsSep(t, p))
            return Decide(TCheckDateAction::cdaPlain, Removed(AState, p, 1));
        return Decide(TCheckDateAction::cdaDeleteRightFirst, Removed(AState, p, 2));
    }
    if (FormatSep(p + 2) && At(t, p + 3).isEmpty())
        return Decide(TCheckDateAction::cdaDeleteRightFirst, Removed(AState, p, 2));
    if (IsSep(t, p) && IsSep(t, p + 2))
        return Decide(TCheckDateAction::cdaDeleteRightFirst, Removed(AState, p, 2));
    return Decide(TCheckDateAction::cdaPlain, Removed(AState, p, 1));
}

TCheckDateResult TMVCheckDate::CheckDigit(const TCheckDateState &AState, QChar ADigit) const
{
    const QString &t = AState.Text;
    const int p = AState.SelStart;
    const QString d(ADigit);
    const QString sep(DateSetting().DateSeparator());

    TCheckDateAction action = TCheckDateAction::cdaPlain;
    QString s = d;
    int k = p;
    if (FormatSep(p + 1) && !IsSep(t, p) && !IsSep(t, p + 1)) {
        action = TCheckDateAction::cdaMoveRightFirst;
        k = p + 1;
    } else if (FormatSep(p + 1) && IsSep(t, p + 3)) {
        action = TCheckDateAction::cdaMoveRightFirst;
        k = p + 1;
    } else if (FormatSep(p + 1) && !IsSep(t, p)) {
        action = TCheckDateAction::cdaSeparatorBefore;
        s = sep + d;
    } else if (FormatSep(p + 2) && !IsSep(t, p + 1)) {
        action = TCheckDateAction::cdaSeparatorAfter;
        s = d + sep;
    } else if (FormatSep(p + 2) && At(t, p + 3).isEmpty() && !t.endsWith(sep)) {
        action = TCheckDateAction::cdaSeparatorAfter;
        s = d + sep;
    }

    // No overtyping: a full text takes a digit only over a selection.
    if (AState.SelLength == 0 && t.size() + s.size() > DateSetting().ShortDateFormat(false).size())
        return {TCheckDateAction::cdaReject, false, QString()};
    // The candidate inserts s at index k, replacing SelLength characters there, so a selection is
    // typed over.
    return Decide(action, t.left(std::max(k, 0)) + s + t.mid(std::max(AState.SelLength + k, 0)));
}

} // namespace tp
