/*
 * Table-driven tests of the string-list helpers. GetFormattedText fills a template taken from a
 * *FORMAT* line that is the list's first or last line. SplitByChars cuts text into word and
 * delimiter items, and the walkers step over those items by their tags. Further tests cover line
 * access and splitting text on bars or a chosen delimiter. Local helpers turn a TStringList into a
 * QStringList, marking delimiter items with "D", so each expectation reads as a plain list.
 */
#include "tallyport/core/BooleanWords.h"
#include "tallyport/core/StringListHelpers.h"
#include "tallyport/core/UpStringList.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Copies the items in list order so they can be compared with a QStringList literal.
QStringList Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

// Items with a "D" prefix for delimiter items.
QStringList Marked(const TStringList &list)
{
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << (IsDelimiterItem(list, i) ? QStringLiteral("D") : QString()) + list.Strings(i);
    return items;
}

// The list is cleared first, so a reused list holds only the given lines.
void Fill(TStringList &list, const QStringList &lines)
{
    list.Clear();
    for (const QString &line : lines)
        list.Add(line);
}

// The format line's flags are read with the program's Boolean words.
class FormattedTextTest : public ::testing::Test {
protected:
    // Saves the current true and false word lists before InitBoolStrs replaces them, so TearDown
    // can put back whatever was set before this test.
    void SetUp() override
    {
        FTrue = TrueBoolStrs();
        FFalse = FalseBoolStrs();
        InitBoolStrs();
    }
    void TearDown() override
    {
        TrueBoolStrs() = FTrue;
        FalseBoolStrs() = FFalse;
    }

private:
    std::vector<QString> FTrue;
    std::vector<QString> FFalse;
};

} // namespace

TEST_F(FormattedTextTest, FormattedText)
{
    struct Case {
        const char *name;
        QStringList lines;
        const char *expected;
    };
    // Flags after the template: the first keeps blank lines and out-of-range placeholders, the
    // second trims %s. Unknown words count as False. In the first case B is " x ", and %[B]t trims
    // it to "x". %[A]s gives "1", and C has no line, so its placeholder is left. In "blank line
    // kept", the empty second line fills the second %s, giving "one-". %[n] indexes lines from 0.
    const Case cases[] = {
        {"named, after a shorter replacement", {"A=1", "B= x ", "*FORMAT*=%[B]t/%[A]s/%[C]s|False|False"}, "x/1/%[C]s"},
        {"blank line skipped", {"one", "", "two", "*FORMAT*=%s-%s|False|False"}, "one-two"},
        {"blank line kept", {"one", "", "two", "*FORMAT*=%s-%s|True|False"}, "one-"},
        {"%t trims, %s not", {" a ", " b ", "*FORMAT*=%s%n%t|False|False"}, " a \r\nb"},
        {"trim flag trims %s", {" a ", "*FORMAT*=[%s]|False|Igen"}, "[a]"},
        {"unknown flag words are False", {" a ", "", "*FORMAT*=[%s%s]|maybe|maybe"}, "[ a *FORMAT*=[%s%s]|maybe|maybe]"},
        {"format line first, numbered", {"*FORMAT*=<%[0]s><%[1]t><%[9]s>|no|no", " first "}, "<*FORMAT*=<%[0]s><%[1]t><%[9]s>|no|no><first><%[9]s>"},
        {"a value holding its own placeholder is not expanded again", {"A=x%[A]s%[A]s", "*FORMAT*=%[A]s-%[A]s|F|F"}, "x%[A]s%[A]s-x%[A]s%[A]s"},
        {"numbered outside, kept blank", {"x", "*FORMAT*=<%[9]s>|True|False"}, "<>"},
        {"every occurrence of a named placeholder", {"N=v", "*FORMAT*=%[N]s+%[N]s+%[n]s|F|F"}, "v+v+v"},
        {"empty value stays without keepBlank", {"N=", "*FORMAT*=(%[N]s)|F|F"}, "(%[N]s)"},
        {"empty value replaces with keepBlank", {"N=", "*FORMAT*=(%[N]s)|T|F"}, "()"},
        {"empty key selects nothing", {"=x", "*FORMAT*=%[]s|T|F"}, "%[]s"},
        {"sequential before named", {"k=v", "*FORMAT*=%s %[k]s|F|F"}, "k=v v"},
        {"the format line is a line like any other", {"a", "*FORMAT*=%s/%s/%s|F|F"}, "a/*FORMAT*=%s/%s/%s|F|F/%s"},
        {"placeholders in lines are not expanded", {"where NAME like '%smith%'", "and X = 1", "K=%[K]s", "*FORMAT*=%s %s %[K]s %[2]s|F|F"}, "where NAME like '%smith%' and X = 1 %[K]s K=%[K]s"},
        {"first placeholder ignoring case", {"a", "b", "*FORMAT*=%S-%s|F|F"}, "a-b"},
        {"upper-case placeholder alone is not one", {"a", "*FORMAT*=%S|F|F"}, "%S"},
        {"quoted template keeps its bar", {"a", "*FORMAT*=\"%s|%s\"|F|F"}, "a|*FORMAT*=\"%s|%s\"|F|F"},
        {"no format line", {"a", "b"}, "a\r\nb\r\n"},
        {"format in the middle does not count", {"a", "*FORMAT*=%s|F|F", "b"}, "a\r\n*FORMAT*=%s|F|F\r\nb\r\n"},
    };
    // Each case gets a fresh list, so nothing carries over from the previous template.
    for (const Case &c : cases) {
        TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(GetFormattedText(list).toStdString(), c.expected) << c.name;
    }
}

