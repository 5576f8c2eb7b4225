/*
 * String-list helpers: parsing pipe-delimited text, reading lines by index without raising,
 * splitting text at delimiter characters into tagged items and walking those items, and a template
 * formatter. GetFormattedText looks for a "*FORMAT*=template|keepBlank|trim" line at the top or
 * bottom of the list. FormatListText replaces %n with the list's line break and fills %s/%t from
 * the lines in order. Named or numbered %[..]s/%[..]t placeholders are then filled only in the
 * template text between inserted values. Delimiter items are marked by a tag in each item's object
 * slot.
 */
#include "tallyport/core/StringListHelpers.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <vector>

namespace tp {

namespace {

const QString FormatKey = QStringLiteral("*FORMAT*");

bool IsFormatLine(TStringList &list, int index)
{
    const QString line = list.Strings(index);
    // A line without the separator has an empty name, which never matches; CompareStrings follows
    // the list's own case setting.
    const qsizetype separator = line.indexOf(list.NameValueSeparator());
    const QString name = separator < 0 ? QString() : line.left(separator);
    return list.CompareStrings(name, FormatKey) == 0;
}

// A piece of the formatted text: template text, or a value put in for a
// placeholder. Values are final: no later placeholder search looks into them,
// so a line that holds "%s" or "%[...]s" (SQL patterns, say) stays as it is
// and a value holding its own placeholder cannot make the text grow without end.
struct Piece {
    QString Text;
    bool Inserted;
};

std::vector<Piece> ExpandSequential(TStringList &list, const QString &text, bool keepBlank, bool trim)
{
    const QString s = QStringLiteral("%s");
    const QString t = QStringLiteral("%t");
    std::vector<Piece> pieces;
    QString rest = text;
    // Line i feeds the next placeholder; a skipped blank line uses up its index. For lines "a",
    // "", "b" and "%s-%s" without keepBlank the result is "a-b".
    for (int i = 0; i < list.Count(); ++i) {
        const qsizetype ps = rest.indexOf(s);
        const qsizetype pt = rest.indexOf(t);
        if (ps < 0 && pt < 0)
            break;
        // Whichever placeholder comes first is taken; a %t value is always trimmed.
        const bool isT = pt >= 0 && (ps < 0 || pt < ps);
        if (!keepBlank && IsLineBlank(list, i))
            continue;
        const QString value = trim || isT ? GetTrimmedLine(list, i) : list.Strings(i);
        const qsizetype at = rest.indexOf(isT ? t : s, 0, Qt::CaseInsensitive);
        pieces.push_back({rest.left(at), false});
        pieces.push_back({value, true});
        // Dropping the two placeholder characters moves the scan past the inserted value.
        rest = rest.mid(at + 2);
    }
    pieces.push_back({rest, false});
    return pieces;
}

// Later occurrences of a placeholder get the same value when the scan reaches them.
QString ExpandNamed(TStringList &list, const QString &text, bool keepBlank, bool trim)
{
    QString done;
    QString rest = text;
    for (;;) {
        const qsizetype open = rest.indexOf(QStringLiteral("%["));
        if (open < 0)
            break;
        const qsizetype closeS = rest.indexOf(QStringLiteral("]s"), open);
        const qsizetype closeT = rest.indexOf(QStringLiteral("]t"), open);
        if (closeS < 0 && closeT < 0)
            break;
        const bool isT = closeT >= 0 && (closeS < 0 || closeT < closeS);
        const qsizetype end = (isT ? closeT : closeS) + 2;
        // For "%[CITY]s" open is 0 and closeS is 6, so end is 8 and the key is mid(2, 4) = "CITY".
        const QString key = rest.mid(open + 2, end - open - 4);

        bool found = true;
        QString value;
        int number = 0;
        // A number is a 0-based line index; an index out of range gives an empty value but still
        // counts as found.
        if (TryStrToInt(key, number)) {
            value = GetLineOrEmpty(list, number);
        } else {
            const int index = key.isEmpty() ? -1 : list.IndexOfName(key);
            found = index >= 0;
            if (found)
                value = list.ValueFromIndex(index);
        }
        if (trim || isT)
            value = Trim(value);
        // An unknown name, or an empty value without keepBlank, leaves the placeholder text in the
        // output.
        const bool replace = found && (keepBlank || !value.isEmpty());
        done += rest.left(open) + (replace ? value : rest.mid(open, end - open));
        rest = rest.mid(end);
    }
    return done + rest;
}

} // namespace

std::unique_ptr<TStringList> CreateFromPipeText(const QString &text)
{
    auto list = std::make_unique<TStringList>();
    SetPipeText(*list, text);
    return list;
}

void SetPipeText(TStringList &list, const QString &text)
{
    SetDelimitedTextWith(list, QLatin1Char('|'), QLatin1Char('"'), text);
}

void SetDelimitedTextWith(TStringList &list, QChar delimiter, QChar quoteChar, const QString &text)
{
    // Strict delimiting keeps spaces from splitting items; the guard restores the list's own
    // settings even when parsing raises.
    const QChar oldDelimiter = list.Delimiter();
    const QChar oldQuote = list.QuoteChar();
    const bool oldStrict = list.StrictDelimiter();
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quoteChar);
    list.SetStrictDelimiter(true);
    TScopeGuard restore([&] {
        list.SetDelimiter(oldDelimiter);
        list.SetQuoteChar(oldQuote);
        list.SetStrictDelimiter(oldStrict);
    });
    list.SetDelimitedText(text);
}

