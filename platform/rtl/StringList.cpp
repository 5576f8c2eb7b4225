/*
 * Implements TStringList over a vector of text and integer tag pairs. Sorting decides how lines go
 * in: a sorted list places each line by the bisecting Find and applies the Duplicates rule, while
 * an unsorted one appends or inserts at a checked index. CompareStrings, case-insensitive unless
 * CaseSensitive is set, drives sorting, searching and name lookup alike. SetText and
 * SetDelimitedText rebuild the list through Add, so on a sorted list they also sort and drop or
 * reject duplicates.
 */
#include "tallyport/platform/rtl/StringList.h"

#include "tallyport/platform/rtl/Exceptions.h"

#include <algorithm>

namespace tp {

// limit is Count for access and Count + 1 for insertion, where the end position is allowed.
void TStringList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Text;
}

void TStringList::SetStrings(int index, const QString &text)
{
    if (FSorted)
        throw EListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index, Count());
    FItems[static_cast<std::size_t>(index)].Text = text;
}

std::intptr_t TStringList::Objects(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::SetObjects(int index, std::intptr_t object)
{
    CheckIndex(index, Count());
    FItems[static_cast<std::size_t>(index)].Object = object;
}

int TStringList::Add(const QString &text)
{
    return AddObject(text, 0);
}

int TStringList::AddObject(const QString &text, std::intptr_t object)
{
    int index = Count();
    // An unsorted list appends without looking for duplicates. With dupAccept a sorted list falls
    // through and inserts before the existing equal lines.
    if (FSorted && Find(text, index)) {
        if (FDuplicates == TDuplicates::dupIgnore)
            return index;
        if (FDuplicates == TDuplicates::dupError)
            throw EListError(QStringLiteral("String list does not allow duplicates"));
    }
    InsertItem(index, text, object);
    return index;
}

void TStringList::Insert(int index, const QString &text)
{
    InsertObject(index, text, 0);
}

void TStringList::InsertObject(int index, const QString &text, std::intptr_t object)
{
    if (FSorted)
        throw EListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index, Count() + 1);
    InsertItem(index, text, object);
}

void TStringList::InsertItem(int index, const QString &text, std::intptr_t object)
{
    FItems.insert(FItems.begin() + index, Item{text, object});
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

void TStringList::Clear()
{
    FItems.clear();
}

int TStringList::CompareStrings(const QString &a, const QString &b)
{
    return QString::compare(a, b, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringList::IndexOf(const QString &text)
{
    if (FSorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FItems[static_cast<std::size_t>(i)].Text, text) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const QString &name)
{
    for (int i = 0; i < Count(); ++i) {
        const QString &line = FItems[static_cast<std::size_t>(i)].Text;
        const qsizetype separator = line.indexOf(FNameValueSeparator);
        if (separator >= 0 && CompareStrings(line.left(separator), name) == 0)
            return i;
    }
    return -1;
}

// With [a, b, b, c] and dupAccept, Find("b") ends at index 1, the leftmost b; with the other rules
// it stops at the first equal line it probes.
bool TStringList::Find(const QString &text, int &index)
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].Text, text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Only with duplicates accepted can an equal line stand further left.
                if (FDuplicates != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    // When nothing is found, lo is the insertion point: Find("bb") in [a, b, c] gives 2.
    index = lo;
    return found;
}

void TStringList::SetSorted(bool value)
{
    // Sorting happens only when the list turns sorted. Existing duplicates are kept whatever
    // Duplicates says, and the stable sort keeps equal lines in their old order.
    if (value && !FSorted)
        Sort();
    FSorted = value;
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const Item &a, const Item &b) { return CompareStrings(a.Text, b.Text) < 0; });
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    // A new comparison can change the order, so a sorted list is sorted again.
    if (FSorted)
        Sort();
}

void TStringList::SetCapacity(int capacity)
{
    // Only grows the reservation; a smaller capacity is ignored.
    if (capacity > Count())
        FItems.reserve(static_cast<std::size_t>(capacity));
}

QString TStringList::Names(int index) const
{
    const QString line = Strings(index);
    // The first separator splits the line: "a=b=c" has name "a" and value "b=c". A line without a
    // separator has an empty name and value.
    const qsizetype separator = line.indexOf(FNameValueSeparator);
    return separator < 0 ? QString() : line.left(separator);
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString line = Strings(index);
    const qsizetype separator = line.indexOf(FNameValueSeparator);
    return separator < 0 ? QString() : line.mid(separator + 1);
}

QString TStringList::Values(const QString &name)
{
    const int index = IndexOfName(name);
    // An empty result cannot tell a missing name from an empty value.
    return index < 0 ? QString() : ValueFromIndex(index);
}

QString TStringList::Text() const
{
    QString text;
    // The last line also gets LineBreak, and an empty list gives an empty text.
    for (const Item &item : FItems)
        text += item.Text + FLineBreak;
    return text;
}

void TStringList::SetText(const QString &text)
{
    // BeginUpdate and EndUpdate only move the counter here.
    BeginUpdate();
    Clear();
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        Add(text.mid(start, end - start));
        // CR LF counts as one break, but LF CR counts as two: "a\n\rb" yields a, an empty line and
        // b.
        if (end < text.size() && text.at(end) == u'\r')
            ++end;
        if (end < text.size() && text.at(end) == u'\n')
            ++end;
        start = end;
    }
    EndUpdate();
}

void TStringList::SetDelimitedText(const QString &text)
{
    // Blanks are code units 1 to 32: the space and the control characters.
    auto isBlank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; };
    const qsizetype n = text.size();
    BeginUpdate();
    Clear();
    qsizetype p = 0;
    if (!FStrictDelimiter)
        while (p < n && isBlank(text.at(p)))
            ++p;
    while (p < n) {
        QString item;
        // A quoted item runs to its closing quote; any text after it and before the delimiter
        // starts a new item.
        if (text.at(p) == FQuoteChar) {
            ++p;
            while (p < n) {
                if (text.at(p) == FQuoteChar) {
                    if (p + 1 < n && text.at(p + 1) == FQuoteChar) {
                        item += FQuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < n && text.at(p) != FDelimiter && (FStrictDelimiter || !isBlank(text.at(p))))
                ++p;
            item = text.mid(start, p - start);
        }
        Add(item);
        if (!FStrictDelimiter)
            while (p < n && isBlank(text.at(p)))
                ++p;
        // The text a, "b ""c""", ending in that comma gives a, b "c" and an empty item, because a
        // delimiter that is the very last character adds one. A final delimiter followed by blanks
        // adds none.
        if (p < n && text.at(p) == FDelimiter) {
            if (p + 1 == n)
                Add(QString());
            do
                ++p;
            while (!FStrictDelimiter && p < n && isBlank(text.at(p)));
        }
    }
    EndUpdate();
}

void TStringList::EndUpdate()
{
    // Never drops below zero, so an EndUpdate without a matching BeginUpdate has no effect.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

} // namespace tp