TEST_F(FormattedTextTest, FormatLineWithoutFlagsRaisesTheIndexError)
{
    // The number in each message is the first missing part of the bar-split format text. One part
    // asks for index 1, two parts ask for 2, and an empty text with no parts asks for 0.
    const QStringList formats[] = {{"*FORMAT*=%s"}, {"*FORMAT*=%s|True"}, {"*FORMAT*="}};
    const char *messages[] = {"List index out of bounds (1)", "List index out of bounds (2)",
                              "List index out of bounds (0)"};
    for (int i = 0; i < 3; ++i) {
        TStringList list;
        Fill(list, formats[i]);
        try {
            GetFormattedText(list);
            ADD_FAILURE() << "no error for " << formats[i].first().toStdString();
        } catch (const EListError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(messages[i]));
        }
    }
}

// The format line is matched with the list's own string comparison.
TEST_F(FormattedTextTest, FormatLineFoundByTheListsComparison)
{
    TStringList plain;
    Fill(plain, {"a", "*format*=[%s]|F|F"});
    // The default list ignores case, so "*format*" counts as the format line.
    EXPECT_EQ(GetFormattedText(plain), "[a]");
    plain.SetCaseSensitive(true);
    // Once comparison is case-sensitive, the line no longer matches, and the whole text comes back
    // with CRLF endings.
    EXPECT_EQ(GetFormattedText(plain), "a\r\n*format*=[%s]|F|F\r\n");

    TUpStringList up(false);
    // TUpStringList(false) also finds a format line in first position and the K=v value after it.
    Fill(up, {"*FORMAT*=%[K]s|F|F", "K=v"});
    EXPECT_EQ(GetFormattedText(up), "v");
}

