/*
 * Tests TStringTokenizer, which yields the pieces between runs of any of the delimiter characters.
 * Runs at either end produce no empty tokens. Once the text is used up, NextToken returns "" and
 * changes neither Current nor Index.
 */
#include "tallyport/core/StringTokenizer.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tp;

TEST(StringTokenizer, WalksTokensBetweenRunsOfDelimiters)
{
    struct Case {
        const char *text;
        const char *delim;
        QStringList tokens;
    };
    // An empty delimiter set gives the whole text as one token, and accented letters are never
    // taken as delimiters.
    const Case cases[] = {
        {";;a;;b;", ";", {"a", "b"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"x, y", " ,", {"x", "y"}},
        {"1.2.3", ".", {"1", "2", "3"}},
        {"whole", "", {"whole"}},
        {"árvíztűrő tükörfúrógép", " ", {"árvíztűrő", "tükörfúrógép"}},
    };
    for (const Case &c : cases) {
        TStringTokenizer tokenizer(QString::fromUtf8(c.text), QString::fromUtf8(c.delim));
        EXPECT_EQ(tokenizer.CountTokens(), c.tokens.size()) << c.text;
        QStringList got;
        while (tokenizer.HasMoreTokens()) {
            got << tokenizer.NextToken();
            EXPECT_EQ(tokenizer.Current(), got.last());
        }
        EXPECT_EQ(got, c.tokens) << c.text;
        // Index is zero-based and stops on the last token read, so it is -1 when there were no
        // tokens.
        EXPECT_EQ(tokenizer.Index(), c.tokens.size() - 1) << c.text;
        EXPECT_EQ(tokenizer.TokenStr(), QString::fromUtf8(c.text));
    }
}

TEST(StringTokenizer, NothingChangesOnceTheTextIsUsedUp)
{
    TStringTokenizer empty(QString(), QStringLiteral(";"));
    EXPECT_FALSE(empty.HasMoreTokens());
    EXPECT_EQ(empty.NextToken(), "");
    EXPECT_EQ(empty.Index(), -1);

    TStringTokenizer tokenizer(QStringLiteral("a;b"), QStringLiteral(";"));
    tokenizer.NextToken();
    EXPECT_EQ(tokenizer.CountTokens(), 2) << "counted over the whole text";
    tokenizer.NextToken();
    // This third call is past the end: it returns "" and leaves Current on "b" and Index on 1.
    EXPECT_EQ(tokenizer.NextToken(), "");
    EXPECT_EQ(tokenizer.Current(), "b");
    EXPECT_EQ(tokenizer.Index(), 1);
}
