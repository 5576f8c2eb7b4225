/*
 * Exercises TStringList through its public calls, reading results back with Lines. The tests cover
 * bounds errors that name the index, sorting with its duplicates rule, case-dependent lookups,
 * name=value lines, splitting and joining of text and delimited text, objects stored beside lines,
 * nested updates and capacity.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Copies the lines out through Strings so whole lists can be compared with one EXPECT_EQ.
QStringList Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

} // namespace

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list;
    list.Add(QStringLiteral("a"));
    try {
        // Valid reads run from 0 to Count-1; Count is 1 here, so index 3 fails and the message
        // names the index.
        list.Strings(3);
        FAIL() << "no error";
    } catch (const EListError &e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
    }
    EXPECT_THROW(list.Strings(-1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    // Insert accepts Count itself as an append position, so index 1 works below while 2 fails.
    EXPECT_THROW(list.Insert(2, QStringLiteral("x")), EListError);
    list.Insert(1, QStringLiteral("b"));
    EXPECT_EQ(Lines(list), QStringList({"a", "b"}));
}

TEST(StringList, SortedListKeepsOrderAndAppliesTheDuplicatesRule)
{
    TStringList list;
    list.Add(QStringLiteral("pear"));
    list.Add(QStringLiteral("Apple"));
    list.Add(QStringLiteral("fig"));
    // Turning sorting on reorders the existing lines without regard to case, putting "Apple"
    // before "fig".
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), QStringList({"Apple", "fig", "pear"}));

    EXPECT_EQ(list.Add(QStringLiteral("banana")), 1);
    // Under the default rule a duplicate, found regardless of case, is dropped, and Add returns
    // the existing line's index.
    EXPECT_EQ(list.Add(QStringLiteral("APPLE")), 0) << "a duplicate is ignored by default";
    EXPECT_EQ(list.Count(), 4);
    // A sorted list refuses Insert at a chosen position.
    EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EListError);

    list.SetDuplicates(TDuplicates::dupError);
    try {
        list.Add(QStringLiteral("fig"));
        FAIL() << "no error";
    } catch (const EListError &e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add(QStringLiteral("FIG"));
    EXPECT_EQ(list.Count(), 5);
    // With dupAccept, "FIG" sits beside "fig", and IndexOf returns the first of the equal lines.
    EXPECT_EQ(list.IndexOf(QStringLiteral("fig")), 2) << "the first of equal lines";
    EXPECT_EQ(list.IndexOf(QStringLiteral("kiwi")), -1);
}

TEST(StringList, CaseSensitivityDecidesComparison)
{
    TStringList list;
    list.Add(QStringLiteral("Name=x"));
    // Comparison ignores case by default, both for whole lines and for the name part.
    EXPECT_EQ(list.IndexOf(QStringLiteral("name=X")), 0);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("NAME")), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(QStringLiteral("name=X")), -1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("NAME")), -1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("Name")), 0);
}

TEST(StringList, NameValueLinesWithASettableSeparator)
{
    TStringList list;
    list.SetText(QStringLiteral("plain\r\nA=1=2\r\nB:3"));
    // A line without the separator has an empty name and value; a line splits at its first
    // separator, so "A=1=2" has the value "1=2".
    EXPECT_EQ(list.Names(0), "");
    EXPECT_EQ(list.ValueFromIndex(0), "");
    EXPECT_EQ(list.Names(1), "A");
    EXPECT_EQ(list.ValueFromIndex(1), "1=2");
    EXPECT_EQ(list.Values(QStringLiteral("a")), "1=2");
    EXPECT_EQ(list.IndexOfName(QStringLiteral("plain")), -1) << "a line without separator has no name";
    EXPECT_EQ(list.Values(QStringLiteral("B")), "");
    // Values looks names up regardless of case; "B:3" only gets a name once ':' is the separator.
    list.SetNameValueSeparator(QLatin1Char(':'));
    EXPECT_EQ(list.Values(QStringLiteral("B")), "3");
}

TEST(StringList, TextJoinsWithCrLfAndSplitsAtAnyBreak)
{
    TStringList list;
    // Splits at CRLF, LF or CR alike, and a final break adds no empty line; Text ends every line
    // with CRLF, the last included.
    list.SetText(QStringLiteral("a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText(QStringLiteral("x\r\n\r\ny"));
    EXPECT_EQ(Lines(list), QStringList({"x", "", "y"}));
    list.SetText(QString());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST(StringList, DelimitedText)
{
    struct Case {
        bool strict;
        const char *text;
        QStringList expected;
    };
    // Strict mode splits only at the delimiter and keeps spaces; quotes protect delimiters, and a
    // doubled quote stands for one quote. Non-strict mode also splits at spaces and drops them. A
    // delimiter at the very end yields an empty last item, but one followed by a space does not.
    const Case cases[] = {
        {true, "a|b c||", {"a", "b c", "", ""}},
        {true, "\"x|y\"|\"say \"\"hi\"\"\"|z", {"x|y", "say \"hi\"", "z"}},
        {true, " a | b", {" a ", " b"}},
        {true, "", {}},
        {false, " a  b|c ", {"a", "b", "c"}},
        {false, "a| ", {"a"}},
        {false, "a|", {"a", ""}},
    };
    for (const Case &c : cases) {
        TStringList list;
        list.SetDelimiter(QLatin1Char('|'));
        list.SetStrictDelimiter(c.strict);
        // The "old" line checks that SetDelimitedText replaces earlier content instead of
        // appending to it.
        list.Add(QStringLiteral("old"));
        list.SetDelimitedText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.expected) << c.text << " strict " << c.strict;
    }
}

TEST(StringList, ObjectsTravelWithTheirLines)
{
    TStringList list;
    list.AddObject(QStringLiteral("b"), 2);
    list.AddObject(QStringLiteral("a"), 1);
    // Sorting moves each object with its line, and Add without an object stores 0.
    list.SetSorted(true);
    EXPECT_EQ(list.Strings(0), "a");
    EXPECT_EQ(list.Objects(0), 1);
    EXPECT_EQ(list.Objects(1), 2);
    list.SetObjects(1, 7);
    EXPECT_EQ(list.Objects(1), 7);
    EXPECT_EQ(list.Objects(list.Add(QStringLiteral("c"))), 0);
}

TEST(StringList, UpdatesNest)
{
    TStringList list;
    list.BeginUpdate();
    list.BeginUpdate();
    list.EndUpdate();
    // Each BeginUpdate needs its own EndUpdate; an extra EndUpdate leaves the count at 0 instead
    // of going negative.
    EXPECT_EQ(list.UpdateCount(), 1);
    list.EndUpdate();
    list.EndUpdate();
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(StringList, CapacityMakesRoomWithoutLines)
{
    TStringList list;
    // Capacity reserves room only, so Count stays 0.
    list.SetCapacity(2048);
    EXPECT_GE(list.Capacity(), 2048);
    EXPECT_EQ(list.Count(), 0);
    for (int i = 0; i < 3; ++i)
        list.Add(QString::number(i));
    // Never below the lines held.
    list.SetCapacity(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_GE(list.Capacity(), 3);
    EXPECT_EQ(list.Strings(2), "2");
}
