#include "tallyport/core/UpStringList.h"

namespace tp {

TUpStringList::TUpStringList(bool sorted)
{
    SetSorted(sorted);
}

QString TUpStringList::NamePart(const QString &line, bool wholeWithoutSeparator) const
{
    const qsizetype separator = line.indexOf(NameValueSeparator());
    if (separator < 0)
        return wholeWithoutSeparator ? line : QString();
    return line.left(separator);
}

int TUpStringList::CompareStrings(const QString &a, const QString &b)
{
    return TStringList::CompareStrings(NamePart(a, true), NamePart(b, true));
}

// Probes both ends before the middle, so among equal lines the first probed wins.
template <typename Compare>
int TUpStringList::Search(int lo, int hi, const Compare &compare)
{
    if (lo > hi)
        return -1;
    int c = compare(Strings(lo));
    if (c == 0)
        return lo;
    if (c < 0 || lo == hi)
        return -1;
    c = compare(Strings(hi));
    if (c == 0)
        return hi;
    if (c > 0 || hi == lo + 1)
        return -1;
    const int mid = (lo + hi) / 2;
    c = compare(Strings(mid));
    if (c == 0)
        return mid;
    return c < 0 ? Search(lo + 1, mid - 1, compare) : Search(mid + 1, hi - 1, compare);
}

int TUpStringList::IndexOf(const QString &text)
{
    if (Count() == 0)
        return -1;
    SetSorted(true);
    return Search(0, Count() - 1, [&](const QString &line) { return CompareStrings(text, line); });
}

int TUpStringList::IndexOfName(const QString &name)
{
    if (Count() == 0)
        return -1;
    SetSorted(true);
    // The search follows the sort order (a line without a separator sorts by
    // its whole text); such a line then has no name and matches nothing.
    // Comparing with an empty name part instead would break the order and
    // miss names sorted after a plain line.
    const int index = Search(0, Count() - 1, [&](const QString &line) {
        return TStringList::CompareStrings(name, NamePart(line, true));
    });
    return index >= 0 && Strings(index).contains(NameValueSeparator()) ? index : -1;
}

} // namespace tp
