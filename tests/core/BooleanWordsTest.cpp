/*
 * Tests the process-wide lists of true and false words used by the string-to-Boolean conversions.
 * The fixture saves both lists, empties them and rebuilds them with InitBoolStrs, so each test
 * starts from the start-up words. It puts the saved lists back afterwards. The tests check the
 * start-up positions, which words TryStrToBool accepts, and where SetBoolPair and AddBoolPair put
 * their words. They also check that a pair with an empty word raises an error and leaves both
 * lists untouched.
 */
#include "tallyport/core/BooleanWords.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class BooleanWordsTest : public ::testing::Test {
protected:
    // The lists are emptied before InitBoolStrs so that no words added by earlier tests remain.
    void SetUp() override
    {
        FTrue = TrueBoolStrs();
        FFalse = FalseBoolStrs();
        TrueBoolStrs().clear();
        FalseBoolStrs().clear();
        InitBoolStrs();
    }
    void TearDown() override
    {
        // Restoring in TearDown keeps the words set by these tests out of other test suites in the
        // same program.
        TrueBoolStrs() = FTrue;
        FalseBoolStrs() = FFalse;
    }

private:
    std::vector<QString> FTrue;
    std::vector<QString> FFalse;
};

} // namespace

TEST_F(BooleanWordsTest, StartUpWordsFillSevenPositions)
{
    const std::vector<QString> trues{"True", "True", "T", "Igen", "I", "Yes", "Y"};
    const std::vector<QString> falses{"False", "False", "F", "Nem", "N", "No", "N"};
    EXPECT_EQ(TrueBoolStrs(), trues);
    EXPECT_EQ(FalseBoolStrs(), falses);
}

TEST_F(BooleanWordsTest, ConversionsAcceptTheWords)
{
    struct Case {
        const char *text;
        int expected; // -1: refused
    };
    // Matching ignores letter case but needs the whole word, so "ige" is refused. Numbers are
    // accepted: "0" gives false and "2" gives true. The empty string is refused.
    const Case cases[] = {{"igen", 1}, {"N", 0}, {"yes", 1}, {"t", 1}, {"NEM", 0}, {"f", 0}, {"y", 1},
                          {"no", 0},   {"0", 0}, {"2", 1},   {"maybe", -1}, {"", -1}, {"ige", -1}};
    for (const Case &c : cases) {
        bool value = false;
        EXPECT_EQ(TryStrToBool(QString::fromUtf8(c.text), value), c.expected >= 0) << c.text;
        if (c.expected >= 0) {
            // value is compared only when the text was accepted.
            EXPECT_EQ(value, c.expected == 1) << c.text;
        }
    }
}

TEST_F(BooleanWordsTest, PairsGoToTheirPositions)
{
    // Position 8 lies past the seven start-up entries, so both lists grow to nine entries, and
    // position 7 stays empty.
    SetBoolPair(TBooleanHelper::btOtherShort, QStringLiteral("Ja"), QStringLiteral("Nein"));
    EXPECT_EQ(TrueBoolStrs().size(), 9u);
    EXPECT_EQ(TrueBoolStrs()[8], "Ja");
    EXPECT_EQ(FalseBoolStrs()[8], "Nein");
    EXPECT_TRUE(StrToBool(QStringLiteral("ja")));
    EXPECT_FALSE(StrToBool(QStringLiteral("nein")));
    bool value = true;
    EXPECT_FALSE(TryStrToBool(QString(), value)) << "the free slot 8 holds no word";

    // The full words go to the btTrueFalse position 1. Their first letters go to the btTF position
    // 2, so "Vrai" and "Faux" give "V" and "F".
    AddBoolPair(TBooleanHelper::btTrueFalse, TBooleanHelper::btTF, QStringLiteral("Vrai"), QStringLiteral("Faux"));
    EXPECT_EQ(TrueBoolStrs()[1], "Vrai");
    EXPECT_EQ(TrueBoolStrs()[2], "V");
    EXPECT_EQ(FalseBoolStrs()[2], "F");
    EXPECT_EQ(TrueBoolStrs().size(), 9u) << "a position inside the arrays does not shorten them";
}

TEST_F(BooleanWordsTest, AnEmptyWordIsRefusedAndChangesNothing)
{
    const std::vector<QString> trues = TrueBoolStrs();
    const std::vector<QString> falses = FalseBoolStrs();
    // A word made only of spaces is refused just like an empty one, on either side of the pair.
    const QString words[][2] = {{"Igen", ""}, {"", "Nem"}, {"Igen", "  "}};
    for (const auto &w : words) {
        try {
            SetBoolPair(12, w[0], w[1]);
            ADD_FAILURE() << "no error";
        } catch (const EArgumentException &e) {
            EXPECT_EQ(e.Message(), "Boolean strings not defined!");
        }
    }
    // Position 0 raises a different error, EListError. After all four refused calls, both lists
    // still equal their copies.
    EXPECT_THROW(SetBoolPair(0, QStringLiteral("A"), QStringLiteral("B")), EListError);
    EXPECT_EQ(TrueBoolStrs(), trues);
    EXPECT_EQ(FalseBoolStrs(), falses);
}