TEST(StringListHelpers, SplitByChars)
{
    struct Case {
        const char *text;
        bool keepEmpty;
        bool addDelimiters;
        QStringList expected;
    };
    const Case cases[] = {
        {"12.05.2020", true, true, {"12", "D.", "05", "D.", "2020"}},
        {"12.05.2020", false, false, {"12", "05", "2020"}},
        {"..5.", true, true, {"", "D.", "", "D.", "5", "D."}},
        {"..5.", false, true, {"D.", "D.", "5", "D."}},
        {"..5.", true, false, {"", "", "5"}},
        {" .x. ", false, true, {"D.", " x", "D."}}, // a blank piece waits and grows on
        {"a-b/c", true, true, {"a", "D-", "b", "D/", "c"}},
        {"", true, true, {}},
        {"2020.11.06 ", true, true, {"2020", "D.", "11", "D.", "06 "}},
    };
    for (const Case &c : cases) {
        TStringList list;
        // This leftover item is absent from every expectation, which shows that SplitByChars
        // clears the list before adding.
        list.Add(QStringLiteral("old"));
        SplitByChars(list, QString::fromUtf8(c.text), QStringLiteral(".-/"), c.keepEmpty, c.addDelimiters);
        EXPECT_EQ(Marked(list), c.expected) << c.text << " " << c.keepEmpty << c.addDelimiters;
    }
    TStringList list;
    SplitByChars(list, QStringLiteral("1.2"), QStringLiteral("."), true, true);
    // The delimiter item carries the tag shown, and the word item before it carries 0.
    EXPECT_EQ(GetItemTag(list, 1), 0x7F80FA77);
    EXPECT_EQ(GetItemTag(list, 0), 0);

    // Characters above 255 never delimit, even when listed.
    SplitByChars(list, QStringLiteral("a\u0151b"), QStringLiteral("\u0151"), true, true);
    // The list still holds the previous split; the expectation shows it was cleared and refilled
    // with one word.
    EXPECT_EQ(Marked(list), QStringList({"a\u0151b"}));
}

TEST(StringListHelpers, DelimiterItemsByTheTagMask)
{
    TStringList list;
    // Either tag bit 0x1000 or 0x800000 makes an item a delimiter.
    AddTagged(list, QStringLiteral("x"), 0x1000);
    AddTagged(list, QStringLiteral("y"), 0x800000);
    // 0x7F0FFF has neither of those bits set, so it is not a delimiter even though most of its low
    // bits are set.
    AddTagged(list, QStringLiteral("z"), 0x7F0FFF);
    EXPECT_TRUE(IsDelimiterItem(list, 0));
    EXPECT_TRUE(IsDelimiterItem(list, 1));
    EXPECT_FALSE(IsDelimiterItem(list, 2));
}

TEST(StringListHelpers, WalkersStartAtTheCurrentItem)
{
    TStringList list;
    SplitByChars(list, QStringLiteral("a.-b"), QStringLiteral(".-"), false, true); // a . - b
    ASSERT_EQ(Marked(list), QStringList({"a", "D.", "D-", "b"}));
    QString text;
    QString none;

    // NextWordItem takes a word already at the index. From a delimiter it moves forward to the
    // next word. Past the end it returns false with empty text.
    int index = 0;
    EXPECT_TRUE(NextWordItem(list, index, text));
    EXPECT_EQ(index, 0) << "a word under the index is taken, not stepped past";
    EXPECT_EQ(text, "a");
    index = 1;
    EXPECT_TRUE(NextWordItem(list, index, text));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(text, "b");
    index = 4;
    EXPECT_FALSE(NextWordItem(list, index, text));
    EXPECT_EQ(text, "");

    // Without single, NextDelimiterItems collects the whole run ".-" and leaves the index on its
    // last item, 2.
    index = 0;
    EXPECT_TRUE(NextDelimiterItems(list, index, false, text, false, none));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(text, ".-");
    index = 1;
    EXPECT_TRUE(NextDelimiterItems(list, index, true, text, false, none));
    EXPECT_EQ(index, 1) << "a delimiter under the index is taken, not stepped past";
    EXPECT_EQ(text, ".");
    // Starting on the last word, no delimiter follows, so the index ends at Count, which is 4.
    index = 3;
    EXPECT_FALSE(NextDelimiterItems(list, index, false, text, false, none));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(text, "");
}

