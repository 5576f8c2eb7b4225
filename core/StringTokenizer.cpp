/*
 * Splits a text into tokens separated by any character of the delimiter text, treating each run of
 * delimiters as one separator. The constructor skips leading delimiters, so FCurPos always stands
 * on a token start or at the end of the text. NextToken takes the run of non-delimiters and then
 * skips the delimiters after it. Example: "a,,b," with "," gives "a" and then "b".
 */
#include "tallyport/core/StringTokenizer.h"

namespace tp {

TStringTokenizer::TStringTokenizer(const QString &str, const QString &delim)
    : FString(str), FDelim(delim)
{
    FCurPos = SkipDelims(0);
}

bool TStringTokenizer::IsDelim(qsizetype pos) const
{
    return FDelim.contains(FString.at(pos));
}

qsizetype TStringTokenizer::SkipDelims(qsizetype pos) const
{
    while (pos < FString.size() && IsDelim(pos))
        ++pos;
    return pos;
}

qsizetype TStringTokenizer::SkipToken(qsizetype pos) const
{
    while (pos < FString.size() && !IsDelim(pos))
        ++pos;
    return pos;
}

bool TStringTokenizer::HasMoreTokens() const
{
    return FCurPos < FString.size();
}

QString TStringTokenizer::NextToken()
{
    if (!HasMoreTokens())
        return QString();
    const qsizetype end = SkipToken(FCurPos);
    FCurrent = FString.mid(FCurPos, end - FCurPos);
    FCurPos = SkipDelims(end);
    ++FIndex;
    return FCurrent;
}

int TStringTokenizer::CountTokens() const
{
    int count = 0;
    // Repeats the NextToken walk from position zero on local positions only, so FCurPos, FCurrent
    // and FIndex stay unchanged.
    for (qsizetype pos = SkipDelims(0); pos < FString.size(); pos = SkipDelims(SkipToken(pos)))
        ++count;
    return count;
}

} // namespace tp
