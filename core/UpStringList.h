#pragma once

#include "tallyport/platform/rtl/StringList.h"

namespace tp {

// A string list whose sorting and searching look only at the name part of
// name=value lines, so a sorted list keeps one line per name. Searching sorts
// the list first.
class TUpStringList : public TStringList {
public:
    explicit TUpStringList(bool sorted);

    // Compares the name parts (a line without a separator is its own name part).
    int CompareStrings(const QString &a, const QString &b) override;
    // Whole lines compared by CompareStrings: the text ABC finds the line ABC=1.
    int IndexOf(const QString &text) override;
    // The name against the name part of each line; a line without a separator has no name.
    int IndexOfName(const QString &name) override;

private:
    QString NamePart(const QString &line, bool wholeWithoutSeparator) const;
    template <typename Compare>
    int Search(int lo, int hi, const Compare &compare);
};

} // namespace tp
