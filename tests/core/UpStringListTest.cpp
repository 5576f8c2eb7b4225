#include "tallyport/core/UpStringList.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tp;

namespace {

QStringList Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

} // namespace

TEST(UpStringList, SearchingAnUnsortedListSortsItFirst)
{
    TUpStringList list(false);
    list.Add(QStringLiteral("B=2"));
    list.Add(QStringLiteral("A=1"));
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("A")), 0);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(Lines(list), QStringList({"A=1", "B=2"}));

    TUpStringList empty(false);
    EXPECT_EQ(empty.IndexOf(QStringLiteral("A")), -1);
    EXPECT_FALSE(empty.Sorted()) << "an empty list is not touched";
}

TEST(UpStringList, OneLinePerNameInASortedList)
{
    TUpStringList list(true);
    list.Add(QStringLiteral("A=1"));
    list.Add(QStringLiteral("a=9"));
    list.Add(QStringLiteral("A"));
    EXPECT_EQ(Lines(list), QStringList({"A=1"}));
    list.Add(QStringLiteral("AB=2"));
    EXPECT_EQ(Lines(list), QStringList({"A=1", "AB=2"})) << "sorted by name part, not by whole line";
}

TEST(UpStringList, Lookups)
{
    TUpStringList list(true);
    for (const char *line : {"HOTX19=4", "HOTX26=1", "ABC=1", "PLAIN", "FRO01=2", "ZZZ=0", "M=", "K=7"})
        list.Add(QString::fromUtf8(line));
    struct Case {
        const char *key;
        int byIndexOf;    // line found by IndexOf, -1 none
        int byIndexOfName;
    };
    const Case cases[] = {
        {"ABC", 0, 0},       // the text ABC finds the line ABC=1
        {"abc=99", 0, -1},   // IndexOf compares name parts; IndexOfName takes the key whole
        {"hotx26", 3, 3},    // case-insensitive
        {"PLAIN", 6, -1},    // a line without separator has an empty name part for IndexOfName
        {"ZZZ", 7, 7},       // the last line
        {"M", 5, 5},         // sorted after a plain line, still found by name
        {"NOPE", -1, -1},
        {"", -1, -1},
        {"0", -1, -1},       // before the first line
        {"ZZZZ", -1, -1},    // after the last line
    };
    ASSERT_EQ(Lines(list), QStringList({"ABC=1", "FRO01=2", "HOTX19=4", "HOTX26=1", "K=7", "M=", "PLAIN", "ZZZ=0"}));
    for (const Case &c : cases) {
        EXPECT_EQ(list.IndexOf(QString::fromUtf8(c.key)), c.byIndexOf) << c.key;
        EXPECT_EQ(list.IndexOfName(QString::fromUtf8(c.key)), c.byIndexOfName) << c.key;
    }
}

TEST(UpStringList, CaseSensitiveListComparesExactly)
{
    TUpStringList list(true);
    list.SetCaseSensitive(true);
    list.Add(QStringLiteral("a=1"));
    list.Add(QStringLiteral("A=2"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Values(QStringLiteral("A")), "2");
    EXPECT_EQ(list.IndexOfName(QStringLiteral("B")), -1);
}