TEST(StringListHelpers, DelimiterRunsAndCharacterSets)
{
    TStringList list;
    SplitByChars(list, QStringLiteral("a.-.b"), QStringLiteral(".-"), false, true); // a . - . b
    struct Case {
        bool single;
        bool consume;
        const char *chars;
        bool found;
        const char *text;
        int index;
        const char *charsAfter;
    };
    // An empty set accepts every delimiter. A set stops the run at the first delimiter outside it.
    // With consume, each matched character is removed from chars, so a repeat ends the run. If the
    // first delimiter is outside the set, the call fails with the index left on it.
    const Case cases[] = {
        {false, false, "", true, ".-.", 3, ""},
        {false, false, ".", true, ".", 1, "."},
        {false, false, ".-", true, ".-.", 3, ".-"},
        {false, true, ".-", true, ".-", 2, ""}, // each character once: the second dot is left
        {true, true, ".-", true, ".", 1, "-"},
        {false, false, "-", false, "", 1, "-"}, // first delimiter outside the set
    };
    for (const Case &c : cases) {
        int index = 0;
        QString text;
        QString chars = QString::fromUtf8(c.chars);
        EXPECT_EQ(NextDelimiterItems(list, index, c.single, text, c.consume, chars), c.found) << c.chars;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.chars << " single " << c.single << " consume " << c.consume;
        EXPECT_EQ(index, c.index) << c.chars;
        EXPECT_EQ(chars, QString::fromUtf8(c.charsAfter)) << c.chars;
    }
    // At the end of the list with a character set: an empty text.
    int index = list.Count();
    QString text = QStringLiteral("stale");
    QString chars = QStringLiteral(".");
    EXPECT_FALSE(NextDelimiterItems(list, index, false, text, true, chars));
    EXPECT_EQ(text, "");
    EXPECT_EQ(chars, ".");
}

TEST(StringListHelpers, LineAccess)
{
    TStringList list;
    Fill(list, {"  x  ", "   ", "y"});
    // The OrEmpty variants return "" for any index outside the list, including negative ones.
    // GetTrimmedLine throws EListError instead.
    EXPECT_EQ(GetLineOrEmpty(list, 0), "  x  ");
    EXPECT_EQ(GetLineOrEmpty(list, 3), "");
    EXPECT_EQ(GetLineOrEmpty(list, -1), "");
    EXPECT_EQ(GetTrimmedLine(list, 0), "x");
    EXPECT_THROW(GetTrimmedLine(list, 3), EListError);
    EXPECT_EQ(GetTrimmedLineOrEmpty(list, 0), "x");
    EXPECT_EQ(GetTrimmedLineOrEmpty(list, 9), "");
    EXPECT_TRUE(IsLineBlank(list, 1));
    EXPECT_FALSE(IsLineBlank(list, 2));

    // RemoveLine matches "y" by "Y" through the list's case-insensitive default and reports false
    // when no line matches.
    EXPECT_TRUE(RemoveLine(list, QStringLiteral("Y")));
    EXPECT_FALSE(RemoveLine(list, QStringLiteral("z")));
    EXPECT_EQ(Lines(list), QStringList({"  x  ", "   "}));

    // SetStringsText replaces the whole content, splitting on CRLF.
    SetStringsText(list, QStringLiteral("p\r\nq"));
    EXPECT_EQ(Lines(list), QStringList({"p", "q"}));
}

TEST(StringListHelpers, PipeAndDelimitedText)
{
    // Bars split the text and double quotes protect a bar. An empty piece between two bars is
    // kept, and spaces and commas stay inside pieces.
    const auto parts = CreateFromPipeText(QStringLiteral("a b|\"c|d\"||e,f"));
    EXPECT_EQ(Lines(*parts), QStringList({"a b", "c|d", "", "e,f"}));

    TStringList list;
    list.SetDelimiter(QLatin1Char(';'));
    list.SetQuoteChar(QLatin1Char('\''));
    SetPipeText(list, QStringLiteral("x|y"));
    EXPECT_EQ(Lines(list), QStringList({"x", "y"}));
    // The leading space of " c" survives, so spaces are not split on here. After both calls, the
    // list's own delimiter, quote character and StrictDelimiter are unchanged.
    SetDelimitedTextWith(list, QLatin1Char(','), QLatin1Char('\''), QStringLiteral("'a,b', c"));
    EXPECT_EQ(Lines(list), QStringList({"a,b", " c"}));
    EXPECT_EQ(list.Delimiter(), u';');
    EXPECT_EQ(list.QuoteChar(), u'\'');
    EXPECT_FALSE(list.StrictDelimiter());
}
