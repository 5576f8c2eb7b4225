#pragma once

#include <QString>

namespace tp {

// Walks a text token by token; every character of the delimiter text
// separates tokens, and runs of delimiters count as one.
class TStringTokenizer {
public:
    TStringTokenizer(const QString &str, const QString &delim);

    bool HasMoreTokens() const;
    // The next token; an empty text, changing nothing, once the text is used up.
    QString NextToken();
    // The token NextToken returned last.
    QString Current() const { return FCurrent; }
    // Tokens of the whole text, wherever the walk stands.
    int CountTokens() const;
    QString TokenStr() const { return FString; }
    // Tokens returned so far minus one.
    int Index() const { return FIndex; }

private:
    bool IsDelim(qsizetype pos) const;
    qsizetype SkipDelims(qsizetype pos) const;
    qsizetype SkipToken(qsizetype pos) const;

    QString FString;
    QString FDelim;
    qsizetype FCurPos = 0;
    QString FCurrent;
    int FIndex = -1;
};

} // namespace tp