void SetStringsText(TStringList &list, const QString &text)
{
    list.SetText(text);
}

QString GetLineOrEmpty(const TStringList &list, int index)
{
    return index >= 0 && index < list.Count() ? list.Strings(index) : QString();
}

QString GetTrimmedLine(const TStringList &list, int index)
{
    return Trim(list.Strings(index));
}

QString GetTrimmedLineOrEmpty(const TStringList &list, int index)
{
    return Trim(GetLineOrEmpty(list, index));
}

bool IsLineBlank(const TStringList &list, int index)
{
    return GetTrimmedLine(list, index).isEmpty();
}

bool RemoveLine(TStringList &list, const QString &text)
{
    const int index = list.IndexOf(text);
    if (index < 0)
        return false;
    list.Delete(index);
    return true;
}

void SplitByChars(TStringList &list, const QString &text, const QString &delimiters, bool keepEmpty,
                  bool addDelimiters)
{
    list.Clear();
    QString token;
    for (QChar c : text) {
        // Only characters up to 255 can be delimiters. A blank token is kept unless keepEmpty is
        // set, so it carries into the next token: "a, b" with delimiters ", " gives "a" and "b".
        if (c.unicode() <= 255 && delimiters.contains(c)) {
            if (keepEmpty || !Trim(token).isEmpty()) {
                list.Add(token);
                token.clear();
            }
            if (addDelimiters)
                AddTagged(list, QString(c), DelimiterItemTag);
        } else {
            token += c;
        }
    }
    // A trailing blank token is dropped even with keepEmpty.
    if (!Trim(token).isEmpty())
        list.Add(token);
}

std::intptr_t GetItemTag(const TStringList &list, int index)
{
    return list.Objects(index);
}

int AddTagged(TStringList &list, const QString &text, std::intptr_t tag)
{
    return list.AddObject(text, tag);
}

bool IsDelimiterItem(const TStringList &list, int index)
{
    return (GetItemTag(list, index) & DelimiterItemMask) != 0;
}

bool NextWordItem(const TStringList &list, int &index, QString &text)
{
    // Skips delimiter items; at the end text is empty and the result is false.
    while (index < list.Count() && IsDelimiterItem(list, index))
        ++index;
    text = GetLineOrEmpty(list, index);
    return index < list.Count();
}

bool NextDelimiterItems(const TStringList &list, int &index, bool single, QString &text, bool consume,
                        QString &chars)
{
    while (index < list.Count() && !IsDelimiterItem(list, index))
        ++index;
    text = GetLineOrEmpty(list, index);
    // A set given at the start keeps restricting the run even once consume has emptied it.
    const bool restricted = !chars.isEmpty();
    if (restricted) {
        // With a set of characters the run must start with one of them. Consume removes each one
        // used, so with ",;" a second "," stops the run.
        if (text.isEmpty() || !chars.contains(text.at(0))) {
            text.clear();
            return false;
        }
        if (consume)
            chars.remove(text.at(0));
    }
    if (index >= list.Count())
        return false;
    if (!single) {
        // Joins the following delimiter items into text and leaves index on the last one joined.
        while (index + 1 < list.Count() && IsDelimiterItem(list, index + 1)) {
            const QString next = list.Strings(index + 1);
            if (restricted && (next.isEmpty() || !chars.contains(next.at(0))))
                break;
            ++index;
            text += next;
            if (consume && !next.isEmpty())
                chars.remove(next.at(0));
        }
    }
    return true;
}

QString GetFormattedText(TStringList &list)
{
    int formatLine = -1;
    if (list.Count() > 0) {
        // Only the first and last lines are checked, and the first one wins.
        if (IsFormatLine(list, 0))
            formatLine = 0;
        else if (IsFormatLine(list, list.Count() - 1))
            formatLine = list.Count() - 1;
    }
    if (formatLine < 0)
        return list.Text();
    const std::unique_ptr<TStringList> parts = CreateFromPipeText(list.ValueFromIndex(formatLine));
    const QString templateText = parts->Strings(0);
    // A flag that is not a boolean reads as false.
    const bool keepBlank = StrToBoolDef(parts->Strings(1), false);
    const bool trim = StrToBoolDef(parts->Strings(2), false);
    return FormatListText(list, templateText, keepBlank, trim);
}

QString FormatListText(TStringList &list, const QString &templateText, bool keepBlank, bool trim)
{
    QString text = templateText;
    // %n is replaced before any placeholder search.
    text.replace(QStringLiteral("%n"), list.LineBreak());
    QString result;
    for (const Piece &piece : ExpandSequential(list, text, keepBlank, trim))
        result += piece.Inserted ? piece.Text : ExpandNamed(list, piece.Text, keepBlank, trim);
    return result;
}

} // namespace tp
